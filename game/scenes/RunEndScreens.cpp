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
#include "game/ads/AdsManeger.h"
#include "game/director/AdRewards.h"
#include "game/director/GameMeneger.h"
#include "game/progression/EggInventory.h"
#include "game/progression/InventoryCrad.h"
#include "game/scenes/UiKit.h"
#include "game/ui/PanelMeneger.h"

namespace dl {

namespace {

using eng::Color;
using namespace dl::ui;

eng::Ref<eng::GameObject> R(eng::GameObject* o) { return eng::Ref<eng::GameObject>(o); }

// UI text rows of these screens (data/lang/*.json).
enum Row : int {
    kFallen = 13, kContinueQ = 14, kContinue = 15, kRewardTitle = 17, kEggs = 27, kEnergy = 30, kCrystals = 31,
    kPickUp = 37, kPickUpX2 = 38, kNewRecord = 39, kNewLevel = 41, kPause = 51, kResume = 52, kExit = 54,
    kTake = 87, kReward = 101, kLevel = 117,
};

const Color kCrystal{0.35f, 0.85f, 1.0f, 1.0f};
const Color kEnergyColor{1.0f, 0.83f, 0.25f, 1.0f};
const Color kWindow{0.1f, 0.08f, 0.16f, 0.96f};

// A button on a director operation, by a weak reference (the scene may go first).
template <typename F>
eng::Button* GmButton(eng::World& w, const std::string& name, eng::GameObject* parent, int row, eng::Vec2 anchor,
                      eng::Vec2 size, Color color, GameMeneger& gm, F op) {
    eng::Button* b = Btn(w, name, parent, "", anchor, {0, 0}, size, color, [g = eng::Ref<GameMeneger>(&gm), op] {
        if (g) op(*g);
    });
    if (row >= 0) Bind(LabelOf(b), row);
    return b;
}

// Windows are modal: a clear blocker wider than any canvas, behind the
// window's contents, keeps taps from reaching the lobby or the run under it.
constexpr float kModalBlockerSize = 8000.0f;

eng::GameObject* Window(eng::World& w, const char* name, eng::GameObject* canvas, eng::Vec2 size) {
    eng::GameObject* o = Panel(w, name, canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, size, kWindow);
    eng::CreateImage(w, "Modal", o, {kModalBlockerSize, kModalBlockerSize}, {0, 0, 0, 0});
    o->SetActive(false);
    return o;
}

} // namespace

// ---- keys ----------------------------------------------------------------------------------

void RunEndKeys::Update() {
    if (eng::Ads::Get().Showing()) return;
    const eng::InputState& in = world().input();
    if (in.GetKeyDown(eng::Key::Escape)) Escape();
    if (in.GetKeyDown(eng::Key::Enter)) Confirm();
}

void RunEndKeys::Escape() {
    PanelMeneger* p = panels.get();
    GameMeneger* g = gm.get();
    if (!p || !g) return;
    if (p->paused()) p->PauseActive(false);  // ignored while the countdown runs
    else if (g->spawnobjects && !g->fillDead) p->PauseActive(true);
}

void RunEndKeys::Confirm() {
    GameMeneger* g = gm.get();
    if (!g) return;
    auto open = [](const eng::Ref<eng::GameObject>& o) { return o && o->activeInHierarchy(); };
    if (open(g->WindowBuy)) g->IETapBuy();
    else if (open(g->Beat)) g->OffBeat();
    else if (open(g->LevelUpWindow)) g->OffBeat2();
    else if (PanelMeneger* p = panels.get(); p && open(p->PausePanel)) p->PauseActive(false);
    else if (open(g->EndPanel)) g->ClaimReward(false);
    else if (open(g->DiePanel2)) g->ContineGameButton(false);
}

void RealTimeCountdown::OnEnable() { left_ = seconds; }

void RealTimeCountdown::Update() {
    left_ -= eng::Time::unscaledDeltaTime();
    if (label) label->text = std::to_string(static_cast<int>(std::ceil(std::max(0.0, left_))));
}

// ---- death panel --------------------------------------------------------------------------------

void BuildDiePanel(eng::World& w, eng::GameObject* canvas, GameMeneger& gm) {
    if (!gm.Blur) {
        eng::GameObject* blur = Fill(w, "Blur", canvas, {0, 0, 0, 0.55f});
        blur->SetActive(false);
        gm.Blur = blur;
    }
    eng::GameObject* die = Window(w, "DiePanel", canvas, {960, 900});
    Bind(Label(w, "FallenText", die, "", {0.5f, 0.88f}, {0, 0}, {900, 110}, 60, Color::white), kFallen);
    gm.sliderDead = Bar(w, "sliderDead", die, {0.5f, 0.74f}, {0, 0}, {800, 34}, kGold, GameMeneger::kDeathCountdown);

    // The continue offer (shown once the tutorial is done).
    eng::GameObject* offer = Panel(w, "DiePanel2", die, {0.5f, 0.36f}, {0.5f, 0.36f}, {0, 0}, {900, 520});
    Bind(Label(w, "ContinueText", offer, "", {0.5f, 0.9f}, {0, 0}, {880, 90}, 52, Color::white), kContinueQ);
    eng::Button* pay = GmButton(w, "ContineGameButton(false)", offer, -1, {0.5f, 0.6f}, {600, 160}, kAccent, gm,
                                [](GameMeneger& g) { g.ContineGameButton(false); });
    Picture(w, "CrystalIcon", pay->gameObject(), {0.18f, 0.5f}, {0, 0}, {70, 70}, kCrystal);
    gm.DimondBuyText = LabelOf(pay);
    gm.DimondBuyText->gameObject()->name = "DimondBuyText";
    gm.DimondBuyText->fontSize = 64;
    eng::Button* ad = GmButton(w, "ContineGameButton(true)", offer, kContinue, {0.5f, 0.22f}, {600, 150},
                               kAccentDark, gm, [](GameMeneger& g) { g.ContineGameButton(true); });
    Label(w, "AdMark", ad->gameObject(), "\xE2\x96\xB6", {0.12f, 0.5f}, {0, 0}, {80, 80}, 56, Color::white);
    gm.AdFroom = ad->gameObject();
    offer->SetActive(false);
    gm.DiePanel2 = offer;
    gm.DiePanel = die;
}

// ---- results and claim ---------------------------------------------------------------------------

void BuildEndPanel(eng::World& w, eng::GameObject* canvas, GameMeneger& gm) {
    eng::GameObject* end = Window(w, "EndPanel", canvas, {960, 1300});
    Bind(Label(w, "RewardTitle", end, "", {0.5f, 0.93f}, {0, 0}, {900, 110}, 72, kGold), kRewardTitle);
    gm.DistanceEndText = Label(w, "DistanceEndText", end, "0m", {0.5f, 0.8f}, {0, 0}, {900, 140}, 110, Color::white);
    eng::Text* record = Label(w, "NewRecord", end, "", {0.5f, 0.71f}, {0, 0}, {700, 70}, 48, kAccent);
    Bind(record, kNewRecord);
    record->gameObject()->SetActive(false);
    gm.NewRecord = record->gameObject();

    eng::GameObject* crystals = Panel(w, "ResultCrystals", end, {0.5f, 0.6f}, {0.5f, 0.6f}, {0, 0}, {760, 100}, kPanelColor);
    Picture(w, "CrystalIcon", crystals, {0.1f, 0.5f}, {0, 0}, {70, 70}, kCrystal);
    Bind(Label(w, "CrystalsLabel", crystals, "", {0.4f, 0.5f}, {0, 0}, {340, 80}, 40, {0.8f, 0.8f, 0.9f, 1}), kCrystals);
    gm.DimondCollectedText = Label(w, "DimondCollectedText", crystals, "0", {0.8f, 0.5f}, {0, 0}, {260, 90}, 60, kCrystal);

    eng::GameObject* xp = Panel(w, "xPObj", end, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {760, 100}, kPanelColor);
    gm.XpCollected = Label(w, "XpCollected", xp, "+0 XP", {0.5f, 0.5f}, {0, 0}, {740, 90}, 60, {0.5f, 0.85f, 0.3f, 1});
    gm.xPObj = xp;

    eng::GameObject* egg = Panel(w, "EggObj", end, {0.5f, 0.36f}, {0.5f, 0.36f}, {0, 0}, {300, 260}, kPanelColor);
    gm.EggIcon = Picture(w, "EggIcon", egg, {0.5f, 0.58f}, {0, 0}, {150, 180}, {1.0f, 0.95f, 0.85f, 1.0f});
    Bind(Label(w, "EggLabel", egg, "", {0.5f, 0.1f}, {0, 0}, {300, 50}, 32), kEggs);
    egg->SetActive(false);
    gm.EggObj = egg;

    GmButton(w, "ClaimReward(false)", end, kPickUp, {0.27f, 0.1f}, {400, 160}, kAccentDark, gm,
             [](GameMeneger& g) { g.ClaimReward(false); });
    eng::Button* x2 = GmButton(w, "ClaimReward(true)", end, kPickUpX2, {0.73f, 0.1f}, {400, 160}, kAccent, gm,
                               [](GameMeneger& g) { g.ClaimReward(true); });
    Label(w, "AdMark", x2->gameObject(), "\xE2\x96\xB6", {0.1f, 0.5f}, {0, 0}, {60, 60}, 40, Color::white);
    gm.clainrew = end->AddComponent<eng::Animator>();
    gm.EndPanel = end;
}

// ---- pause --------------------------------------------------------------------------------------

void BuildPausePanel(eng::World& w, eng::GameObject* canvas, GameMeneger& gm, PanelMeneger& panels) {
    // The pause button rides with the flight controls (it fades in with them).
    eng::GameObject* controls = gm.ControlGroup ? gm.ControlGroup->gameObject() : canvas;
    Btn(w, "PauseActive(true)", controls, "II", {0.5f, 1.0f}, {-330, -80}, {130, 110}, kAccentDark,
        [p = eng::Ref<PanelMeneger>(&panels)] {
            if (p) p->PauseActive(true);
        });

    eng::GameObject* pause = Window(w, "PausePanel", canvas, {900, 800});
    Bind(Label(w, "PauseTitle", pause, "", {0.5f, 0.85f}, {0, 0}, {860, 120}, 84, Color::white), kPause);
    eng::Button* resume = Btn(w, "PauseActive(false)", pause, "", {0.5f, 0.52f}, {0, 0}, {600, 170}, kAccent,
                              [p = eng::Ref<PanelMeneger>(&panels)] {
                                  if (p) p->PauseActive(false);
                              });
    Bind(LabelOf(resume), kResume);
    GmButton(w, "ExitOnPlay", pause, kExit, {0.5f, 0.22f}, {600, 150}, kAccentDark, gm,
             [](GameMeneger& g) { g.ExitOnPlay(); });

    eng::GameObject* wait = Panel(w, "waitpan", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {360, 360}, kPanelColor);
    wait->GetComponent<eng::Image>()->raycastTarget = false;
    auto* countdown = wait->AddComponent<RealTimeCountdown>();
    countdown->seconds = PanelMeneger::kResumeCountdown;
    countdown->label = Label(w, "WaitCountdown", wait, "3", {0.5f, 0.5f}, {0, 0}, {340, 340}, 220, Color::white);
    wait->SetActive(false);

    panels.gm = &gm;
    panels.PausePanel = pause;
    panels.waitpan = wait;
    panels.Blur = gm.Blur;
    panels.menuGroup = gm.menuGroup;
    panels.ControlGroup = gm.ControlGroup;
    panels.StartGameGroup = gm.StartGameGroup;
    panels.sp = gm.sp;
}

// ---- level-up window ---------------------------------------------------------------------------

void BuildLevelUpWindow(eng::World& w, eng::GameObject* canvas, GameMeneger& gm) {
    eng::GameObject* win = Window(w, "LevelUpWindow", canvas, {960, 1100});
    Bind(Label(w, "NewLevelTitle", win, "", {0.5f, 0.9f}, {0, 0}, {900, 120}, 80, kGold), kNewLevel);
    Bind(Label(w, "LevelLabel", win, "", {0.42f, 0.76f}, {0, 0}, {400, 110}, 64, Color::white), kLevel);
    gm.UpLevelText = Label(w, "UpLevelText", win, "1", {0.72f, 0.76f}, {0, 0}, {240, 130}, 100, Color::white);

    eng::GameObject* energy = Panel(w, "LevelEnergy", win, {0.5f, 0.6f}, {0.5f, 0.6f}, {0, 0}, {760, 100}, kPanelColor);
    Bind(Label(w, "EnergyLabel", energy, "", {0.3f, 0.5f}, {0, 0}, {360, 80}, 40, {0.8f, 0.8f, 0.9f, 1}), kEnergy);
    gm.MaxEnerysText = Label(w, "MaxEnerysText", energy, "", {0.72f, 0.5f}, {0, 0}, {380, 90}, 56, kEnergyColor);
    eng::GameObject* crystals = Panel(w, "LevelCrystals", win, {0.5f, 0.49f}, {0.5f, 0.49f}, {0, 0}, {760, 100}, kPanelColor);
    Picture(w, "CrystalIcon", crystals, {0.1f, 0.5f}, {0, 0}, {70, 70}, kCrystal);
    Bind(Label(w, "CrystalsLabel", crystals, "", {0.35f, 0.5f}, {0, 0}, {320, 80}, 40, {0.8f, 0.8f, 0.9f, 1}), kCrystals);
    gm.DimondUpLevelText = Label(w, "DimondUpLevelText", crystals, "", {0.75f, 0.5f}, {0, 0}, {340, 90}, 56, kCrystal);

    eng::Image* egg = Picture(w, "LevelUpEgg", win, {0.5f, 0.3f}, {0, 0}, {150, 180}, {1.0f, 0.95f, 0.85f, 1.0f});
    egg->gameObject()->SetActive(false);
    gm.LevelUpEgg = egg;
    GmButton(w, "OffBeat2", win, kTake, {0.5f, 0.1f}, {520, 150}, kAccent, gm, [](GameMeneger& g) { g.OffBeat2(); });
    gm.LevelUpWindow = win;
}

// ---- reward popup ---------------------------------------------------------------------------------

void BuildRewardPopup(eng::World& w, eng::GameObject* canvas, GameMeneger& gm) {
    eng::GameObject* beat = Window(w, "Beat", canvas, {860, 900});
    Bind(Label(w, "RewardTitle", beat, "", {0.5f, 0.88f}, {0, 0}, {800, 110}, 72, kGold), kReward);
    gm.BgRes = Picture(w, "BgRes", beat, {0.5f, 0.55f}, {0, 0}, {420, 420}, {1, 1, 1, 0.15f});
    // Icons by kind: 0-4 crystal heaps, 5-7 energy packs, 8 magnet, 9 rocket, 10 x2.
    const Color colors[11] = {kCrystal, kCrystal, kCrystal, kCrystal, kCrystal, kEnergyColor, kEnergyColor,
                              kEnergyColor, {0.9f, 0.2f, 0.3f, 1}, {0.95f, 0.3f, 0.2f, 1}, {1.0f, 0.83f, 0.25f, 1}};
    gm.idResSprite.clear();
    for (int i = 0; i < 11; ++i) {
        const float size = i <= 4 ? 160.0f + 40.0f * static_cast<float>(i) : (i <= 7 ? 200.0f + 40.0f * static_cast<float>(i - 5) : 240.0f);
        eng::Image* icon = Picture(w, "idResSprite" + std::to_string(i), beat, {0.5f, 0.55f}, {0, 0}, {size, size}, colors[i]);
        icon->sprite = "reward_" + std::to_string(i);
        icon->raycastTarget = false;
        icon->gameObject()->SetActive(false);
        gm.idResSprite.push_back(R(icon->gameObject()));
    }
    gm.MaterialsRes.clear();
    for (int i = 0; i < 6; ++i) gm.MaterialsRes.push_back("reward_background_" + std::to_string(i));
    gm.CountResorce = Label(w, "CountResorce", beat, "", {0.5f, 0.26f}, {0, 0}, {800, 110}, 80, Color::white);
    GmButton(w, "OffBeat", beat, kTake, {0.5f, 0.09f}, {480, 140}, kAccent, gm, [](GameMeneger& g) { g.OffBeat(); });
    gm.Beat = beat;
}

// ---- purchase window ------------------------------------------------------------------------------

void BuildPurchaseWindow(eng::World& w, eng::GameObject* canvas, GameMeneger& gm) {
    eng::GameObject* win = Window(w, "WindowBuy", canvas, {900, 760});
    gm.BuyNameText = Label(w, "BuyNameText", win, "", {0.5f, 0.85f}, {0, 0}, {840, 110}, 64, kGold);
    gm.readerText = Label(w, "readerText", win, "", {0.5f, 0.57f}, {0, 0}, {820, 300}, 44, Color::white);
    eng::Button* buy = GmButton(w, "IETapBuy", win, -1, {0.5f, 0.17f}, {520, 160}, kAccent, gm,
                                [](GameMeneger& g) { g.IETapBuy(); });
    Picture(w, "CrystalIcon", buy->gameObject(), {0.15f, 0.5f}, {0, 0}, {70, 70}, kCrystal);
    gm.countText = LabelOf(buy);
    gm.countText->gameObject()->name = "countText";
    gm.countText->fontSize = 60;
    Btn(w, "CloseWindowBuy", win, "X", {1.0f, 1.0f}, {-60, -60}, {110, 110}, kAccentDark,
        [o = eng::Ref<eng::GameObject>(win)] {
            if (o) o->SetActive(false);
        });
    gm.WindowBuy = win;
}

// ---- all of them ----------------------------------------------------------------------------------

RunEndScreens BuildRunEndScreens(eng::World& w, eng::GameObject* canvas, GameMeneger& gm) {
    RunEndScreens out;
    // The egg kinds the results and the level-up hand out.
    if (EggInventory* eggs = gm.eggInventory.get(); eggs && eggs->EgsssPrefab.empty()) {
        eggs->EgsssPrefab = EggInventory::LoadKinds(InventoryCrad::cardsDragonsUNIVERSALPREFAB);
        EggInventory::EggsStructPrefab = eggs->EgsssPrefab;
    }
    eng::GameObject* host = w.CreateObject("PanelMeneger", canvas->transform());
    out.panels = host->AddComponent<PanelMeneger>();
    gm.panelMeneger = out.panels;

    // In drawing order: death, results, pause, then the lobby windows, the blocker.
    const std::size_t first = canvas->transform()->childCount();
    BuildDiePanel(w, canvas, gm);
    BuildEndPanel(w, canvas, gm);
    BuildPausePanel(w, canvas, gm, *out.panels);
    BuildLevelUpWindow(w, canvas, gm);
    BuildRewardPopup(w, canvas, gm);
    BuildPurchaseWindow(w, canvas, gm);
    eng::GameObject* blocker = Fill(w, "backgoudn", canvas, Color::clear);
    auto* blockImage = blocker->AddComponent<eng::Image>();
    blockImage->color = Color::clear;
    blockImage->raycastTarget = false;  // catches touches only during the claim
    out.panels->backgoudn = blockImage;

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
    return out;
}

} // namespace dl
