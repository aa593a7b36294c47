// The screens of a run's end, laid out on the portrait 1080 × 1920 canvas.
// Every widget a screen's code reaches carries its field's name; every text
// is a row of the UI table in the current language (or a number).
#include "game/scenes/RunEndScreens.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/services/Ads.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "engine/services/Services.h"
#include "engine/ui/WindowStack.h"
#include "game/ads/AdsManeger.h"
#include "game/director/AdRewards.h"
#include "game/director/GameMeneger.h"
#include "game/progression/EggInventory.h"
#include "game/progression/InventoryCrad.h"
#include "game/screens/Screens.h"
#include "game/screens/UiKit.h"
#include "game/ui/PanelMeneger.h"

namespace dl {

namespace {

using eng::Color;
using namespace dl::ui;

enum Row : int { kPause = 51, kResume = 52, kExit = 54 };

} // namespace

// ---- keys ----------------------------------------------------------------------------------

void RunEndKeys::Update() {
    if (eng::Services::ads().Showing()) return;
    if (eng::Services::review().Showing()) return;  // the prompt takes its own keys
    const eng::InputState& in = world().input();
    if (in.GetKeyDown(eng::Key::Escape)) Escape();
    if (in.GetKeyDown(eng::Key::Enter)) Confirm();
}

void RunEndKeys::Escape() {
    PanelMeneger* p = panels.get();
    GameMeneger* g = gm.get();
    if (!p || !g) return;
    // With a window open the key is the window's: its own Escape closes it,
    // and one without (the death panel) keeps the key; nothing pauses under it.
    if (eng::WindowStack* s = windows.get(); s && s->Top()) {
        s->Escape();
        return;
    }
    if (p->paused()) p->PauseActive(false);  // ignored while the countdown runs
    else if (g->spawnobjects && !g->fillDead) p->PauseActive(true);
}

void RunEndKeys::Confirm() {
    if (eng::WindowStack* s = windows.get()) s->Enter();
}

void RealTimeCountdown::OnEnable() { left_ = seconds; }

void RealTimeCountdown::Update() {
    left_ -= eng::Time::unscaledDeltaTime();
    if (label) label->text = std::to_string(static_cast<int>(std::ceil(std::max(0.0, left_))));
}

// ---- the screens, connected to the director -------------------------------------------------

void BuildDiePanel(eng::World& w, eng::GameObject* canvas, GameMeneger& gm, eng::WindowStack* stack) {
    if (!gm.Blur) {
        eng::GameObject* blur = Fill(w, "Blur", canvas, {0, 0, 0, 0.55f});
        blur->SetActive(false);
        gm.Blur = blur;
    }
    DeathScreen* death = DeathScreen::Build(w, canvas, canvas, stack);
    death->onContinue = [g = eng::Ref<GameMeneger>(&gm)](bool ad) {
        if (g) g->ContineGameButton(ad);
    };
    gm.death = death;
}

void BuildEndPanel(eng::World& w, eng::GameObject* canvas, GameMeneger& gm, eng::WindowStack* stack) {
    ResultsScreen* results = ResultsScreen::Build(w, canvas, canvas, stack);
    results->onClaim = [g = eng::Ref<GameMeneger>(&gm)](bool ad) {
        if (g) g->ClaimReward(ad);
    };
    gm.results = results;
}

void BuildPausePanel(eng::World& w, eng::GameObject* canvas, GameMeneger& gm, PanelMeneger& panels) {
    // The pause button rides with the flight controls (it fades in with them),
    // and goes with the run's display while a panel covers the run: a dimmed
    // pause button over the death panel or the results would be a dead one.
    eng::GameObject* controls = gm.ControlGroup ? gm.ControlGroup->gameObject() : canvas;
    eng::Button* pauseButton = Btn(w, "PauseActive(true)", controls, "II", {0.5f, 1.0f}, {-330, -80}, {130, 110},
                                   kAccentDark, [p = eng::Ref<PanelMeneger>(&panels)] {
                                       if (p) p->PauseActive(true);
                                   });
    gm.OffWhenDie.emplace_back(pauseButton->gameObject());

    eng::GameObject* pause = ModalWindow(w, "PausePanel", canvas, {900, 800});
    Bind(Label(w, "PauseTitle", pause, "", {0.5f, 0.85f}, {0, 0}, {860, 120}, 84, Color::white), kPause);
    eng::Button* resume = Btn(w, "PauseActive(false)", pause, "", {0.5f, 0.52f}, {0, 0}, {600, 170}, kAccent,
                              [p = eng::Ref<PanelMeneger>(&panels)] {
                                  if (p) p->PauseActive(false);
                              });
    Bind(LabelOf(resume), kResume);
    Bind(LabelOf(Btn(w, "ExitOnPlay", pause, "", {0.5f, 0.22f}, {0, 0}, {600, 150}, kAccentDark,
                     [g = eng::Ref<GameMeneger>(&gm)] {
                         if (g) g->ExitOnPlay();
                     })),
         kExit);

    eng::GameObject* wait = Panel(w, "waitpan", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {360, 360}, kPanelColor);
    wait->GetComponent<eng::Image>()->raycastTarget = false;
    auto* countdown = wait->AddComponent<RealTimeCountdown>();
    countdown->seconds = PanelMeneger::kResumeCountdown;
    countdown->label = Label(w, "WaitCountdown", wait, "3", {0.5f, 0.5f}, {0, 0}, {340, 340}, 220, Color::white);
    wait->SetActive(false);

    panels.onMoment = [g = eng::Ref<GameMeneger>(&gm)](PanelMeneger::Moment m) {
        if (g) g->PauseMoment(m);
    };
    panels.inRun = [g = eng::Ref<GameMeneger>(&gm)] { return g && g->spawnobjects; };
    panels.PausePanel = pause;
    panels.waitpan = wait;
    panels.Blur = gm.Blur;
    panels.menuGroup = gm.menuGroup;
    panels.ControlGroup = gm.ControlGroup;
    panels.StartGameGroup = gm.StartGameGroup;
    panels.sp = gm.sp;
}

void BuildLevelUpWindow(eng::World& w, eng::GameObject* canvas, GameMeneger& gm, eng::WindowStack* stack) {
    LevelUpScreen* up = LevelUpScreen::Build(w, canvas, canvas, stack);
    up->onTaken = [g = eng::Ref<GameMeneger>(&gm)] {
        if (g) g->LevelUpTaken();
    };
    gm.levelUp = up;
}

void BuildRewardPopup(eng::World& w, eng::GameObject* canvas, GameMeneger& gm, eng::WindowStack* stack) {
    gm.reward = RewardScreen::Build(w, canvas, canvas, stack);
}

void BuildPurchaseWindow(eng::World& w, eng::GameObject* canvas, GameMeneger& gm, eng::WindowStack* stack) {
    PurchaseScreen* buy = PurchaseScreen::Build(w, canvas, canvas, stack);
    buy->onLacking = [g = eng::Ref<GameMeneger>(&gm)] {
        if (g) g->PurchaseLacking();
    };
    buy->onBought = [g = eng::Ref<GameMeneger>(&gm)] {
        if (g) g->PurchaseMade();
    };
    gm.purchase = buy;
}

// ---- all of them ----------------------------------------------------------------------------------

RunEndScreens BuildRunEndScreens(eng::World& w, eng::GameObject* canvas, GameMeneger& gm) {
    RunEndScreens out;
    // The egg kinds the results and the level-up hand out.
    if (EggInventory* eggs = gm.eggInventory.get(); eggs && eggs->EgsssPrefab.empty()) {
        eggs->EgsssPrefab = EggInventory::LoadKinds(InventoryCrad::cardsDragonsUNIVERSALPREFAB);
        EggInventory::EggsStructPrefab = eggs->EgsssPrefab;
    }
    out.windows = canvas->GetComponent<eng::WindowStack>();
    if (!out.windows) out.windows = canvas->AddComponent<eng::WindowStack>();
    eng::GameObject* host = w.CreateObject("PanelMeneger", canvas->transform());
    out.panels = host->AddComponent<PanelMeneger>();
    gm.panelMeneger = out.panels;

    // In drawing order: death, results, pause, then the lobby windows, the blocker.
    const std::size_t first = canvas->transform()->childCount();
    BuildDiePanel(w, canvas, gm, out.windows);
    BuildEndPanel(w, canvas, gm, out.windows);
    BuildPausePanel(w, canvas, gm, *out.panels);
    out.panels->Register(*out.windows);
    BuildLevelUpWindow(w, canvas, gm, out.windows);
    BuildRewardPopup(w, canvas, gm, out.windows);
    BuildPurchaseWindow(w, canvas, gm, out.windows);
    gm.claimScreen = ClaimScreen::Build(w, canvas, canvas);

    // Under the start-up cover when that is on the canvas already.
    if (eng::CanvasGroup* cover = gm.StartGameGroup.get(); cover && cover->transform()->parent() == canvas->transform()) {
        int at = static_cast<int>(cover->transform()->GetSiblingIndex());
        const auto& kids = canvas->transform()->children();
        std::vector<eng::Transform*> mine(kids.begin() + static_cast<std::ptrdiff_t>(first), kids.end());
        for (eng::Transform* t : mine) t->SetSiblingIndex(at++);
    }

    out.ads = gm.gameObject()->AddComponent<AdsManeger>();
    WireAdRewards(*out.ads, gm);
    gm.adsManeger = out.ads;
    out.keys = host->AddComponent<RunEndKeys>();
    out.keys->gm = &gm;
    out.keys->panels = out.panels;
    out.keys->windows = out.windows;
    return out;
}

} // namespace dl
