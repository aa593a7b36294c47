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
#include "game/content/CollectionArt.h"
#include "game/director/GameMeneger.h"
#include "game/localization/LangManager.h"
#include "game/missions/MissonGUI.h"
#include "game/progression/Card.h"
#include "game/progression/EggInventory.h"
#include "game/progression/InventoryCrad.h"
#include "game/scenes/CollectionKeys.h"
#include "game/scenes/GameSceneParts.h"
#include "game/screens/EmptyListNote.h"
#include "game/screens/HatchReveal.h"
#include "game/screens/Screens.h"
#include "game/screens/UiKit.h"
#include "game/screens/WideLayout.h"

namespace dl {

namespace {

using eng::Color;
using eng::Vec2;
using namespace dl::ui;

// Rows of the UI text table, used as a direct index by UiText and as the row given to Bind. The
// numbers must match the table; their order here means nothing. One row may serve several places:
// kTake names the egg's take button and also the buttons that close the upgrade popup and the
// hatch reveal.
enum Row : int {
    kEmpty = 35, kSecondPlace = 78, kThirdPlace = 80, kInformation = 82, kImprove = 83, kToSquad = 84, kHealth = 42,
    kNoEggs = 303, kDamage = 55, kTake = 87, kPlay = 20, kSquad = 19, kIncubator = 21, kYourSquad = 33, kDragonEggs = 27,
    kOpen = 118, kRandom = 28,
};

const Color kMenuColor{0.05f, 0.04f, 0.09f, 0.92f};

// Returns a copy of the row as it reads now, so text taken from here does not change with a later
// switch of language.
std::string UiText(int row) { return LangManager::localizator.UI[row]; }

// A label that shows a table row now (widgets made from templates are not
// bound to the language manager; the screens rebuild them after a change).
eng::Text* RowLabel(eng::Text* t, int row) {
    // Hands the same label back so that a caller can set its font size in one expression. The
    // label must not be null.
    t->text = UiText(row);
    return t;
}

// The offset is zero, so the anchor alone places the button inside its menu. The caption is set
// through RowLabel, not Bind, because these menus belong to widgets made from templates.
eng::Button* MenuButton(eng::World& w, const std::string& name, eng::GameObject* menu, int row, Vec2 anchor,
                        Vec2 size, Color color, std::function<void()> onClick) {
    eng::Button* b = Btn(w, name, menu, "", anchor, {0, 0}, size, color, std::move(onClick));
    RowLabel(LabelOf(b), row)->fontSize = 22;
    return b;
}

// ---- the card widget ------------------------------------------------------------------------

eng::Template CardTemplate() {
    // The function inside runs once for each card made and builds a whole new tree, so cards share
    // no objects. The root has no parent yet; whoever makes the card decides where it goes.
    return eng::Template(
        [](eng::World& w) {
            eng::GameObject* root = eng::CreateUIObject(w, "Card", nullptr, {180, 240});
            // The face: "card_background" tinted with the dragon's colour (UpdateCrad).
            auto* face = root->AddComponent<eng::Image>();
            face->sprite = "card_background";
            face->color = {0.18f, 0.14f, 0.26f, 0.95f};
            // Added before most of the children, because the code below stores their handles in it
            // and also reads the bar's colour from it.
            auto* card = root->AddComponent<Card>();
            eng::Ref<Card> self(card);
            root->AddComponent<eng::Button>()->onClick.AddListener([self] { if (self) self->Tap(); });
            card->Background = face;
            card->Rim = Picture(w, "Rim", root, {0.5f, 0.5f}, {0, 0}, {180, 240}, Color::white);
            card->Rim->sprite = "card_rim";
            // The pictures over the face ignore touches. Otherwise they could take the tap meant
            // for the button on the root.
            card->Rim->raycastTarget = false;
            eng::Image* glow = Picture(w, "Tint", root, {0.5f, 0.6f}, {0, 0}, {176, 150}, {1, 1, 1, 0.5f});
            glow->sprite = "hatch_glow";
            glow->raycastTarget = false;
            card->DragonPrewie = Picture(w, "DragonPrewie", root, {0.5f, 0.6f}, {0, 0}, {170, 160}, Color::white);
            card->DragonPrewie->raycastTarget = false;
            card->DragonPrewie->preserveAspect = true;
            // The same place and size as the name label, and made just before it, so the strip
            // lies behind the name and keeps it readable on any picture.
            eng::GameObject* strip = Panel(w, "NameStrip", root, {0.5f, 0.28f}, {0.5f, 0.28f}, {0, 0}, {172, 38}, {0, 0, 0, 0.42f});
            strip->GetComponent<eng::Image>()->raycastTarget = false;
            card->NameText = Label(w, "NameText", root, "", {0.5f, 0.28f}, {0, 0}, {172, 38}, 21, Color::white);
            card->NameText->wrap = false;  // the longest names on one line
            eng::GameObject* badge = Panel(w, "DefultLevel", root, {0.16f, 0.88f}, {0.16f, 0.88f}, {0, 0}, {50, 50}, kAccentDark);
            badge->GetComponent<eng::Image>()->sprite = "card_badge";
            badge->GetComponent<eng::Image>()->raycastTarget = false;
            card->DefultLevel = badge;
            // Occupies the same spot as the ordinary badge and starts hidden. The level label is
            // made after both, so it lies on top of whichever badge is shown.
            eng::GameObject* maxBadge = Panel(w, "MaxLevel", root, {0.16f, 0.88f}, {0.16f, 0.88f}, {0, 0}, {50, 50},
                                              {0.85f, 0.5f, 0.08f, 1.0f});
            maxBadge->GetComponent<eng::Image>()->sprite = "card_badge";
            maxBadge->GetComponent<eng::Image>()->raycastTarget = false;
            maxBadge->SetActive(false);
            card->MaxLevel = maxBadge;
            card->LevelText = Label(w, "LevelText", root, "", {0.16f, 0.88f}, {0, 0}, {50, 50}, 26, Color::white);
            // The duplicates bar: toward the next level; gold once it is full.
            card->ProgressSlider = Bar(w, "ProgressSlider", root, {0.5f, 0.11f}, {0, 0}, {164, 30}, card->fillNormal, 15);
            // The bar's builder returns only the slider, so its fill picture is looked up by the
            // child name "Fill". If there is no such child, ProgressFill stays empty.
            if (eng::Transform* fill = card->ProgressSlider->transform()->Find("Fill"))
                card->ProgressFill = fill->gameObject()->GetComponent<eng::Image>();
            card->CountText = Label(w, "CountText", root, "", {0.5f, 0.11f}, {0, 0}, {176, 30}, 16, Color::white);
            // Two menus are built from one body. "Info" also has the button that takes the card to
            // the squad; "InfoSet" is the same menu without it.
            for (const char* menuName : {"Info", "InfoSet"}) {
                const bool other = std::string(menuName) == "Info";
                eng::GameObject* menu = Fill(w, menuName, root, kMenuColor);
                auto info = [self] { if (self) self->InfoCard(); };
                // The button sits higher, at 0.78, when the take button needs the room below it at
                // 0.48, and at 0.62 when it is alone.
                const Vec2 infoAt{0.5f, other ? 0.78f : 0.62f};
                // Two buttons share one spot and one action and differ in caption and colour:
                // plain information, or improve. Both are built visible, so the card has to choose
                // between them. In InfBt and UpgdbleButton, index 0 belongs to Info and index 1 to
                // InfoSet.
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
    // Set before the page is looked for, so the card template is available even when the function
    // returns early below.
    inv.CardPrefab = CardTemplate();
    eng::GameObject* squad = inv.SquadContent ? inv.SquadContent->gameObject() : nullptr;
    eng::GameObject* page = squad && squad->transform()->parent() ? squad->transform()->parent()->gameObject() : nullptr;
    // The squad list and its parent page must have been built already. Without them no holders,
    // menus or popups are made, and their handles in inv stay as they were.
    if (!page || !squad) return;

    // Place holders: place 1 is never empty; places 2 and 3 offer themselves for sale.
    inv.Set1 = eng::CreateUIObject(w, "Set1", squad, {180, 240});
    // Makes one holder with its buy button and a plus sign. The id is the place counted from one,
    // so BuySlot receives 2 or 3, whereas SwapingCard below counts places from zero.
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
    // A second handle to the holder of place 3, not another object: hiding one hides the other.
    inv.State2 = inv.Set3;

    // Flight anchors: the middle of the page and the three places. In a
    // landscape window the places are in the left half (the squad row, as the
    // page builder puts it) and the taken card waits in the right half.
    ui::WideLayout* wide = ui::WideLayout::On(page);
    // Takes the place relative to the middle one, -1 to 1, and returns x = -168, 0 or 168. That is
    // the upright layout's spacing of 210 at the squad row's scale of 0.8.
    const auto placeWide = [](int i, float scale) {
        return ui::WideLayout::InLeftHalf({168.0f * static_cast<float>(i), -95}, scale);
    };
    inv.Middle = Panel(w, "Middle", page, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {10, 10})->transform();
    wide->Add(inv.Middle->gameObject(), ui::WideLayout::InRightHalf({0, -40}));
    // The three points use the same anchor height of 0.68 and the same steps of 210 as the take
    // menu's place buttons, so a card flown to a point ends up where its button was. Move both
    // sets together.
    inv.tSet1 = Panel(w, "tSet1", page, {0.5f, 0.68f}, {0.5f, 0.68f}, {-210, 0}, {10, 10})->transform();
    inv.tSet2 = Panel(w, "tSet2", page, {0.5f, 0.68f}, {0.5f, 0.68f}, {0, 0}, {10, 10})->transform();
    inv.tSet3 = Panel(w, "tSet3", page, {0.5f, 0.68f}, {0.5f, 0.68f}, {210, 0}, {10, 10})->transform();
    wide->Add(inv.tSet1->gameObject(), placeWide(-1, 1.0f));
    wide->Add(inv.tSet2->gameObject(), placeWide(0, 1.0f));
    wide->Add(inv.tSet3->gameObject(), placeWide(1, 1.0f));

    // The take menu: a shade over the page, the taken card in its middle, a button per place.
    eng::GameObject* menu = Fill(w, "ItemCardMenu", page, {0, 0, 0, 0.6f});
    // Made first inside the menu, so the title and the buttons lie over the taken card and stay
    // within reach.
    inv.TakeTransform = Fill(w, "TakeTransform", menu)->transform();
    eng::Text* takeTitle = Label(w, "TakeTitle", menu, "", {0.5f, 0.86f}, {0, 0}, {900, 60}, 40, kGold);
    Bind(takeTitle, kYourSquad);
    wide->Add(takeTitle->gameObject(), ui::WideLayout::InLeftHalf({0, 110}, 0.85f));
    const char* names[3] = {"FirstAdd", "SecondAdd", "ThirdAdd"};
    // Pointers to the members, so that the loop can fill three separately named handles by index.
    eng::Ref<eng::GameObject>* refs[3] = {&inv.FirstAdd, &inv.SecondAdd, &inv.ThirdAdd};
    for (int i = 0; i < 3; ++i) {
        // The caption counts from one and the argument from zero: the button marked 1 stands at x
        // = -210 and calls SwapingCard(0). CollectionKeys passes the same numbers for the keys.
        eng::Button* b = Btn(w, names[i], menu, std::to_string(i + 1), {0.5f, 0.68f},
                             {-210.0f + 210.0f * static_cast<float>(i), 0}, {180, 240}, {0.93f, 0.47f, 0.16f, 0.55f},
                             [self, i] { if (self) self->SwapingCard(i); });
        LabelOf(b)->fontSize = 90;
        *refs[i] = b->gameObject();
        // The index 0 to 2 becomes the -1 to 1 that placeWide expects, which puts the button over
        // its flight point in the wide layout too.
        wide->Add(b->gameObject(), placeWide(i - 1, 0.8f));
    }
    eng::Button* off = Btn(w, "OffTakeCard", menu, "X", {0.5f, 0.3f}, {0, 0}, {160, 110}, kAccentDark,
                           [self] { if (self) self->OffTakeCard(); });
    wide->Add(off->gameObject(), ui::WideLayout::InRightHalf({0, -215}, 0.8f));
    menu->SetActive(false);
    // More than a handle for showing the menu: CollectionKeys reads whether this object is active
    // to decide if the number keys and Escape apply to the squad.
    inv.ItemCardMenu = menu;

    // The information popup.
    eng::GameObject* info = ModalWindow(w, "InfoPanel", canvas, {960, 1300});
    // Covers the whole window, so it is made first to lie behind the contents and is told to
    // ignore touches.
    inv.InfoTint = Picture(w, "InfoTint", info, {0.5f, 0.5f}, {0, 0}, {960, 1300}, {1, 1, 1, 0.12f});
    inv.InfoTint->raycastTarget = false;
    inv.InfoTitle = Label(w, "InfoTitle", info, "", {0.5f, 0.93f}, {0, 0}, {900, 90}, 64, kGold);
    inv.InfoCardSlot = Panel(w, "InfoCardSlot", info, {0.25f, 0.72f}, {0.25f, 0.72f}, {0, 0}, {180, 240})->transform();
    // The slot keeps a card's own size of 180 by 240 and is scaled instead, so a card put into it
    // appears at 234 by 312 with its inner layout intact.
    inv.InfoCardSlot->SetLocalScale({1.3f, 1.3f, 1.0f});
    // Adds one line of figures and stores the value label through the reference. A negative row
    // leaves out the bound name at the left, as the Speed line does; its value label then stands
    // alone.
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
    // The button's own picture and label are kept as handles, so the inventory can change the
    // colour and the price. The label is not bound, since a price is not a table row.
    inv.InfoButton = up->GetComponent<eng::Image>();
    inv.InfoPrice = LabelOf(up);
    inv.InfoPrice->color = Color::white;
    Label(w, "ImproveLabel", up->gameObject(), "", {0.5f, 0.5f}, {0, 90}, {520, 50}, 30, kGold)->text = "";
    Btn(w, "OffInfo", info, "X", {0.92f, 0.95f}, {0, 0}, {110, 110}, kAccentDark, [self] { if (self) self->OffInfo(); });
    inv.InfoPanel = info;
    // The two callbacks make the same calls as the popup's own buttons, first the upgrade and then
    // the closing, so keys and taps take one path.
    stack->Register(info, {"InfoPanel", true, [self] { if (self) self->UpdradeDragon(); }, [self] { if (self) self->OffInfo(); }, "OffInfo"});
    (void)gm;

    // The upgrade popup (over the information popup).
    eng::GameObject* upg = ModalWindow(w, "Updrage", canvas, {860, 900});
    inv.UpdrageBackground = Picture(w, "UpdrageBackground", upg, {0.5f, 0.5f}, {0, 0}, {860, 900}, {1.0f, 0.6f, 0.2f, 0.25f});
    inv.UpdrageBackground->raycastTarget = false;
    Bind(Label(w, "UpdrageTitle", upg, "", {0.5f, 0.88f}, {0, 0}, {800, 100}, 64, kGold), kImprove);
    inv.UpdrageCardSlot = Panel(w, "UpdrageCardSlot", upg, {0.5f, 0.55f}, {0.5f, 0.55f}, {0, 0}, {180, 240})->transform();
    // Scaled like the slot in the information popup, but larger: a card appears here at 288 by
    // 384.
    inv.UpdrageCardSlot->SetLocalScale({1.6f, 1.6f, 1.0f});
    Bind(LabelOf(Btn(w, "OffBeat", upg, "", {0.5f, 0.1f}, {0, 0}, {420, 130}, kAccent, [self] { if (self) self->OffBeat(); })), kTake);
    inv.Updrage = upg;
    // Both callbacks close the popup, because the upgrade is already done and there is nothing
    // left to refuse.
    stack->Register(upg, {"Updrage", true, [self] { if (self) self->OffBeat(); }, [self] { if (self) self->OffBeat(); }, "OffBeat"});
}

// ---- the incubator page ---------------------------------------------------------------------------

eng::Template EggTemplate() {
    // Works like the card template: each egg gets its own tree, and its callbacks hold a Ref to
    // that egg alone. There is a single menu here, with one button to take the egg and one to
    // close.
    return eng::Template(
        [](eng::World& w) {
            eng::GameObject* root = eng::CreateUIObject(w, "Egg", nullptr, {180, 220});
            auto* face = root->AddComponent<eng::Image>();
            face->sprite = "card_background";
            face->color = {0.2f, 0.16f, 0.3f, 0.95f};
            auto* egg = root->AddComponent<EggUI>();
            eng::Ref<EggUI> self(egg);
            root->AddComponent<eng::Button>()->onClick.AddListener([self] { if (self) self->Tap(); });
            // The kind's glow (UpdateCrad puts the kind's Background on it) behind its egg.
            egg->Background = Picture(w, "Glow", root, {0.5f, 0.6f}, {0, 0}, {180, 180}, {1, 1, 1, 0.8f});
            egg->Background->raycastTarget = false;
            egg->Icon = Picture(w, "Icon", root, {0.5f, 0.6f}, {0, 0}, {105, 140}, Color::white);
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

// Builds the incubator, the hatch reveal, and the callbacks through which the eggs and the squad
// reach the director. It finds its page by way of the squad's content, so the pages must already
// be joined under one parent.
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
    // An early return skips everything below, including the squad's purchase, click and upgrade
    // callbacks set at the end, not just the egg page.
    if (!page) return;
    eggs.inventoryCrad = p.inventory;
    eggs.EggPrefab = EggTemplate();
    // The egg kinds' pictures need the kinds (the results and the level-up share them).
    if (eggs.EgsssPrefab.empty()) {
        // The egg kinds are derived from the dragon card table, so that table has to be loaded
        // first. Kinds already present are kept as they are.
        eggs.EgsssPrefab = EggInventory::LoadKinds(InventoryCrad::cardsDragonsUNIVERSALPREFAB);
        // The static copy is what the reveal callback below reads when it looks up an egg's
        // picture.
        EggInventory::EggsStructPrefab = eggs.EgsssPrefab;
    }
    content::EnsureEggTextures(eggs.EgsssPrefab);
    eggs.timeOpenInstatiate = EggInventory::LoadIncubation();
    EggInventory::timeOpenn = eggs.timeOpenInstatiate;

    // In a landscape window the seats take the page's left half and the egg
    // list with its buy buttons the right half, under the corner buttons.
    ui::WideLayout* wide = ui::WideLayout::On(page);
    // Seats 0, 1 and 2 go to x = -264, 0 and 264, the upright spacing of 330 times the scale of
    // 0.8. The seats and the seat menu's buttons both use it, so they stay aligned.
    const auto seatWide = [](int i) {
        return ui::WideLayout::InLeftHalf({264.0f * static_cast<float>(i - 1), -58}, 0.8f);
    };

    // Three seats.
    for (int i = 0; i < EggInventory::kSeats; ++i) {
        // Gives -330, 0 and 330 for the three seats. Lot, icon, Lt and OpenButtons each gain one
        // entry per pass, so the same index means the same seat in all four lists.
        const float x = -330.0f + 330.0f * static_cast<float>(i);
        eng::GameObject* seat = Panel(w, "Seat" + std::to_string(i), page, {0.5f, 0.72f}, {0.5f, 0.72f}, {x, 0}, {300, 380},
                                      Color::white);
        seat->GetComponent<eng::Image>()->sprite = "card_background";
        eggs.Lot.emplace_back(seat->GetComponent<eng::Image>());
        eng::Image* ic = Picture(w, "SeatIcon", seat, {0.5f, 0.62f}, {0, 0}, {140, 180}, {1, 1, 1, 1});
        ic->raycastTarget = false;
        // A seat has no egg when it is built, so its picture stays hidden until one is put there.
        ic->gameObject()->SetActive(false);
        eggs.icon.emplace_back(ic);
        eggs.Lt.emplace_back(Label(w, "SeatText", seat, "", {0.5f, 0.3f}, {0, 0}, {290, 60}, 40, {0.1f, 0.08f, 0.16f, 1}));
        eng::Button* open = Btn(w, "ButtonOpenEgg(" + std::to_string(i) + ")", seat, "", {0.5f, 0.1f}, {0, 0}, {260, 80},
                                kAccent, [self, i] { if (self) self->ButtonOpenEgg(i); });
        RowLabel(LabelOf(open), kOpen)->fontSize = 34;
        eggs.OpenButtons.emplace_back(open->gameObject());
        wide->Add(seat, seatWide(i));
    }
    // The flight targets are the seats themselves, not separate points as on the squad page. This
    // needs the three entries that the loop has just added.
    eggs.tSet1 = eggs.Lot[0]->transform();
    eggs.tSet2 = eggs.Lot[1]->transform();
    eggs.tSet3 = eggs.Lot[2]->transform();

    // The egg list.
    eng::Text* eggsTitle = PlateLabel(w, "EggsTitle", page, "", {0.5f, 0.5f}, {0, 0}, {900, 60}, 40, kGold);
    Bind(eggsTitle, kDragonEggs);
    // The label's parent is moved, because the text sits on a plate and the two have to travel
    // together.
    wide->Add(eggsTitle->transform()->parent()->gameObject(), ui::WideLayout::InRightHalf({0, 110}, 0.85f));
    eng::GameObject* list = Panel(w, "EggContent", page, {0.5f, 0.3f}, {0.5f, 0.3f}, {0, 0}, {1000, 500});
    // One row: a kind of egg a cell.
    wide->Add(list, ui::WideLayout::InRightHalf({0, -30}, 0.85f, eng::Vec2{1000, 230}));
    auto* grid = list->AddComponent<eng::GridLayoutGroup>();
    grid->cellSize = {180, 220};
    grid->spacing = {12, 12};
    grid->constraint = eng::GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = 5;
    // Five cells of 180 with four gaps of 12 make 948, and 26 on each side fills the list's width
    // of 1000. A new cell size or column count needs new padding.
    grid->padding = {26, 26, 0, 0};  // five columns (948) in the middle of the page's backing
    eggs.EggContent = list->transform();
    // The note shown for an empty list is laid out like the list, so it stays over it in both
    // window shapes.
    wide->AddLike(ui::EmptyListNote::Over(w, list, kNoEggs)->note.get(), list);

    // Buying eggs for crystals: one, or ten.
    for (int id = 1; id <= 2; ++id) {
        eng::Button* b = Btn(w, "BuyEgg(" + std::to_string(id) + ")", page, id == 1 ? "+1" : "+10",
                             {0.5f, 0.08f}, {id == 1 ? -220.0f : 220.0f, 0}, {380, 110}, kAccentDark,
                             [self, id] { if (self) self->BuyEgg(id); });
        LabelOf(b)->fontSize = 48;
        wide->Add(b->gameObject(), ui::WideLayout::InRightHalf({id == 1 ? -210.0f : 210.0f, -210}, 0.75f));
    }

    // The seat menu.
    eng::GameObject* menu = Fill(w, "EggSeatMenu", page, {0, 0, 0, 0.6f});
    // As in the squad's take menu, the layer for the taken egg is made first, so the seat buttons
    // lie over it.
    eggs.TakeTransform = Fill(w, "TakeTransform", menu)->transform();
    eggs.Middle = Panel(w, "Middle", menu, {0.5f, 0.4f}, {0.5f, 0.4f}, {0, 0}, {10, 10})->transform();
    wide->Add(eggs.Middle->gameObject(), ui::WideLayout::InRightHalf({0, -30}));
    for (int i = 0; i < EggInventory::kSeats; ++i) {
        const float x = -330.0f + 330.0f * static_cast<float>(i);
        // Same anchor, offset and size as the seat beneath, so the half-clear button covers it
        // exactly. The caption is i + 1 while SwapingCard gets i.
        eng::Button* b = Btn(w, "SwapingCard(" + std::to_string(i) + ")", menu, std::to_string(i + 1), {0.5f, 0.72f}, {x, 0},
                             {300, 380}, {0.93f, 0.47f, 0.16f, 0.45f}, [self, i] { if (self) self->SwapingCard(i); });
        LabelOf(b)->fontSize = 90;
        eggs.SeatButtons.emplace_back(b->gameObject());
        wide->Add(b->gameObject(), seatWide(i));  // over its seat
    }
    eng::Button* off = Btn(w, "OffTakeCard", menu, "X", {0.5f, 0.12f}, {0, 0}, {160, 110}, kAccentDark,
                           [self] { if (self) self->OffTakeCard(); });
    wide->Add(off->gameObject(), ui::WideLayout::InRightHalf({0, -205}, 0.8f));
    menu->SetActive(false);
    // CollectionKeys checks whether this object is active before it sends number keys or Escape to
    // the incubator.
    eggs.ItemCardMenu = menu;

    // The hatch reveal: the egg bursts in light and the dragon's card flips
    // in (HatchReveal), its name under it; the sequence's counter and its skip.
    eng::GameObject* reveal = ModalWindow(w, "IEOpenEggObj", canvas, {960, 1200});
    eggs.RevealBackground = Picture(w, "OpenGradient", reveal, {0.5f, 0.5f}, {0, 0}, {960, 1200}, {1, 1, 1, 0.3f});
    eggs.RevealBackground->raycastTarget = false;
    auto* fx = reveal->AddComponent<HatchReveal>();
    // Puts a picture at the one centre that the stages of the reveal share and makes it ignore
    // touches. The order of the calls below is the stacking order: rays, flash, egg, card back,
    // card face.
    auto picture = [&](const char* name, eng::GameObject* parent, Vec2 size, const char* sprite, Color color) {
        eng::Image* i = Picture(w, name, parent, {0.5f, 0.58f}, {0, 0}, size, color);
        i->sprite = sprite;
        i->raycastTarget = false;
        return i;
    };
    fx->rays2 = picture("Burst2", reveal, {900, 900}, "hatch_burst2", fx->raysColor);
    fx->rays = picture("Burst", reveal, {900, 900}, "hatch_burst", fx->raysColor);
    // The alpha is zero, so the flash is present but invisible until the sequence raises it.
    fx->flash = picture("Flash", reveal, {640, 640}, "hatch_glow", {1.0f, 0.97f, 0.85f, 0.0f});
    fx->egg = picture("RevealEgg", reveal, {220, 290}, "", Color::white);
    fx->back = picture("RevealCardBack", reveal, {360, 480}, "card_back", Color::white);
    eng::Image* cardFace = picture("RevealCard", reveal, {360, 480}, "card_background", Color::white);
    fx->face = cardFace;
    // The face picture and the card are one object seen in two ways. The glow and the dragon are
    // its children, so they turn and hide with it; the card back is a separate sibling.
    fx->card = cardFace->gameObject();
    eng::Image* cardGlow = Picture(w, "Tint", cardFace->gameObject(), {0.5f, 0.55f}, {0, 0}, {340, 320}, {1, 1, 1, 0.55f});
    cardGlow->sprite = "hatch_glow";
    cardGlow->raycastTarget = false;
    eggs.RevealDragon = Picture(w, "RevealDragon", cardFace->gameObject(), {0.5f, 0.55f}, {0, 0}, {340, 340}, Color::white);
    eggs.RevealDragon->raycastTarget = false;
    eggs.RevealDragon->preserveAspect = true;
    eggs.RevealName = Label(w, "RevealName", reveal, "", {0.5f, 0.25f}, {0, 0}, {900, 110}, 80, kGold);
    // The inventory and the sequence share this label: it lies outside the card, so it does not
    // turn when the card does.
    fx->name = eggs.RevealName;
    eggs.onRevealShown = [moment = eng::Ref<HatchReveal>(fx)](const DataPlayer::Egg& egg, const CardData& card) {
        if (!moment) return;
        const auto& kinds = EggInventory::EggsStructPrefab;
        // The id is used as an index only after this range check. With five kinds, ids 0 to 4 have
        // a picture; any other passes an empty name, and the sequence still plays.
        const bool known = egg.UNIVERSAL_ID >= 0 && egg.UNIVERSAL_ID < static_cast<int>(kinds.size());
        moment->Play(known ? kinds[static_cast<std::size_t>(egg.UNIVERSAL_ID)].icon : std::string(), card.BakcroundColor);
    };
    eng::GameObject* counter = Panel(w, "Nubersl", reveal, {0.85f, 0.92f}, {0.85f, 0.92f}, {0, 0}, {160, 100}, kAccentDark);
    eggs.couner = Label(w, "couner", counter, "", {0.5f, 0.5f}, {0, 0}, {160, 100}, 56);
    // A child of the counter, so it appears and disappears with it. The anchor of -0.7 on a height
    // of 100 puts it 70 below the counter's lower edge.
    Btn(w, "StopSee", counter, ">>", {0.5f, -0.7f}, {0, 0}, {160, 90}, kAccent, [self] { if (self) self->StopSee(); });
    counter->SetActive(false);
    eggs.Nubersl = counter;
    Bind(LabelOf(Btn(w, "OffBeat", reveal, "", {0.5f, 0.09f}, {0, 0}, {420, 130}, kAccent, [self] { if (self) self->OffBeat(); })),
         kTake);
    eggs.IEOpenEggObj = reveal;
    // Both callbacks call OffBeat, the same as the button, since a hatched dragon can only be
    // acknowledged.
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
    // The burst of the reveal: a sparkle of coins over the egg's jingle.
    fx->onBurst = [g] { if (g && g->musicController) g->musicController->PlaySFX2(0, 0.5f); };
    eggs.onClick = [g] {
        if (g && g->musicController && g->musicController->ClickUI) g->musicController->ClickUI->Play();
    };
    eggs.runInProgress = [g] { return g && g->spawnobjects; };
    // The seat's number is dropped: SwappTT is called in the same way whichever seat was chosen.
    eggs.onSeatChosen = [g](int) { if (g) g->SwappTT(); };
    // The callback is copied into a small wrapper, so it stays valid however long the purchase
    // takes. Without a director the purchase is not started and the callback is not called.
    eggs.BuyItem = [g](const std::string& t, const std::string& q, int price, int count, std::function<void(int, SafeInt)> cb, int id) {
        if (g) g->BuyItem(t, q, price, count, [cb](int i, SafeInt c) { cb(i, c); }, id);
    };
    // These are copies of the functions assigned above, so the order matters, and assigning a new
    // function to the eggs later would not reach the squad.
    p.inventory->BuyItem = eggs.BuyItem;
    p.inventory->onClick = eggs.onClick;
    // Refreshes the director's display, then plays clip 3 at full volume with a hold of 4, then
    // adds one to mission parameter 14. The mission step is counted even when there is no music
    // controller.
    p.inventory->onUpgraded = [g] {
        if (!g) return;
        g->UpdateGUI();
        if (g->musicController) g->musicController->ChangeMusic_WithHide(3, 1.0f, 4.0f);
        MissonGUI::ParametrChange(14, 1);
    };
    // Ends the music that onUpgraded started, once the player closes the popup.
    p.inventory->onUpgradeClosed = eggs.HideMusicOutput;
    // The id counts places from one, as BuySlot does. Only 2 and 3 matter, and the flags are set
    // here but not cleared.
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
    // The name and text row of a step's button, and the director's method it calls. A null method
    // marks a step without a button of its own.
    struct Step { const char* name; int row; void (GameMeneger::*op)(); };
    const Step steps[] = {
        {"SelectEgg", kIncubator, &GameMeneger::SelectEgg},     {"TakeSelectEgg", kTake, &GameMeneger::TakeSelectEgg},
        {"", 0, nullptr},                                         {"StudyOpen", kOpen, &GameMeneger::StudyOpen},
        {"StidyTakeDragon", kSquad, &GameMeneger::StidyTakeDragon}, {"StidyTakeDragon2", kToSquad, &GameMeneger::StidyTakeDragon2},
        {"StidyTakeDragon3", kYourSquad, &GameMeneger::StidyTakeDragon3}, {"StudyEnd", kPlay, &GameMeneger::StudyEnd},
    };
    for (const Step& s : steps) {
        if (!s.op) {
            // The empty entry keeps the numbering: without it StudyOpen would slide from index 3
            // to 2. Code that shows a step has to test the entry first.
            gm.StudySteps.emplace_back();  // the seat choice is the incubator's own button
            continue;
        }
        // Copied out of the table because the table is local and is gone by the time the button is
        // pressed.
        auto op = s.op;
        eng::Button* b = Btn(w, s.name, study, "", {0.5f, 0.09f}, {0, 0}, {640, 150}, kAccent, [g, op] {
            if (g) ((*g).*op)();
        });
        RowLabel(LabelOf(b), s.row)->fontSize = 52;
        // RowLabel puts the words in at once, and Bind then ties the label to its row for later
        // changes of language.
        Bind(LabelOf(b), s.row);
        // The buttons share one spot at the bottom of the overlay, so they start hidden and the
        // director shows the one that is due.
        b->gameObject()->SetActive(false);
        gm.StudySteps.emplace_back(b->gameObject());
    }
}

} // namespace

// Entry point for the collection. The art is prepared first because the widgets name their sprites
// by string, and both page builders register their popups in the same window stack.
void BuildCollection(eng::World& w, SceneParts& p, eng::GameObject* canvas) {
    content::EnsureCollectionArt();
    // A stack already on the canvas is reused, so that windows registered by others and these
    // popups are ordered together and CollectionKeys sees a modal one of either kind.
    eng::WindowStack* stack = canvas->GetComponent<eng::WindowStack>();
    if (!stack) stack = canvas->AddComponent<eng::WindowStack>();
    BuildSquad(w, p, canvas, stack);
    BuildIncubator(w, p, canvas, stack);
    BuildStudySteps(w, p);
    auto* keys = canvas->AddComponent<CollectionKeys>();
    // The two handles are all the key handler needs; it finds the window stack through the world
    // each frame.
    keys->squad = p.inventory;
    keys->eggs = p.eggs;
}

} // namespace dl
