// The game scene's canvas, in drawing order (later is on top): the in-run
// display under the flight-control group, the lobby under the menu group, the
// tutorial overlay, the death panel, the note, the frame-rate figure and the
// start-up cover. Every widget a Part names carries that name.
#include <algorithm>
#include <tuple>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/PageView.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/scenes/RatingPage.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "engine/scene/SceneManager.h"
#include "game/combat/JoystickRunner.h"
#include "game/combat/PlayerController.h"
#include "game/combat/RunFeel.h"
#include "game/director/FPS.h"
#include "game/director/GameMeneger.h"
#include "game/persistence/SaveLib.h"
#include "game/progression/Card.h"
#include "game/progression/InventoryCrad.h"
#include "game/scenes/GameSceneParts.h"
#include "game/scenes/LobbyNav.h"
#include "game/scenes/RunEndScreens.h"
#include "game/screens/EmptyListNote.h"
#include "game/screens/Icons.h"
#include "game/screens/Screens.h"
#include "game/screens/SplashScreen.h"
#include "game/screens/UiKit.h"
#include "game/screens/WideLayout.h"

namespace dl {

namespace {

using eng::Color;
using eng::Vec2;
using namespace dl::ui;

eng::RectTransform* Rect(eng::GameObject* o) { return static_cast<eng::RectTransform*>(o->transform()); }
eng::Ref<eng::GameObject> R(eng::GameObject* o) { return eng::Ref<eng::GameObject>(o); }

// UI text rows the scene shows (the tables are data/lang/*.json).
enum Row : int {
    kClickToStart = 10, kFallen = 13, kRecord = 16, kShop = 18, kSquad = 19, kPlay = 20, kIncubator = 21,
    kRating = 22, kMagnets = 24, kRockets = 25, kX2 = 26, kEnergy = 30, kCrystals = 31, kOtherDragons = 32,
    kYourSquad = 33, kHealth = 42, kExit = 54, kMap = 100, kWasteland = 106, kGoForward = 109, kReachLevel10 = 110,
    kReachLevel20 = 111, kLevel = 117, kNoOtherDragons = 302,
};

// ---- in-run display -------------------------------------------------------------------

void BuildFlightControls(eng::World& w, SceneParts& p, eng::GameObject* canvas) {
    GameMeneger& gm = *p.gm;
    PlayerController& pc = *p.pc;
    eng::GameObject* control = Fill(w, "Control", canvas);
    auto* group = control->AddComponent<eng::CanvasGroup>();
    group->alpha = 0.0f;
    group->blocksRaycasts = false;
    gm.ControlGroup = group;

    // The swipe area lies under every in-run widget, so buttons take their taps first.
    eng::GameObject* touch = Fill(w, "TouchArea", control, Color::clear);
    touch->AddComponent<eng::Image>()->color = Color::clear;
    p.joystick = touch->AddComponent<JoystickRunner>();
    p.joystick->playerController = &pc;
    p.dragonTuning.ApplyTo(*p.joystick);
    touch->SetActive(false);  // the take-off switches it on
    pc.JoystickControl = touch;

    // OffWhenDie: 0 distance, 1 crystals, 2 health, 3 ability, 4 power-up bars
    // (5, the pause button, joins with the pause panel).
    // Under the health bar's row, clear of it and of the crystals.
    eng::GameObject* distance = Panel(w, "RunDistance", control, {0.5f, 1}, {0.5f, 1}, {0, -200}, {400, 120}, kPanelColor);
    gm.DictanceText = Label(w, "DictanceText", distance, "", {0.5f, 0.5f}, {0, 0}, {400, 120}, 96, Color::white);

    // Below the pause button, which would cover the count at the top edge.
    eng::GameObject* crystals = Panel(w, "RunCrystals", control, {0, 1}, {0, 1}, {170, -210}, {300, 90}, kPanelColor);
    EnsureIcons();
    eng::Image* crystalIcon = Picture(w, "CrystalIcon", crystals, {0, 0.5f}, {50, 0}, {64, 64}, Color::white);
    crystalIcon->sprite = kIconCrystal;
    pc.Dimondt = Label(w, "Dimondt", crystals, "0", {0.5f, 0.5f}, {30, 0}, {200, 80}, 52, Color::white);

    eng::GameObject* health = Panel(w, "RunHealth", control, {1, 1}, {1, 1}, {-210, -80}, {380, 90}, kPanelColor);
    // A pale trailing bar behind the health bar shows what a hit took (RunFeel).
    eng::Slider* trail = Bar(w, "HealthTrail", health, {0.5f, 0.5f}, {0, 0}, {350, 60}, {1.0f, 0.86f, 0.6f, 1.0f}, 100);
    pc.sliderHealth = Bar(w, "sliderHealth", health, {0.5f, 0.5f}, {0, 0}, {350, 60}, {0.85f, 0.2f, 0.2f, 1.0f}, 100);
    pc.sliderHealth->GetComponent<eng::Image>()->color = Color::clear;  // the trail's back shows through
    pc.Healtht = Label(w, "Healtht", health, "", {0.5f, 0.5f}, {0, 0}, {350, 70}, 44, Color::white);

    eng::GameObject* super = Panel(w, "RunSuper", control, {1, 0}, {1, 0}, {-170, 260}, {260, 260});
    gm.IconBG = Picture(w, "IconBG", super, {0.5f, 0.5f}, {0, 0}, {240, 240}, {0.1f, 0.1f, 0.15f, 0.8f});
    eng::Image* fill = Picture(w, "SuperFill", super, {0.5f, 0.5f}, {0, 0}, {240, 240}, {1.0f, 0.55f, 0.1f, 0.85f});
    fill->sprite = kIconDisc;  // the gauge fills a disc, not a square
    fill->fillMethod = eng::Image::FillMethod::Radial360;
    fill->fillAmount = 0.0f;
    gm.SuperFill = fill;
    gm.IconT = Picture(w, "IconT", super, {0.5f, 0.5f}, {0, 0}, {150, 150}, {1, 1, 1, 0.25f});
    eng::Button* superButton = Btn(w, "SuperGame", super, "", {0.5f, 0.5f}, {0, 0}, {240, 240},
                                   {1.0f, 0.9f, 0.3f, 0.35f}, [g = eng::Ref<GameMeneger>(&gm)] {
                                       if (g) g->SuperSpecialUse();
                                   });
    gm.SuperGame = superButton->gameObject();
    superButton->gameObject()->SetActive(false);
    gm.procentSuper = PlateLabel(w, "procentSuper", super, "0%", {0.5f, 0}, {0, -30}, {200, 80}, 52, Color::white);

    // Power-up bars: icon and fill per place 0..5 (invulnerability, rocket,
    // x2, rage, invisibility, magnet), coloured like their pickups.
    eng::GameObject* bars = Panel(w, "RunPowerUps", control, {0, 0.5f}, {0, 0.5f}, {110, 0}, {180, 720});
    const Color barColors[6] = {{0.3f, 0.6f, 1.0f, 1}, {0.95f, 0.3f, 0.2f, 1}, {1.0f, 0.83f, 0.25f, 1},
                                {0.9f, 0.15f, 0.1f, 1}, {0.7f, 0.4f, 1.0f, 1}, {0.9f, 0.2f, 0.3f, 1}};
    for (int i = 0; i < 6; ++i) {
        const float y = 300.0f - 120.0f * static_cast<float>(i);
        eng::GameObject* icon = Panel(w, "PowerUp" + std::to_string(i), bars, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, y},
                                      {160, 100}, kPanelColor);
        Picture(w, "PowerUpIcon", icon, {0, 0.5f}, {40, 0}, {72, 72}, Color::white)->sprite = PowerUpIcon(i);
        eng::Image* barFill = Picture(w, "PowerUpFill" + std::to_string(i), icon, {0.5f, 0.5f}, {30, 0}, {80, 24},
                                      barColors[i]);
        barFill->fillMethod = eng::Image::FillMethod::Horizontal;
        icon->SetActive(false);
        gm.UIObjectPowerUps.push_back(icon);
        gm.FillForThisPowerUps.push_back(barFill);
    }
    gm.OffWhenDie = {R(distance), R(crystals), R(health), R(super), R(bars)};

    // A hit's red flash at the screen's edges; it never takes a touch.
    eng::GameObject* flash = Fill(w, "HitFlash", control);
    auto* flashGroup = flash->AddComponent<eng::CanvasGroup>();
    flashGroup->blocksRaycasts = false;
    flashGroup->interactable = false;
    const Color red{0.9f, 0.05f, 0.05f, 0.55f};
    for (auto [anchor, offset, size] : {std::tuple{eng::Vec2{0, 0.5f}, eng::Vec2{45, 0}, eng::Vec2{90, 2400}},
                                        std::tuple{eng::Vec2{1, 0.5f}, eng::Vec2{-45, 0}, eng::Vec2{90, 2400}},
                                        std::tuple{eng::Vec2{0.5f, 1}, eng::Vec2{0, -45}, eng::Vec2{1400, 90}},
                                        std::tuple{eng::Vec2{0.5f, 0}, eng::Vec2{0, 45}, eng::Vec2{1400, 90}}})
        Picture(w, "HitEdge", flash, anchor, offset, size, red)->raycastTarget = false;
    flash->SetActive(false);
    auto* feel = control->AddComponent<RunFeel>();
    feel->counter = crystals->transform();
    feel->pulsing = {crystalIcon->transform(), pc.Dimondt->transform()};
    feel->hitFlash = flashGroup;
    feel->healthTrail = trail;
    feel->healthBar = pc.sliderHealth;
    feel->playerController = &pc;
    for (const auto& icon : gm.UIObjectPowerUps) {
        feel->powerUpBars.push_back(icon->AddComponent<eng::CanvasGroup>());
    }

    // The run-start boosters: magnet, rocket, x2 with their stored counts.
    // Only the buttons show: each one is up only while its count is above 0.
    eng::GameObject* stg = Panel(w, "Stg", control, {0.5f, 0}, {0.5f, 0}, {0, 420}, {900, 220});
    auto booster = [&](const char* name, int id, int row, float x, eng::Ref<eng::Text>& count) {
        eng::Button* b = Btn(w, name, stg, "", {0.5f, 0.5f}, {x, 0}, {260, 180}, kAccentDark,
                             [g = eng::Ref<GameMeneger>(&gm), id] {
                                 if (g) g->UseBBBItem(id);
                             });
        Bind(Label(w, "Name", b->gameObject(), "", {0.5f, 0.7f}, {0, 0}, {250, 60}, 34), row);
        count = Label(w, "Count", b->gameObject(), "0", {0.5f, 0.3f}, {0, 0}, {250, 70}, 52, kGold);
        return b->gameObject();
    };
    gm.S1 = booster("S1", 1, kMagnets, -290, gm.MagniteCountText);
    gm.S2 = booster("S2", 2, kRockets, 0, gm.RocketCountText);
    gm.S3 = booster("S3", 3, kX2, 290, gm.X2CountText);
    stg->SetActive(false);
    gm.Stg = stg;

    eng::GameObject* blizzard = Fill(w, "Blizzard", control, {0.8f, 0.92f, 1.0f, 0.35f});
    blizzard->GetComponent<eng::Image>()->raycastTarget = false;
    blizzard->SetActive(false);
    gm.Blizzard = blizzard;
}

// ---- lobby ---------------------------------------------------------------------------------

eng::GameObject* Page(eng::World& w, const char* name, eng::GameObject* content, int titleRow) {
    eng::GameObject* page = eng::CreateUIObject(w, name, content, {1080, 1500});
    // Between the Missions and Settings buttons, which sit at its height.
    if (titleRow >= 0)
        Bind(PlateLabel(w, "Title", page, "", {0.5f, 1}, {0, -70}, {370, 100}, 60, Color::white), titleRow);
    return page;
}

// A dark backing under a page's title, the area of the shop's list: cards
// and seats read on it, not on the lobby's scenery and the dragon behind them.
// It takes no touch, so drags between the cards still turn the pages.
void PageBacking(eng::World& w, eng::GameObject* page) {
    eng::GameObject* back = Panel(w, "PageBacking", page, {0, 0}, {1, 1}, {0, -60}, {-80, -200}, kPanelColor);
    back->GetComponent<eng::Image>()->raycastTarget = false;
    // A wide page is short: the backing reaches a little higher, above the halves' titles.
    ui::WideLayout::On(page)->Add(back, {{0, 0}, {1, 1}, {0, -45}, eng::Vec2{-80, -170}});
}

eng::Template CardWidgetTemplate() {
    return eng::Template(
        [](eng::World& w) {
            eng::GameObject* root = eng::CreateUIObject(w, "Card", nullptr, {300, 400});
            root->AddComponent<eng::Image>()->color = {0.18f, 0.14f, 0.26f, 0.9f};
            auto* card = root->AddComponent<Card>();
            card->Background = root->GetComponent<eng::Image>();
            card->DragonPrewie = Picture(w, "DragonPrewie", root, {0.5f, 0.62f}, {0, 0}, {220, 200}, {1, 1, 1, 0.85f});
            card->NameText = Label(w, "NameText", root, "", {0.5f, 0.25f}, {0, 0}, {290, 60}, 34);
            card->LevelText = Label(w, "LevelText", root, "", {0.5f, 0.92f}, {0, 0}, {290, 50}, 32, kGold);
            card->CountText = Label(w, "CountText", root, "", {0.5f, 0.08f}, {0, 0}, {290, 50}, 30);
            return root;
        },
        "CardWidget");
}

void BuildHeader(eng::World& w, GameMeneger& gm, eng::GameObject* menu, eng::GameObject* canvas) {
    gm.header = HeaderScreen::Build(w, menu, canvas);
}

void BuildPages(eng::World& w, SceneParts& p, eng::GameObject* menu) {
    GameMeneger& gm = *p.gm;
    // Clear images on the pagers and the list catch the drags between widgets.
    eng::GameObject* pager = Panel(w, "MainPages", menu, {0, 0}, {1, 1}, {0, -70}, {0, -500});
    pager->AddComponent<eng::Image>()->color = Color::clear;
    pager->AddComponent<eng::RectMask2D>();
    eng::GameObject* content = Fill(w, "MainPagesContent", pager);
    auto* pv = pager->AddComponent<eng::PageView>();
    pv->content = Rect(content);
    gm.sp = pv;

    // 0 the shop: its list, scrolled by TapValute.
    eng::GameObject* shop = Page(w, "PageShop", content, kShop);
    BuildShopPage(w, gm, shop);

    // 1 the squad: the squad places and the other dragons.
    eng::GameObject* squad = Page(w, "PageSquad", content, kSquad);
    PageBacking(w, squad);
    eng::Text* squadTitle = PlateLabel(w, "SquadTitle", squad, "", {0.5f, 0.86f}, {0, 0}, {900, 60}, 40, kGold);
    Bind(squadTitle, kYourSquad);
    eng::GameObject* squadContent = Panel(w, "SquadContent", squad, {0.5f, 0.68f}, {0.5f, 0.68f}, {0, 0}, {960, 400});
    auto* row = squadContent->AddComponent<eng::HorizontalLayoutGroup>();
    row->spacing = 30;
    row->childAlignment = eng::TextAnchor::MiddleCenter;
    eng::Text* otherTitle = PlateLabel(w, "OtherTitle", squad, "", {0.5f, 0.47f}, {0, 0}, {900, 60}, 40, kGold);
    Bind(otherTitle, kOtherDragons);
    eng::GameObject* others = Panel(w, "OtherContent", squad, {0.5f, 0.22f}, {0.5f, 0.22f}, {0, 0}, {1000, 620});
    auto* grid = others->AddComponent<eng::GridLayoutGroup>();
    grid->cellSize = {180, 240};
    grid->spacing = {12, 12};
    grid->constraint = eng::GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = 5;
    grid->padding = {26, 26, 0, 0};  // five columns (948) in the middle of the backing's 1000
    // In a landscape window: the squad on the left half, the others on the right.
    ui::WideLayout* wide = ui::WideLayout::On(squad);
    wide->Add(squadTitle->transform()->parent()->gameObject(), ui::WideLayout::InLeftHalf({0, 110}, 0.85f));
    wide->Add(squadContent, ui::WideLayout::InLeftHalf({0, -95}, 0.8f));
    wide->Add(otherTitle->transform()->parent()->gameObject(), ui::WideLayout::InRightHalf({-40, 110}, 0.8f));
    wide->Add(others, ui::WideLayout::InRightHalf({0, -100}, 0.72f, eng::Vec2{1000, 492}));
    wide->AddLike(ui::EmptyListNote::Over(w, others, kNoOtherDragons)->note.get(), others);
    p.inventory->SquadContent = squadContent->transform();
    p.inventory->OtherContent = others->transform();
    p.inventory->CardPrefab = CardWidgetTemplate();

    // 2 Play: the run button, the energy marker and the location map button
    // (LobbyNav.cpp); no title, the button says it.
    eng::GameObject* play = Page(w, "PagePlay", content, -1);
    eng::Button* start = Btn(w, "StartGame", play, "", {0.5f, 0.18f}, {0, 0}, {560, 190}, kAccent,
                             [g = eng::Ref<GameMeneger>(&gm)] {
                                 if (g) g->StartGame();
                             });
    Bind(LabelOf(start), kPlay);
    eng::GameObject* minus = Panel(w, "EnegryMinus", play, {0.5f, 0.18f}, {0.5f, 0.18f}, {0, 150}, {300, 70});
    eng::Text* minusText = Label(w, "EnegryMinusText", minus, "", {0.5f, 0.5f}, {0, 0}, {300, 70}, 48, kGold);
    // The cost the run will take (the director's seat copies are made at start-up).
    const DataPlayer* rec = DataPlayer::dataPlayer.get();
    std::string cost = std::to_string(1 + (rec && rec->SecondDragon ? 1 : 0) + (rec && rec->ThirdDragon ? 1 : 0));
    cost.insert(cost.begin(), '-');
    minusText->text = cost;
    minus->SetActive(false);
    gm.EnegryMinus = minus;
    BuildPackOffers(w, gm, play);

    // 3 the incubator, 4 the rating: filled in with their screens.
    PageBacking(w, Page(w, "PageIncubator", content, kIncubator));
    eng::GameObject* rating = Page(w, "PageRating", content, kRating);
    BuildRatingPage(w, gm, rating);

    // The bottom bar, one button per page (rwww: hidden when the guided run starts).
    gm.rwww = BuildBottomMenu(w, gm, menu, pv);
}

void BuildLocationMap(eng::World& w, SceneParts& p, eng::GameObject* menu) {
    GameMeneger& gm = *p.gm;
    eng::GameObject* panel = Fill(w, "LoactionPan", menu, {0.05f, 0.04f, 0.1f, 0.94f});
    eng::GameObject* pager = Panel(w, "LocationMap", panel, {0, 0}, {1, 1}, {0, 0}, {0, -400});
    pager->AddComponent<eng::Image>()->color = Color::clear;
    pager->AddComponent<eng::RectMask2D>();
    eng::GameObject* content = Fill(w, "LocationMapContent", pager);
    auto* pv = pager->AddComponent<eng::PageView>();
    pv->content = Rect(content);
    p.mapPager = pager;
    for (int i = 0; i < 3; ++i) {
        eng::GameObject* page = eng::CreateUIObject(w, "LocationPage" + std::to_string(i), content, {1080, 1500});
        eng::Text* name = Label(w, "LocationName", page, "", {0.5f, 0.74f}, {0, 0}, {900, 120}, 72, kGold);
        Bind(name, kWasteland + i);
        eng::Image* picture = Picture(w, "LocationPicture", page, {0.5f, 0.55f}, {0, 0}, {700, 376}, Color::white);
        picture->sprite = ui::LocationPicture(i);
        picture->raycastTarget = false;
        // A wide page is short: the picture takes its left half, the name
        // and the travel button (or what stands in its place) the right.
        ui::WideLayout* wide = ui::WideLayout::On(page);
        wide->Add(picture->gameObject(), ui::WideLayout::InLeftHalf({60, 0}, 1.0f));
        wide->Add(name->gameObject(), ui::WideLayout::InRightHalf({-40, 110}, 0.8f));
        eng::Button* travel = Btn(w, "LoadLocation" + std::to_string(i), page, "", {0.5f, 0.35f}, {0, 0}, {520, 170},
                                  kAccent, [g = eng::Ref<GameMeneger>(&gm), i] {
                                      if (g) g->LoadLocation(i);
                                  });
        Bind(LabelOf(travel), kGoForward);
        wide->Add(travel->gameObject(), ui::WideLayout::InRightHalf({-40, -110}, 0.85f));
        gm.ButtonsTeleporOnLoactioMap.push_back(travel->gameObject());
        if (i > 0) {
            eng::GameObject* lock = Fill(w, "BlockMap" + std::to_string(i - 1), page, {0, 0, 0, 0.7f});
            eng::Text* lockText = Label(w, "LockText", lock, "", {0.5f, 0.35f}, {0, 0}, {900, 100}, 56, Color::white);
            Bind(lockText, i == 1 ? kReachLevel10 : kReachLevel20);
            wide->AddLike(lockText->gameObject(), travel->gameObject());
            gm.BlockMap.push_back(lock);
            // Over the shade: a locked location still says which it is.
            name->transform()->SetAsLastSibling();
        }
    }
    Btn(w, "HideLocationMap", panel, "X", {0.9f, 0.95f}, {0, 0}, {140, 140}, kAccentDark,
        [o = eng::Ref<eng::GameObject>(panel)] {
            if (o) o->SetActive(false);
        });
    panel->SetActive(false);
    gm.LoactionPan = panel;

    // The Map button, the arrows and the window: LobbyNav.cpp.
}

void BuildLobby(eng::World& w, SceneParts& p, eng::GameObject* canvas) {
    GameMeneger& gm = *p.gm;
    eng::GameObject* menu = Fill(w, "Menu", canvas);
    gm.menuGroup = menu->AddComponent<eng::CanvasGroup>();
    // Behind the pages; takes touches until the opening sequence lets them through.
    eng::GameObject* background = Fill(w, "MenuBackground", menu);
    background->AddComponent<eng::Image>()->color = Color::clear;
    p.menuBackground = background;
    BuildHeader(w, gm, menu, canvas);
    BuildPages(w, p, menu);
    BuildLocationMap(w, p, menu);
}

// ---- tutorial overlay -------------------------------------------------------------------------

eng::GameObject* Hint(eng::World& w, eng::GameObject* parent, int index, const std::string& glyph, Vec2 anchor,
                      Vec2 offset, float size, Color color) {
    // On a plate of its own, sized to the glyphs: the ground under the
    // overlay is pale in the desert and the ice.
    std::size_t glyphs = 0;
    for (unsigned char c : glyph) glyphs += (c & 0xC0) != 0x80;
    const Vec2 box{size * std::max(1.6f, 0.62f * static_cast<float>(glyphs) + 0.6f), size * 1.3f};
    eng::GameObject* plate = Panel(w, "StudyHint" + std::to_string(index), parent, anchor, anchor, offset, box, kPanelColor);
    plate->GetComponent<eng::Image>()->raycastTarget = false;
    Label(w, "Glyph", plate, glyph, {0.5f, 0.5f}, {0, 0}, box, size, color);
    return plate;
}

void BuildStudy(eng::World& w, SceneParts& p, eng::GameObject* canvas) {
    GameMeneger& gm = *p.gm;
    // Nothing on the overlay takes touches except its start button: the
    // guided run's swipes reach the touch area through it.
    eng::GameObject* study = Fill(w, "StudyObject", canvas);
    // The title on a plate: the sky behind it is pale.
    eng::GameObject* titlePlate = Panel(w, "titleFir", study, {0.5f, 0.78f}, {0.5f, 0.78f}, {0, 0}, {1000, 220}, kPanelColor);
    titlePlate->GetComponent<eng::Image>()->raycastTarget = false;
    Label(w, "titleFirText", titlePlate, "Dragon Lanes", {0.5f, 0.5f}, {0, 0}, {960, 200}, 120, kGold);
    gm.titleFir = titlePlate;
    eng::Button* tp = Btn(w, "TpTx", study, "", {0.5f, 0.3f}, {0, 0}, {700, 180}, kAccent,
                          [g = eng::Ref<GameMeneger>(&gm)] {
                              if (g) g->StartStudy();
                          });
    Bind(LabelOf(tp), kClickToStart);
    gm.TpTx = tp->gameObject();

    // 0 the lane strip, 1-3 the three moves to learn; 4-6 the frozen prompts
    // (the swipe input hides each one when its move is made); 7 the claim
    // hint and 8 the incubator hint of the lobby steps.
    const Color dim{1, 1, 1, 0.8f};
    std::vector<eng::Ref<eng::GameObject>> hints;
    hints.push_back(Hint(w, study, 0, "·  ·  ·  ·  ·", {0.5f, 0.08f}, {0, 0}, 90, dim));
    hints.push_back(Hint(w, study, 1, "←", {0.38f, 0.14f}, {0, 0}, 70, dim));
    hints.push_back(Hint(w, study, 2, "→", {0.5f, 0.14f}, {0, 0}, 70, dim));
    hints.push_back(Hint(w, study, 3, "↑", {0.62f, 0.14f}, {0, 0}, 70, dim));
    hints.push_back(Hint(w, study, 4, "⟵", {0.5f, 0.5f}, {0, 0}, 260, kGold));
    hints.push_back(Hint(w, study, 5, "⟶", {0.5f, 0.5f}, {0, 0}, 260, kGold));
    hints.push_back(Hint(w, study, 6, "⇧", {0.5f, 0.5f}, {0, 0}, 260, kGold));
    hints.push_back(Hint(w, study, 7, "↓", {0.5f, 0.25f}, {0, 0}, 160, kGold));
    hints.push_back(Hint(w, study, 8, "↓", {0.5f, 0.6f}, {0, 0}, 160, kGold));
    for (auto& h : hints) h->SetActive(false);
    gm.startrocks = hints;
    gm.arrow2 = hints[5]->AddComponent<eng::Animator>();
    gm.arrow3 = hints[6]->AddComponent<eng::Animator>();
    study->SetActive(false);
    gm.StudyObject = study;
}

// ---- death panel, note, cover ----------------------------------------------------------------

void BuildDeathPanel(eng::World& w, SceneParts& p, eng::GameObject* canvas) {
    // The run's end and the way back: death panel, results and claim, pause,
    // level-up window, reward popup, purchase window, with the panel
    // controller, the ads and the keys (RunEndScreens.h).
    BuildRunEndScreens(w, canvas, *p.gm);
}

void BuildNote(eng::World& w, SceneParts& p, eng::GameObject* canvas) {
    NoteScreen* note = NoteScreen::Build(w, canvas, canvas);
    p.gm->note = note;
    p.notePanel = note->Note;
}

} // namespace

void BuildRunEndPlaceholders(eng::World& w, SceneParts& p, eng::GameObject* canvas) {
    BuildDeathPanel(w, p, canvas);
    BuildNote(w, p, canvas);
}

void BuildSceneInterface(eng::World& w, SceneParts& p) {
    GameMeneger& gm = *p.gm;
    w.CreateObject("EventSystem")->AddComponent<eng::EventSystem>();
    eng::GameObject* canvas = eng::CreateCanvas(w, "Canvas");
    p.canvas = canvas;

    BuildFlightControls(w, p, canvas);
    BuildLobby(w, p, canvas);
    BuildStudy(w, p, canvas);
    // The run's end (death panel, results, claim) and the note window.
    BuildRunEndPlaceholders(w, p, canvas);
    // The squad and incubator screens, and the tutorial's lobby steps.
    BuildCollection(w, p, canvas);

    eng::Text* fpsText = Label(w, "FpsText", canvas, "", {1, 1}, {-110, -250}, {200, 50}, 30, Color::white);
    fpsText->gameObject()->SetActive(false);
    p.fps = canvas->AddComponent<FPS>();
    p.fps->label = fpsText;
    p.fps->enabled = false;

    // The start-up cover hides the scene until the opening sequence fades it.
    eng::GameObject* cover = Fill(w, "StartGameGroup", canvas, Color::black);
    gm.StartGameGroup = cover->AddComponent<eng::CanvasGroup>();
    SplashScreen::Dress(w, cover, gm.StartGameGroup.get());  // the title and a bar, not a black void
    eng::GameObject* block = Fill(w, "BlockTap", canvas, Color::clear);
    block->AddComponent<eng::Image>()->color = Color::clear;
    block->SetActive(false);
    gm.BlockTap = block;
}

} // namespace dl
