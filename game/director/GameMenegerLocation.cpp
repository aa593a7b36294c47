// GameMeneger: the three locations, their unlock levels, the map's travel
// buttons and the location change.
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/audio/MusicController.h"
#include "game/environment/TimeCycle.h"
#include "game/director/GameMeneger.h"
#include "game/persistence/SaveLib.h"

namespace dl {

int GameMeneger::LocationUnlockLevel(int id) {
    switch (id) {
    case 0: return 0;
    case 1: return 10;
    case 2: return 20;
    default: return -1;
    }
}

void GameMeneger::LoadLocation(int id) {
    const int need = LocationUnlockLevel(id);
    const DataPlayer* rec = DataPlayer::dataPlayer.get();
    if (need < 0 || !rec || rec->Level < need) return;  // locked or unknown: no reaction at all
    StartCoroutine(IELOADLOCATION(id));
}

eng::Routine GameMeneger::IELOADLOCATION(int id) {
    Show(BlockTap, true);
    if (musicController) musicController->StopMusic();
    // Cover in, about half a second on real time.
    for (float i = 0.0f; i < 1.0f; i += 2.0f * eng::Time::unscaledDeltaTime()) {
        if (StartGameGroup) StartGameGroup->alpha = i;
        co_await eng::NextFrame();
    }
    if (StartGameGroup) StartGameGroup->alpha = 1.0f;

    co_await IELOADLOCATION_ALLOCATE(id);
    SaveLib::MarkDirty();
    co_await eng::WaitForSecondsRealtime(1.0);
    if (musicController) musicController->RandomMainTheme();

    // Cover out.
    for (float i = 1.0f; i > 0.0f; i -= 2.0f * eng::Time::unscaledDeltaTime()) {
        if (StartGameGroup) StartGameGroup->alpha = i;
        co_await eng::NextFrame();
    }
    if (StartGameGroup) StartGameGroup->alpha = 0.0f;
    Show(BlockTap, false);
}

eng::Routine GameMeneger::IELOADLOCATION_ALLOCATE(int id) {
    // 1. The obstacle and border sets of the location.
    switch (id) {
    case 1: rocks = rocks_1; borderRocksLeft = borderRocksLeft_1; borderRocksRight = borderRocksRight_1; break;
    case 2: rocks = rocks_2; borderRocksLeft = borderRocksLeft_2; borderRocksRight = borderRocksRight_2; break;
    default: rocks = rocks_0; borderRocksLeft = borderRocksLeft_0; borderRocksRight = borderRocksRight_0; break;
    }
    // 2. The map's travel buttons: the unlocked locations except this one.
    DataPlayer* rec = DataPlayer::dataPlayer.get();
    const int level = rec ? static_cast<int>(rec->Level) : 0;
    auto button = [this](int i) {
        return i < static_cast<int>(ButtonsTeleporOnLoactioMap.size()) ? ButtonsTeleporOnLoactioMap[static_cast<std::size_t>(i)]
                                                                      : eng::Ref<eng::GameObject>();
    };
    for (int i = 0; i < 3; ++i) Show(button(i), false);
    Show(button(0), true);
    if (level > 9) Show(button(1), true);
    if (level >= 20) Show(button(2), true);
    Show(LoactionPan, false);
    Show(button(id), false);
    // 3.-4.
    if (rec) rec->locaction = id;
    if (timeCycle) {
        timeCycle->ChangeLoacation(id);
        timeCycle->TimeSet(0.35f);
    }
    // 5. Warm the track up.
    co_await IeStartSpawn();
}

} // namespace dl
