// GameMeneger: level, experience and energy — experience banked by runs, the
// level step with its window (taken only while the lobby shows, one level per
// GiveXp call), the energy offers, and the energy caught up after the game
// was closed. The one-second refill itself is in TickOnce (GameMeneger.cpp).
#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/audio/MusicController.h"
#include "game/director/GameMeneger.h"
#include "game/screens/HeaderScreen.h"
#include "game/screens/Screens.h"
#include "game/localization/LangManager.h"
#include "game/online/TimeSystem.h"
#include "game/record/DataPlayerTime.h"
#include "game/persistence/SaveLib.h"
#include "game/progression/EggInventory.h"
#include "game/progression/ShopOffers.h"

namespace dl {

namespace {

DataPlayer* Record() { return DataPlayer::dataPlayer.get(); }

constexpr int kLevelUpClip = 2;
constexpr float kLevelUpHold = 6.0f;

} // namespace

int GameMeneger::NeedXpFor(int level) {
    if (level <= 1) return 25 * level;
    if (level <= 49) return 105 * level;
    return 205 * level;
}

int GameMeneger::EnergyMaxFor(int level) { return 2 * level + 30; }

int GameMeneger::LevelCrystals(int level) { return 1025 * level; }

void GameMeneger::GiveXp(int count) {
    DataPlayer* rec = Record();
    if (!rec) return;
    rec->Xp += count;
    if (rec->Xp >= rec->needXp) LevelUp();
    UpdateGUI();
}

void GameMeneger::LevelUp() {
    DataPlayer* rec = Record();
    // 1. During a run and on its results the experience stays banked.
    if (!rec || !MainMenu) return;
    // 2.-3. One level per call.
    rec->Xp -= rec->needXp;
    rec->Level += 1;
    const int level = rec->Level;
    rec->needXp = NeedXpFor(level);
    // 4.-6. A higher cap, a full refill (a larger stock stays), crystals.
    Show(rwww, true);
    rec->EnergyMax = EnergyMaxFor(level);
    if (rec->Energy < rec->EnergyMax) rec->Energy = static_cast<std::int32_t>(rec->EnergyMax);
    const int crystals = LevelCrystals(level);
    rec->Dimonds += crystals;
    // 8. An egg: a random kind, or kind 3 while the tutorial is not finished.
    const int kinds = static_cast<int>(EggInventory::EggsStructPrefab.size());
    const int kind = rec->FirstStudy ? (kinds > 0 ? Rng().Range(0, kinds) : 0) : kStudyLevelEgg;
    DataPlayer::Egg egg = EggInventory::EggGive(kind);
    const bool egged = egg.NameEgg != 0;
    if (egged) rec->eggs.push_back(egg);
    if (eggInventory) eggInventory->UpdateCards(rec->eggs);
    // 7., 9.-10. The window with the level's gifts (locked for its first moments).
    // The header shows the level's crystals once the player takes them.
    if (HeaderScreen* h = header.get(); h && levelUp) h->pendingCrystals += crystals;
    if (LevelUpScreen* window = levelUp.get())
        window->Open(level, static_cast<std::int32_t>(rec->EnergyMax), crystals, egged,
                     egged ? EggInventory::EggsStructPrefab[static_cast<std::size_t>(kind)].icon : std::string());
    UpdateGUI();
    SaveLib::MarkDirty();
    // 11.
    if (musicController) musicController->ChangeMusic_WithHide(kLevelUpClip, 1.0f, kLevelUpHold);
    // 12. From level 2 the level-up pack is offered in place of the others.
    if (level >= 2) {
        Show(RewDayPanel, false);
        Show(StartPackObject, false);
        Show(UniversalAd, true);
    }
}

void GameMeneger::OffBeat2() {
    if (LevelUpScreen* window = levelUp.get()) window->Take();  // LevelUpTaken once it closes
    else LevelUpTaken();
}

eng::Routine GameMeneger::IEBEAT2() {
    if (levelUp) co_await levelUp->IEBEAT2();
}

void GameMeneger::LevelUpTaken() {
    if (HeaderScreen* h = header.get()) h->pendingCrystals = 0;
    GiveXp(0);  // the next banked level opens the window again at once
    if (musicController) {
        if (musicController->ClickUI) musicController->ClickUI->Play();
        musicController->HideMusicOutput();
    }
}

void GameMeneger::BuyEnergy(int id) {
    const ShopOffer* o = FindShopOffer(ShopKind::Energy, id);  // the shop's table
    if (!o) return;
    const auto& ui = LangManager::localizator.UI;
    BuyItem(ui[o->titleRow], ui[o->questionRow], o->price, o->amount,
            [this](int kind, SafeInt count) { GiveBeautifulResorse(kind, count); }, 2);
}

void GameMeneger::TimeOfflineEnergy(DataPlayer& rec, double seconds) {
    // A countdown at exactly 0 is a fresh one: no catch-up.
    if (rec.ftime != 0.0) rec.ftime -= seconds;
    else rec.ftime = timeEnergy;
    if (rec.Energy < rec.EnergyMax && rec.ftime < 0.0) {
        // One unit per whole period begun, none past the cap; the rest of the
        // last period stays in ftime. Counted, not looped: a clock that
        // jumped years ahead costs no time.
        if (!std::isfinite(rec.ftime)) {
            rec.Energy = static_cast<std::int32_t>(rec.EnergyMax);
            rec.ftime = timeEnergy;
            return;
        }
        const double periods = std::ceil(-rec.ftime / timeEnergy);
        const double room = static_cast<double>(rec.EnergyMax - rec.Energy);
        rec.Energy += static_cast<std::int32_t>(std::min(periods, room));
        rec.ftime += periods * timeEnergy;
    }
}

void GameMeneger::TimeOffline(DataPlayer& rec, LocalDateTime now) {
    const std::optional<LocalDateTime> last = ParseSessionTime(rec.lastSession);
    double away = last ? TimeSystem::CheckOffline(*last, now) : 0.0;
    if (away < 0.0) away = 0.0;  // a clock turned back counts no time
    if (away > 0.0 && rec.FirstStudy) {
        for (DataPlayer::Egg& seat : rec.EggsSiting) seat.time -= away;
        rec.timeGiveMisson -= away;
        rec.timeDayReward -= away;
    }
    TimeOfflineEnergy(rec, away);
    rec.lastSession = FormatSessionTime(now);
}

} // namespace dl
