/*
 * Shows one granted resource at a time, with an icon and background picked from its kind and
 * count. The two index functions do the picking, and Open drops an index outside the lists. Lock
 * and Open are separate steps: Lock raises ntt and sets a deadline, while Open starts the IEBEAT
 * timer that lowers ntt again. Open does not lock by itself, so a caller that wants the delay
 * calls Lock first.
 */
#include "game/screens/RewardScreen.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/WindowStack.h"
#include "game/progression/FormatString.h"
#include "game/screens/Screens.h"
#include "game/screens/UiKit.h"

namespace dl {

namespace {
using eng::Color;
using namespace dl::ui;
enum Row : int { kTake = 87, kReward = 101 };
} // namespace

RewardScreen* RewardScreen::Build(eng::World& w, eng::GameObject* canvas, eng::GameObject* host,
                                  eng::WindowStack* stack) {
    auto* s = host->AddComponent<RewardScreen>();
    eng::Ref<RewardScreen> self(s);
    eng::GameObject* beat = ModalWindow(w, "Beat", canvas, {860, 900});
    Bind(Label(w, "RewardTitle", beat, "", {0.5f, 0.88f}, {0, 0}, {800, 110}, 72, kGold), kReward);
    s->BgRes = Picture(w, "BgRes", beat, {0.5f, 0.55f}, {0, 0}, {420, 420}, {1, 1, 1, 0.15f});
    // Icons by kind: 0-4 crystal heaps, 5-7 energy packs, 8 magnet, 9 rocket, 10 x2.
    const Color colors[11] = {kCrystalColor, kCrystalColor, kCrystalColor, kCrystalColor, kCrystalColor,
                              kEnergyColor,  kEnergyColor,  kEnergyColor,  {0.9f, 0.2f, 0.3f, 1},
                              {0.95f, 0.3f, 0.2f, 1}, {1.0f, 0.83f, 0.25f, 1}};
    // Sizes grow within a kind: icons 0 to 4 run from 160 to 320, icons 5 to 7 from 200 to 280,
    // the rest are 240. All share one spot and start hidden, as Open shows at most one.
    for (int i = 0; i < 11; ++i) {
        const float size = i <= 4 ? 160.0f + 40.0f * static_cast<float>(i)
                                  : (i <= 7 ? 200.0f + 40.0f * static_cast<float>(i - 5) : 240.0f);
        eng::Image* icon = Picture(w, "idResSprite" + std::to_string(i), beat, {0.5f, 0.55f}, {0, 0}, {size, size}, colors[i]);
        icon->sprite = "reward_" + std::to_string(i);
        icon->raycastTarget = false;
        icon->gameObject()->SetActive(false);
        s->idResSprite.emplace_back(icon->gameObject());
    }
    for (int i = 0; i < 6; ++i) s->MaterialsRes.push_back("reward_background_" + std::to_string(i));
    s->CountResorce = Label(w, "CountResorce", beat, "", {0.5f, 0.26f}, {0, 0}, {800, 110}, 80, Color::white);
    Bind(LabelOf(Btn(w, "OffBeat", beat, "", {0.5f, 0.09f}, {0, 0}, {480, 140}, kAccent,
                     [self] { if (self) self->Close(); })),
         kTake);
    s->Beat = beat;
    if (stack)
        stack->Register(beat, {"Beat", true, [self] {
                                   if (self) self->Close();
                               }, nullptr, "OffBeat"});
    return s;
}

// The limits are inclusive: 10000 of kind 1 gives icon 0 and 10001 gives icon 1. Kinds other than
// 1 to 3 are their own icon index, so 8 gives icon 8.
int RewardScreen::ResourceIconIndex(int idRes, int count) {
    if (idRes == 1) {
        if (count <= 10000) return 0;
        if (count <= 25000) return 1;
        if (count <= 85000) return 2;
        if (count <= 195000) return 3;
        if (count <= 1100000) return 4;
        return -1;
    }
    if (idRes == 2 || idRes == 3) {
        if (count <= 10) return 5;
        if (count <= 35) return 6;
        if (count <= 100) return 7;
        return -1;
    }
    return idRes;
}

// Kinds 2 and 3 move up one background in their largest pack: 50 of kind 2 gives 2, while 20 gives
// 1. Kinds 8 to 10 land on 3 to 5.
int RewardScreen::ResourceMaterialIndex(int idRes, int count) {
    if (idRes == 1) return 0;
    if (idRes == 2 || idRes == 3) return (count > 35 && count <= 100) ? idRes : idRes - 1;
    return idRes - 5;
}

void RewardScreen::Lock() {
    ntt = true;
    nttUntil = eng::Time::realtimeSinceStartup() + kLock;
}

void RewardScreen::Open(int idRes, int count) {
    StartCoroutine(IEBEAT());
    // The previous grant's icon may still be on. When the new index is -1, none replaces it and
    // only the count tells what came.
    for (const auto& icon : idResSprite) Show(icon, false);
    const int material = ResourceMaterialIndex(idRes, count);
    if (BgRes && material >= 0 && material < static_cast<int>(MaterialsRes.size()))
        BgRes->material = MaterialsRes[static_cast<std::size_t>(material)];
    SetText(CountResorce, FormatString::NumberString(count));
    const int icon = ResourceIconIndex(idRes, count);
    if (icon >= 0 && icon < static_cast<int>(idResSprite.size())) Show(idResSprite[static_cast<std::size_t>(icon)], true);
    Show(Beat, true);
}

eng::Routine RewardScreen::IEBEAT() {
    co_await eng::WaitForSecondsRealtime(kLock);
    ntt = false;
}

void RewardScreen::Close() {
    if (!ntt || eng::Time::realtimeSinceStartup() >= nttUntil) Show(Beat, false);
}

bool RewardScreen::IsOpen() const { return Beat && Beat->activeInHierarchy(); }

} // namespace dl
