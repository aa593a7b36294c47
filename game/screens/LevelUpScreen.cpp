/*
 * Builds the level-up window and runs it from opening to dismissal. Open fills in the texts, sets
 * a timed lock and shows the window; Take, reached from the button and from the window stack's
 * entry, hides it and calls onTaken once the lock is over. The lock is a flag together with a
 * deadline, and the window stays shut to Take only while both hold, so either the routine or the
 * clock can release it.
 */
#include "game/screens/LevelUpScreen.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/WindowStack.h"
#include "game/screens/Icons.h"
#include "game/screens/Screens.h"
#include "game/screens/UiKit.h"

namespace dl {

namespace {
using eng::Color;
using namespace dl::ui;
enum Row : int { kEnergy = 30, kCrystals = 31, kNewLevel = 41, kTake = 87, kLevel = 117 };
} // namespace

LevelUpScreen* LevelUpScreen::Build(eng::World& w, eng::GameObject* canvas, eng::GameObject* host,
                                    eng::WindowStack* stack) {
    EnsureIcons();
    auto* s = host->AddComponent<LevelUpScreen>();
    // The handlers below outlive this call, so they hold a Ref and test it before use.
    eng::Ref<LevelUpScreen> self(s);
    eng::GameObject* win = ModalWindow(w, "LevelUpWindow", canvas, {960, 1100});
    Bind(Label(w, "NewLevelTitle", win, "", {0.5f, 0.9f}, {0, 0}, {900, 120}, 80, kGold), kNewLevel);
    Bind(Label(w, "LevelLabel", win, "", {0.42f, 0.76f}, {0, 0}, {400, 110}, 64, Color::white), kLevel);
    s->UpLevelText = Label(w, "UpLevelText", win, "1", {0.72f, 0.76f}, {0, 0}, {240, 130}, 100, Color::white);

    eng::GameObject* energy = Panel(w, "LevelEnergy", win, {0.5f, 0.6f}, {0.5f, 0.6f}, {0, 0}, {760, 100}, kPanelColor);
    Bind(Label(w, "EnergyLabel", energy, "", {0.3f, 0.5f}, {0, 0}, {360, 80}, 40, {0.8f, 0.8f, 0.9f, 1}), kEnergy);
    s->MaxEnerysText = Label(w, "MaxEnerysText", energy, "", {0.72f, 0.5f}, {0, 0}, {380, 90}, 56, kEnergyColor);
    eng::GameObject* crystals = Panel(w, "LevelCrystals", win, {0.5f, 0.49f}, {0.5f, 0.49f}, {0, 0}, {760, 100}, kPanelColor);
    Picture(w, "CrystalIcon", crystals, {0.1f, 0.5f}, {0, 0}, {84, 84}, Color::white)->sprite = kIconCrystal;
    Bind(Label(w, "CrystalsLabel", crystals, "", {0.35f, 0.5f}, {0, 0}, {320, 80}, 40, {0.8f, 0.8f, 0.9f, 1}), kCrystals);
    s->DimondUpLevelText = Label(w, "DimondUpLevelText", crystals, "", {0.75f, 0.5f}, {0, 0}, {340, 90}, 56, kCrystalColor);

    eng::Image* egg = Picture(w, "LevelUpEgg", win, {0.5f, 0.3f}, {0, 0}, {150, 180}, {1.0f, 0.95f, 0.85f, 1.0f});
    // Hidden until Open is told that the level gave an egg.
    egg->gameObject()->SetActive(false);
    s->LevelUpEgg = egg;
    Bind(LabelOf(Btn(w, "OffBeat2", win, "", {0.5f, 0.1f}, {0, 0}, {520, 150}, kAccent,
                     [self] { if (self) self->Take(); })),
         kTake);
    s->LevelUpWindow = win;
    // The stack is optional; without one, only the button leads to Take.
    if (stack)
        stack->Register(win, {"LevelUpWindow", true, [self] {
                                  if (self) self->Take();
                              }, nullptr, "OffBeat2"});
    return s;
}

void LevelUpScreen::Open(int level, int energyMax, int crystals, bool egg, const std::string& eggIcon) {
    nttt = true;
    // Real time, so a paused or slowed game doesn't stretch the lock. Opened at 10.0 seconds, the
    // window ignores Take until 11.5.
    ntttUntil = eng::Time::realtimeSinceStartup() + kLock;
    SetText(MaxEnerysText, "MAX+" + std::to_string(energyMax));
    SetText(DimondUpLevelText, std::to_string(crystals));
    SetText(UpLevelText, std::to_string(level));
    if (LevelUpEgg) {
        LevelUpEgg->gameObject()->SetActive(egg);
        // Without an egg the old sprite stays, unseen because the image is inactive.
        if (egg) LevelUpEgg->sprite = eggIcon;
    }
    Show(LevelUpWindow, true);
    StartCoroutine(IEBEAT2());
}

eng::Routine LevelUpScreen::IEBEAT2() {
    co_await eng::WaitForSecondsRealtime(kLock);
    nttt = false;
}

void LevelUpScreen::Take() {
    if (nttt && eng::Time::realtimeSinceStartup() < ntttUntil) return;
    // Hidden before the callback, so a handler that opens the window again isn't undone on return.
    Show(LevelUpWindow, false);
    if (onTaken) onTaken();
}

// A window under an inactive parent counts as closed.
bool LevelUpScreen::IsOpen() const { return LevelUpWindow && LevelUpWindow->activeInHierarchy(); }

} // namespace dl
