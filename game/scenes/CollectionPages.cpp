// The collection's pages and windows: the squad screen (card widgets with
// their menus, the place holders, the take menu, the information popup and
// the upgrade popup), the incubator (the egg list, the three seats, the seat
// menu, the hatch reveal), the tutorial's lobby steps on the overlay, and the
// wiring of what these screens ask of the director.
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/WindowStack.h"
#include "game/audio/MusicController.h"
#include "game/director/GameMeneger.h"
#include "game/localization/LangManager.h"
#include "game/missions/MissonGUI.h"
#include "game/progression/Card.h"
#include "game/progression/EggInventory.h"
#include "game/progression/InventoryCrad.h"
#include "game/scenes/GameSceneParts.h"
#include "game/screens/Screens.h"
#include "game/screens/UiKit.h"

namespace dl {

namespace {

using eng::Color;
using eng::Vec2;
using namespace dl::ui;

enum Row : int {
    kEmpty = 35, kSecondPlace = 78, kThirdPlace = 80, kInformation = 82, kImprove = 83, kToSquad = 84, kHealth = 42,
    kDamage = 55, kTake = 87, kPlay = 20, kSquad = 19, kIncubator = 21, kYourSquad = 33, kDragonEggs = 27,
    kOpen = 118, kRandom = 28,
};

const Color kMenuColor{0.05f, 0.04f, 0.09f, 0.92f};

std::string UiText(int row) { return LangManager::localizator.UI[row]; }

// A label that shows a table row now (widgets made from templates are not
// bound to the language manager; the screens rebuild them after a change).
eng::Text* RowLabel(eng::Text* t, int row) {
    t->text = UiText(row);
    return t;
}

eng::Button* MenuButton(eng::World& w, const std::string& name, eng::GameObject* menu, int row, Vec2 anchor,
                        Vec2 size, Color color, std::function<void()> onClick) {
    eng::Button* b = Btn(w, name, menu, "", anchor, {0, 0}, size, color, std::move(onClick));
    RowLabel(LabelOf(b), row)->fontSize = 22;
    return b;
}

// ---- the card widget ------------------------------------------------------------------------

eng::Template CardTemplate() {
    return eng::Template(
        [](eng::World& w) {
            eng::GameObject* root = eng::CreateUIObject(w, "Card", nullptr, {180, 240});
            root->AddComponent<eng::Image>()->color = {0.18f, 0.14f, 0.26f, 0.95f};
            auto* card = root->AddComponent<Card>();
            eng::Ref<Card> self(card);
            root->AddComponent<eng::Button>()->onClick.AddListener([self] { if (self) self->Tap(); });
            card->Background = root->GetComponent<eng::Image>();
            eng::Image* glow = Picture(w, "Tint", root, {0.5f, 0.62f}, {0, 0}, {150, 130}, {1, 1, 1, 0.25f});
            glow->raycastTarget = false;
            card->DragonPrewie = Picture(w, "DragonPrewie", root, {0.5f, 0.62f}, {0, 0}, {120, 110}, {1, 1, 1, 0.9f});
            card->DragonPrewie->raycastTarget = false;
            card->NameText = Label(w, "NameText", root, "", {0.5f, 0.3f}, {0, 0}, {176, 40}, 24);
            eng::GameObject* badge = Panel(w, "DefultLevel", root, {0.14f, 0.9f}, {0.14f, 0.9f}, {0, 0}, {44, 40}, kAccentDark);
            badge->GetComponent<eng::Image>()->raycastTarget = false;
            card->DefultLevel = badge;
            eng::GameObject* maxBadge = Panel(w, "MaxLevel", root, {0.14f, 0.9f}, {0.14f, 0.9f}, {0, 0}, {44, 40}, kGold);
            maxBadge->GetComponent<eng::Image>()->raycastTarget = false;
            maxBadge->SetActive(false);
            card->MaxLevel = maxBadge;
            card->LevelText = Label(w, "LevelText", root, "", {0.14f, 0.9f}, {0, 0}, {44, 40}, 26, Color::white);
            card->ProgressSlider = Bar(w, "ProgressSlider", root, {0.5f, 0.14f}, {0, 0}, {160, 26}, {0.35f, 0.85f, 1.0f, 1.0f}, 15);
            card->CountText = Label(w, "CountText", root, "", {0.5f, 0.14f}, {0, 0}, {176, 30}, 18);
            for (const char* menuName : {"Info", "InfoSet"}) {
                const bool other = std::string(menuName) == "Info";
                eng::GameObject* menu = Fill(w, menuName, root, kMenuColor);
                auto info = [self] { if (self) self->InfoCard(); };
                const Vec2 infoAt{0.5f, other ? 0.78f : 0.62f};
                card->InfBt.emplace_back(MenuButton(w, "InfoCard", menu, kInformation, infoAt, {170, 64}, kAccentDark, info)->gameObject());
                card->UpgdbleButton.emplace_back(MenuButton(w, "InfoCard", menu, kImprove, infoAt, {170, 64}, kAccent, info)->gameObject());
                if (other)
                    MenuButton(w, "TakeCard", menu, kToSquad, {0.5f, 0.48f}, {170, 64}, kAccent,
                               [self] { if (self) self->TakeCard(); });
                Btn(w, "OffInfo", menu, "X", {0.5f, 0.16f}, {0, 0}, {80, 56}, kAccentDark, [self] { if (self) self->OffInfo(); });
                menu->SetActive(false);
                (other ? card->Info : card->InfoSet) = menu;
            }
            return root;
        },
        "CardWidget");
}

// ---- the squad page ---------------------------------------------------------------------------

void BuildSquad(eng::World& w, SceneParts& p, eng::GameObject* canvas, eng::WindowStack* stack) {
    GameMeneger& gm = *p.gm;
    InventoryCrad& inv = *p.inventory;
    eng::Ref<InventoryCrad> self(&inv);
    inv.CardPrefab = CardTemplate();
    eng::GameObject* squad = inv.SquadContent ? inv.SquadContent->gameObject() : nullptr;
    eng::GameObject* page = squad && squad->transform()->parent() ? squad->transform()->parent()->gameObject() : nullptr;
    if (!page || !squad) return;

    // Place holders: place 1 is never empty; places 2 and 3 offer themselves for sale.
    inv.Set1 = eng::CreateUIObject(w, "Set1", squad, {180, 240});
    auto holder = [&](const char* name, int id, int row) {
        eng::GameObject* h = Panel(w, name, squad, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {180, 240}, {0.1f, 0.08f, 0.16f, 0.8f});
        eng::Button* buy = Btn(w, "BuySlot(" + std::to_string(id) + ")", h, "", {0.5f, 0.5f}, {0, 0}, {170, 150}, kAccentDark,
                               [self, id] { if (self) self->BuySlot(id); });
        Bind(LabelOf(buy), row);
        LabelOf(buy)->fontSize = 24;
        Label(w, "Lock", h, "+", {0.5f, 0.85f}, {0, 0}, {170, 50}, 44, kGold);
        return h;
    };
    inv.Set2 = holder("Set2", 2, kSecondPlace);
    inv.Set3 = holder("Set3", 3, kThirdPlace);
    inv.State2 = inv.Set3;

    // Flight anchors: the middle of the page and the three places.
    inv.Middle = Panel(w, "Middle", page, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {10, 10})->transform();
    inv.tSet1 = Panel(w, "tSet1", page, {0.5f, 0.68f}, {0.5f, 0.68f}, {-210, 0}, {10, 10})->transform();
    inv.tSet2 = Panel(w, "tSet2", page, {0.5f, 0.68f}, {0.5f, 0.68f}, {0, 0}, {10, 10})->transform();
    inv.tSet3 = Panel(w, "tSet3", page, {0.5f, 0.68f}, {0.5f, 0.68f}, {210, 0}, {10, 10})->transform();

    // The take menu: a shade over the page, the taken card in its middle, a button per place.
    eng::GameObject* menu = Fill(w, "ItemCardMenu", page, {0, 0, 0, 0.6f});
    inv.TakeTransform = Fill(w, "TakeTransform", menu)->transform();
    Bind(Label(w, "TakeTitle", menu, "", {0.5f, 0.86f}, {0, 0}, {900, 60}, 40, kGold), kYourSquad);
    const char* names[3] = {"FirstAdd", "SecondAdd", "ThirdAdd"};
    eng::Ref<eng::GameObject>* refs[3] = {&inv.FirstAdd, &inv.SecondAdd, &inv.ThirdAdd};
    for (int i = 0; i < 3; ++i) {
        eng::Button* b = Btn(w, names[i], menu, std::to_string(i + 1), {0.5f, 0.68f},
                             {-210.0f + 210.0f * static_cast<float>(i), 0}, {180, 240}, {0.93f, 0.47f, 0.16f, 0.55f},
                             [self, i] { if (self) self->SwapingCard(i); });
        LabelOf(b)->fontSize = 90;
        *refs[i] = b->gameObject();
    }
    Btn(w, "OffTakeCard", menu, "X", {0.5f, 0.3f}, {0, 0}, {160, 110}, kAccentDark, [self] { if (self) self->OffTakeCard(); });
    menu->SetActive(false);
    inv.ItemCardMenu = menu;

    // The information popup.
    eng::GameObject* info = ModalWindow(w, "InfoPanel", canvas, {960, 1300});
    inv.InfoTint = Picture(w, "InfoTint", info, {0.5f, 0.5f}, {0, 0}, {960, 1300}, {1, 1, 1, 0.12f});
    inv.InfoTint->raycastTarget = false;
    inv.InfoTitle = Label(w, "InfoTitle", info, "", {0.5f, 0.93f}, {0, 0}, {900, 90}, 64, kGold);
    inv.InfoCardSlot = Panel(w, "InfoCardSlot", info, {0.25f, 0.72f}, {0.25f, 0.72f}, {0, 0}, {180, 240})->transform();
    auto stat = [&](const std::string& name, int row, float y, eng::Ref<eng::Text>& value) {
        if (row >= 0) Bind(Label(w, name + "Name", info, "", {0.68f, y}, {-120, 0}, {260, 60}, 34, {0.8f, 0.8f, 0.9f, 1}), row);
        value = Label(w, name, info, "", {0.68f, y}, {140, 0}, {300, 60}, 38);
    };
    stat("Health", kHealth, 0.82f, inv.InfoHealth);
    stat("Damage", kDamage, 0.76f, inv.InfoDamage);
    stat("Speed", -1, 0.70f, inv.InfoSpeed);
    inv.InfoIcon = Picture(w, "InfoIcon", info, {0.5f, 0.56f}, {-300, 0}, {90, 90}, kAccent);
    inv.InfoSpecName = Label(w, "InfoSpecName", info, "", {0.5f, 0.56f}, {60, 0}, {620, 60}, 40, kGold);
    inv.InfoSuper = Label(w, "SuperSpecial", info, "", {0.5f, 0.50f}, {60, 0}, {620, 60}, 36);
    inv.InfoReader = Label(w, "InfoReader", info, "", {0.5f, 0.34f}, {0, 0}, {880, 240}, 30, {0.85f, 0.85f, 0.9f, 1});
    eng::Button* up = Btn(w, "UpdradeDragon", info, "", {0.5f, 0.15f}, {0, 0}, {520, 140}, Color::white,
                          [self] { if (self) self->UpdradeDragon(); });
    inv.InfoButton = up->GetComponent<eng::Image>();
    inv.InfoPrice = LabelOf(up);
    inv.InfoPrice->color = Color::white;
    Label(w, "ImproveLabel", up->gameObject(), "", {0.5f, 0.5f}, {0, 90}, {520, 50}, 30, kGold)->text = "";
    Btn(w, "OffInfo", info, "X", {0.92f, 0.95f}, {0, 0}, {110, 110}, kAccentDark, [self] { if (self) self->OffInfo(); });
    inv.InfoPanel = info;
    stack->Register(info, {"InfoPanel", true, [self] { if (self) self->UpdradeDragon(); }, [self] { if (self) self->OffInfo(); }, "OffInfo"});
    (void)gm;

    // The upgrade popup (over the information popup).
    eng::GameObject* upg = ModalWindow(w, "Updrage", canvas, {860, 900});
    inv.UpdrageBackground = Picture(w, "UpdrageBackground", upg, {0.5f, 0.5f}, {0, 0}, {860, 900}, {1.0f, 0.6f, 0.2f, 0.25f});
    inv.UpdrageBackground->raycastTarget = false;
    Bind(Label(w, "UpdrageTitle", upg, "", {0.5f, 0.88f}, {0, 0}, {800, 100}, 64, kGold), kImprove);
    inv.UpdrageCardSlot = Panel(w, "UpdrageCardSlot", upg, {0.5f, 0.55f}, {0.5f, 0.55f}, {0, 0}, {180, 240})->transform();
    inv.UpdrageCardSlot->SetLocalScale({1.6f, 1.6f, 1.0f});
    Bind(LabelOf(Btn(w, "OffBeat", upg, "", {0.5f, 0.1f}, {0, 0}, {420, 130}, kAccent, [self] { if (self) self->OffBeat(); })), kTake);
    inv.Updrage = upg;
    stack->Register(upg, {"Updrage", true, [self] { if (self) self->OffBeat(); }, [self] { if (self) self->OffBeat(); }, "OffBeat"});
}

// ---- the incubator page ---------------------------------------------------------------------------

eng::Template EggTemplate() {
    return eng::Template(
        [](eng::World& w) {
            eng::GameObject* root = eng::CreateUIObject(w, "Egg", nullptr, {180, 220});
            root->AddComponent<eng::Image>()->color = {0.16f, 0.13f, 0.22f, 0.95f};
            auto* egg = root->AddComponent<EggUI>();
            eng::Ref<EggUI> self(egg);
            root->AddComponent<eng::Button>()->onClick.AddListener([self] { if (self) self->Tap(); });
            egg->Background = root->GetComponent<eng::Image>();
            egg->Icon = Picture(w, "Icon", root, {0.5f, 0.6f}, {0, 0}, {100, 130}, {1.0f, 0.95f, 0.85f, 1});
            egg->Icon->raycastTarget = false;
            egg->NameText = Label(w, "NameText", root, "", {0.5f, 0.15f}, {0, 0}, {176, 40}, 26);
            eng::GameObject* menu = Fill(w, "Info", root, kMenuColor);
            MenuButton(w, "TakeCard", menu, kTake, {0.5f, 0.62f}, {170, 70}, kAccent, [self] { if (self) self->TakeCard(); });
            Btn(w, "OffInfo", menu, "X", {0.5f, 0.22f}, {0, 0}, {80, 56}, kAccentDark, [self] { if (self) self->OffInfo(); });
            menu->SetActive(false);
            egg->Info = menu;
            return root;
        },
        "EggWidget");
}

void BuildIncubator(eng::World& w, SceneParts& p, eng::GameObject* canvas, eng::WindowStack* stack) {
    GameMeneger& gm = *p.gm;
    EggInventory& eggs = *p.eggs;
    eng::Ref<EggInventory> self(&eggs);
    // The incubator's page is the squad page's sibling (the scene is still
    // asleep while it is built, so World::Find does not see it yet).
    eng::Transform* squadPage = p.inventory->SquadContent ? p.inventory->SquadContent->parent() : nullptr;
    eng::Transform* pages = squadPage ? squadPage->parent() : nullptr;
    eng::Transform* found = pages ? pages->Find("PageIncubator") : nullptr;
    eng::GameObject* page = found ? found->gameObject() : nullptr;
    if (!page) return;
    eggs.inventoryCrad = p.inventory;
    eggs.EggPrefab = EggTemplate();
    eggs.timeOpenInstatiate = EggInventory::LoadIncubation();
    EggInventory::timeOpenn = eggs.timeOpenInstatiate;

    // Three seats.
    for (int i = 0; i < EggInventory::kSeats; ++i) {
        const float x = -330.0f + 330.0f * static_cast<float>(i);
        eng::GameObject* seat = Panel(w, "Seat" + std::to_string(i), page, {0.5f, 0.72f}, {0.5f, 0.72f}, {x, 0}, {300, 380},
                                      Color::white);
        eggs.Lot.emplace_back(seat->GetComponent<eng::Image>());
        eng::Image* ic = Picture(w, "SeatIcon", seat, {0.5f, 0.62f}, {0, 0}, {140, 180}, {1, 1, 1, 1});
        ic->raycastTarget = false;
        ic->gameObject()->SetActive(false);
        eggs.icon.emplace_back(ic);
        eggs.Lt.emplace_back(Label(w, "SeatText", seat, "", {0.5f, 0.3f}, {0, 0}, {290, 60}, 40, {0.1f, 0.08f, 0.16f, 1}));
        eng::Button* open = Btn(w, "ButtonOpenEgg(" + std::to_string(i) + ")", seat, "", {0.5f, 0.1f}, {0, 0}, {260, 80},
                                kAccent, [self, i] { if (self) self->ButtonOpenEgg(i); });
        RowLabel(LabelOf(open), kOpen)->fontSize = 34;
    }
    eggs.tSet1 = eggs.Lot[0]->transform();
    eggs.tSet2 = eggs.Lot[1]->transform();
    eggs.tSet3 = eggs.Lot[2]->transform();

    // The egg list.
    Bind(PlateLabel(w, "EggsTitle", page, "", {0.5f, 0.5f}, {0, 0}, {900, 60}, 40, kGold), kDragonEggs);
    eng::GameObject* list = Panel(w, "EggContent", page, {0.5f, 0.3f}, {0.5f, 0.3f}, {0, 0}, {1000, 500});
    auto* grid = list->AddComponent<eng::GridLayoutGroup>();
    grid->cellSize = {180, 220};
    grid->spacing = {12, 12};
    grid->constraint = eng::GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = 5;
    eggs.EggContent = list->transform();

    // Buying eggs for crystals: one, or ten.
    for (int id = 1; id <= 2; ++id) {
        eng::Button* b = Btn(w, "BuyEgg(" + std::to_string(id) + ")", page, id == 1 ? "+1" : "+10",
                             {0.5f, 0.08f}, {id == 1 ? -220.0f : 220.0f, 0}, {380, 110}, kAccentDark,
                             [self, id] { if (self) self->BuyEgg(id); });
        LabelOf(b)->fontSize = 48;
    }

    // The seat menu.
    eng::GameObject* menu = Fill(w, "EggSeatMenu", page, {0, 0, 0, 0.6f});
    eggs.TakeTransform = Fill(w, "TakeTransform", menu)->transform();
    eggs.Middle = Panel(w, "Middle", menu, {0.5f, 0.4f}, {0.5f, 0.4f}, {0, 0}, {10, 10})->transform();
    for (int i = 0; i < EggInventory::kSeats; ++i) {
        const float x = -330.0f + 330.0f * static_cast<float>(i);
        eng::Button* b = Btn(w, "SwapingCard(" + std::to_string(i) + ")", menu, std::to_string(i + 1), {0.5f, 0.72f}, {x, 0},
                             {300, 380}, {0.93f, 0.47f, 0.16f, 0.45f}, [self, i] { if (self) self->SwapingCard(i); });
        LabelOf(b)->fontSize = 90;
        eggs.SeatButtons.emplace_back(b->gameObject());
    }
    Btn(w, "OffTakeCard", menu, "X", {0.5f, 0.12f}, {0, 0}, {160, 110}, kAccentDark, [self] { if (self) self->OffTakeCard(); });
    menu->SetActive(false);
    eggs.ItemCardMenu = menu;

    // The hatch reveal: a burst of light behind the dragon, its name, the
    // sequence's counter and its skip.
    eng::GameObject* reveal = ModalWindow(w, "IEOpenEggObj", canvas, {960, 1200});
    eggs.RevealBackground = Picture(w, "OpenGradient", reveal, {0.5f, 0.5f}, {0, 0}, {960, 1200}, {1, 1, 1, 0.3f});
    eggs.RevealBackground->raycastTarget = false;
    eng::Image* burst = Picture(w, "Burst", reveal, {0.5f, 0.58f}, {0, 0}, {640, 640}, {1.0f, 0.92f, 0.6f, 0.35f});
    burst->raycastTarget = false;
    eggs.RevealDragon = Picture(w, "RevealDragon", reveal, {0.5f, 0.58f}, {0, 0}, {380, 380}, {1, 1, 1, 1});
    eggs.RevealDragon->raycastTarget = false;
    eggs.RevealName = Label(w, "RevealName", reveal, "", {0.5f, 0.27f}, {0, 0}, {900, 110}, 80, kGold);
    eng::GameObject* counter = Panel(w, "Nubersl", reveal, {0.85f, 0.92f}, {0.85f, 0.92f}, {0, 0}, {160, 100}, kAccentDark);
    eggs.couner = Label(w, "couner", counter, "", {0.5f, 0.5f}, {0, 0}, {160, 100}, 56);
    Btn(w, "StopSee", counter, ">>", {0.5f, -0.7f}, {0, 0}, {160, 90}, kAccent, [self] { if (self) self->StopSee(); });
    counter->SetActive(false);
    eggs.Nubersl = counter;
    Bind(LabelOf(Btn(w, "OffBeat", reveal, "", {0.5f, 0.09f}, {0, 0}, {420, 130}, kAccent, [self] { if (self) self->OffBeat(); })),
         kTake);
    eggs.IEOpenEggObj = reveal;
    stack->Register(reveal, {"IEOpenEggObj", true, [self] { if (self) self->OffBeat(); }, [self] { if (self) self->OffBeat(); },
                             "OffBeat"});

    // What the incubator asks of the director.
    eng::Ref<GameMeneger> g(&gm);
    eggs.NoteText = [g](const std::string& s) { if (g) g->NoteText(s); };
    eggs.ParametrChange = [](int id, int n) { MissonGUI::ParametrChange(id, n); };
    eggs.ChangeMusic_WithHide = [g](int clip, float volume, float hold) {
        if (g && g->musicController) g->musicController->ChangeMusic_WithHide(clip, volume, hold);
    };
    eggs.HideMusicOutput = [g] { if (g && g->musicController) g->musicController->HideMusicOutput(); };
    eggs.onClick = [g] {
        if (g && g->musicController && g->musicController->ClickUI) g->musicController->ClickUI->Play();
    };
    eggs.runInProgress = [g] { return g && g->spawnobjects; };
    eggs.onSeatChosen = [g](int) { if (g) g->SwappTT(); };
    eggs.BuyItem = [g](const std::string& t, const std::string& q, int price, int count, std::function<void(int, SafeInt)> cb, int id) {
        if (g) g->BuyItem(t, q, price, count, [cb](int i, SafeInt c) { cb(i, c); }, id);
    };
    p.inventory->BuyItem = eggs.BuyItem;
    p.inventory->onClick = eggs.onClick;
    p.inventory->onUpgraded = [g] {
        if (!g) return;
        g->UpdateGUI();
        if (g->musicController) g->musicController->ChangeMusic_WithHide(3, 1.0f, 4.0f);
        MissonGUI::ParametrChange(14, 1);
    };
    p.inventory->onUpgradeClosed = eggs.HideMusicOutput;
    p.inventory->onSeatsChanged = [g](int id) {
        if (!g) return;
        if (id == 2) g->SecondDragon = true;
        if (id == 3) g->ThirdDragon = true;
    };
}

// ---- the tutorial's lobby steps --------------------------------------------------------------------

void BuildStudySteps(eng::World& w, SceneParts& p) {
    GameMeneger& gm = *p.gm;
    eng::GameObject* study = gm.StudyObject.get();
    if (!study) return;
    eng::Ref<GameMeneger> g(&gm);
    struct Step { const char* name; int row; void (GameMeneger::*op)(); };
    const Step steps[] = {
        {"SelectEgg", kIncubator, &GameMeneger::SelectEgg},     {"TakeSelectEgg", kTake, &GameMeneger::TakeSelectEgg},
        {"", 0, nullptr},                                         {"StudyOpen", kOpen, &GameMeneger::StudyOpen},
        {"StidyTakeDragon", kSquad, &GameMeneger::StidyTakeDragon}, {"StidyTakeDragon2", kToSquad, &GameMeneger::StidyTakeDragon2},
        {"StidyTakeDragon3", kYourSquad, &GameMeneger::StidyTakeDragon3}, {"StudyEnd", kPlay, &GameMeneger::StudyEnd},
    };
    for (const Step& s : steps) {
        if (!s.op) {
            gm.StudySteps.emplace_back();  // the seat choice is the incubator's own button
            continue;
        }
        auto op = s.op;
        eng::Button* b = Btn(w, s.name, study, "", {0.5f, 0.09f}, {0, 0}, {640, 150}, kAccent, [g, op] {
            if (g) ((*g).*op)();
        });
        RowLabel(LabelOf(b), s.row)->fontSize = 52;
        Bind(LabelOf(b), s.row);
        b->gameObject()->SetActive(false);
        gm.StudySteps.emplace_back(b->gameObject());
    }
}

} // namespace

void BuildCollection(eng::World& w, SceneParts& p, eng::GameObject* canvas) {
    eng::WindowStack* stack = canvas->GetComponent<eng::WindowStack>();
    if (!stack) stack = canvas->AddComponent<eng::WindowStack>();
    BuildSquad(w, p, canvas, stack);
    BuildIncubator(w, p, canvas, stack);
    BuildStudySteps(w, p);
}

} // namespace dl
