// The missions window, its tabs, the row template and the manager's wiring.
#include "game/scenes/MissonsPage.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/WindowStack.h"
#include "game/director/GameMeneger.h"
#include "game/localization/LangManager.h"
#include "game/missions/MissonGUI.h"
#include "game/missions/MissonManager.h"
#include "game/persistence/SaveLib.h"
#include "game/screens/HeaderScreen.h"
#include "game/screens/Icons.h"
#include "game/screens/Screens.h"
#include "game/screens/UiKit.h"

namespace dl {

namespace {

using eng::Color;
using namespace dl::ui;

enum Row : int { kTake = 87, kMissons = 102, kTasksDaily = 122, kAchievements = 123 };

constexpr float kRowHeight = 190.0f;

eng::Template RowTemplate() {
    return eng::Template(
        [](eng::World& w) {
            eng::GameObject* root = eng::CreateUIObject(w, "MissonGUI", nullptr, {960, kRowHeight});
            // The height is given both as the object's size and as its preferred height, so the
            // row measures 190 whichever of the two the column reads.
            root->AddComponent<eng::LayoutElement>()->preferredHeight = kRowHeight;
            auto* row = root->AddComponent<MissonGUI>();
            eng::Image* tab = root->AddComponent<eng::Image>();
            // The row component has to exist by now, since its Normal colour is the tab's first
            // colour.
            tab->color = row->Normal;
            row->Tab = tab;
            row->Icon = Picture(w, "Icon", root, {0, 0.5f}, {80, 0}, {110, 110}, Color::white);
            eng::Text* name = Label(w, "NameMisson", root, "", {0, 0.5f}, {420, 30}, {560, 110}, 34);
            name->alignment = eng::TextAnchor::MiddleLeft;
            row->NameMisson = name;
            row->SliderProgress = Bar(w, "SliderProgress", root, {0, 0.5f}, {420, -52}, {560, 30},
                                      {0.5f, 0.85f, 0.3f, 1}, 1);
            // Same anchor, offset and width as the bar, and made after it, so the count is drawn
            // over the bar.
            row->CurrentCount = Label(w, "CurrentCount", root, "", {0, 0.5f}, {420, -52}, {560, 36}, 28);
            eng::GameObject* res = Panel(w, "Resorse", root, {1, 0.5f}, {1, 0.5f}, {-130, 40}, {220, 70});
            row->IconRewardItem = Picture(w, "IconRewardItem", res, {0, 0.5f}, {35, 0}, {56, 56}, Color::white);
            row->RewardCount = Label(w, "RewardCount", res, "", {0.5f, 0.5f}, {30, 0}, {150, 60}, 36, kGold);
            row->Resorse = res;
            // The click keeps a Ref and tests it, so a tap that comes after the row is gone does
            // nothing.
            eng::Button* claim = Btn(w, "Claim", root, "", {1, 0.5f}, {-130, -45}, {220, 80}, kAccent,
                                     [r = eng::Ref<MissonGUI>(row)] {
                                         if (r) r->Claim();
                                     });
            LabelOf(claim)->fontSize = 34;
            // Copied from the table when the row is made, unlike the window's labels, which are
            // bound. A row that already exists keeps this text until something sets it again.
            LabelOf(claim)->text = LangManager::localizator.UI[kTake];
            row->ClaimButton = claim->gameObject();
            return root;
        },
        "MissonGUI");
}

// A scrolled column of rows inside the window.
eng::GameObject* RowList(eng::World& w, const char* name, eng::GameObject* window) {
    // Stretched over the window with a margin: in the 1020 by 1560 window the viewport is 960
    // wide, the width of a row, and 960 high. Centred 150 below the middle, it starts 450 under
    // the top edge, below the tabs and the hint, and ends 150 above the bottom.
    eng::GameObject* viewport = Panel(w, name, window, {0, 0}, {1, 1}, {0, -150}, {-60, -600});
    // Draws nothing, but gives the viewport a surface for the pointer, so a drag can also start in
    // the gaps between rows.
    viewport->AddComponent<eng::Image>()->color = Color::clear;
    viewport->AddComponent<eng::RectMask2D>();
    eng::GameObject* content = Panel(w, std::string(name) + "Content", viewport, {0, 1}, {1, 1}, {0, 0}, {0, 0});
    auto* rect = static_cast<eng::RectTransform*>(content->transform());
    // With the pivot on the top edge the content grows downwards as rows are added, and the first
    // row stays at the top.
    rect->pivot = {0.5f, 1.0f};
    auto* col = content->AddComponent<eng::VerticalLayoutGroup>();
    col->spacing = 14;
    col->childControlWidth = col->childForceExpandWidth = true;
    // The height follows the rows and the spacing: four rows need 4 * 190 + 3 * 14 = 802 and fit
    // the 960 viewport, five need 1006 and scroll.
    content->AddComponent<eng::ContentSizeFitter>()->verticalFit = eng::ContentSizeFitter::FitMode::PreferredSize;
    auto* scroll = viewport->AddComponent<eng::ScrollRect>();
    scroll->content = rect;
    scroll->horizontal = false;
    return viewport;
}

} // namespace

// Needs p.gm and p.director set, as both are used before any test. Without a manager on the
// director, or without a canvas, it returns having built nothing.
void BuildMissonsPage(eng::World& w, SceneParts& p) {
    GameMeneger& gm = *p.gm;
    MissonManager* mm = p.director->GetComponent<MissonManager>();
    if (!mm || !p.canvas) return;
    mm->Use(MissonManager::LoadTemplates());
    mm->UIPrefab = RowTemplate();
    mm->MissonText = [](int row) { return LangManager::localizator.MISSONS[row]; };
    mm->PayReward = [g = eng::Ref<GameMeneger>(&gm)](int kind, int count) {
        if (g) g->MissonReward(kind, count);
    };
    mm->ReportAchievement = &MissonManager::ReportToPlatform;
    mm->DecorateRow = [](MissonGUI& row, const MissonElementScript* t) {
        // A row without a template asks for counter icon -1 and reward icon 0, so t is not read
        // when null.
        if (row.Icon) row.Icon->sprite = CounterIcon(t ? t->parametrID : -1);
        if (row.IconRewardItem) row.IconRewardItem->sprite = RewardIcon(t ? t->rewardItemId : 0);
    };
    mm->AfterClaim = [g = eng::Ref<GameMeneger>(&gm)] {
        if (g) g->UpdateGUI();
        // Not tied to the director: the save is marked dirty after a claim even if g is gone.
        SaveLib::MarkDirty();
    };

    // May be null. Then the window is not registered, and the open button below activates it
    // directly.
    eng::WindowStack* stack = p.canvas->GetComponent<eng::WindowStack>();
    eng::GameObject* window = ModalWindow(w, "MissonsWindow", p.canvas, {1020, 1560});  // clear of the header, as the settings
    Btn(w, "CloseMissons", window, "X", {1, 1}, {-70, -70}, {110, 110}, kAccentDark,
        [o = eng::Ref<eng::GameObject>(window)] {
            if (o) o->SetActive(false);
        });
    // The two tabs, each with its marker under the label.
    for (int i = 0; i < 2; ++i) {
        // Index 0 is the missions tab and 1 the achievements, also in TabLabels and TabMarkers.
        // The click copies i, because it runs after the loop has ended.
        eng::Button* tab = Btn(w, "MissonLobbySelect(" + std::to_string(i) + ")", window, "",
                               {i == 0 ? 0.27f : 0.67f, 1}, {0, -90}, {400, 110}, kPanelColor,
                               [g = eng::Ref<GameMeneger>(&gm), i] {
                                   if (g) g->MissonLobbySelect(i);
                               });
        Bind(LabelOf(tab), i == 0 ? kMissons : kAchievements);
        LabelOf(tab)->fontSize = 46;
        mm->TabLabels[i] = LabelOf(tab);
        eng::GameObject* marker = Panel(w, "TabMarker", tab->gameObject(), {0.5f, 0}, {0.5f, 0}, {0, 0}, {360, 10},
                                        mm->Pink);
        mm->TabMarkers[i] = marker;
    }
    eng::GameObject* help = Panel(w, "HelpDragon", window, {0.5f, 1}, {0.5f, 1}, {0, -235}, {960, 130});
    EnsureIcons();
    Picture(w, "HelpDragonIcon", help, {0, 0.5f}, {60, 0}, {100, 100}, Color::white)->sprite = "ability_2";
    eng::Text* hint = Label(w, "HelpText", help, "", {0.5f, 0.5f}, {60, 0}, {820, 120}, 34, {0.85f, 0.85f, 0.95f, 1});
    Bind(hint, kTasksDaily);
    mm->HelpDragon = help;

    eng::GameObject* missions = RowList(w, "MissonsList", window);
    eng::GameObject* achievements = RowList(w, "AchivmentsList", window);
    // Both lists cover the same rectangle. The manager gets the scroll content as the parent for
    // rows and the viewport as the container, so hiding a container hides the whole list.
    mm->ParentObjects = missions->GetComponent<eng::ScrollRect>()->content->gameObject();
    mm->ParentObjectsAchivment = achievements->GetComponent<eng::ScrollRect>()->content->gameObject();
    mm->MissonsContainer = missions;
    mm->AchivmentContainer = achievements;
    if (stack)
        stack->Register(window, {"MissonsWindow", true, {}, [o = eng::Ref<eng::GameObject>(window)] {
                                     if (o) o->SetActive(false);
                                 }, "CloseMissons"});

    // The lobby's way in: a button under the header, left of the best distance.
    // (Not w.Find: while a reload builds, the old scene's objects are still in the world.)
    eng::GameObject* menu = gm.menuGroup ? gm.menuGroup->gameObject() : nullptr;
    eng::Button* open = Btn(w, "OpenMissons", menu ? menu : p.canvas, "", {0, 1}, {190, -380}, {320, 100},
                            kAccentDark, [o = eng::Ref<eng::GameObject>(window), s = eng::Ref<eng::WindowStack>(stack)] {
                                if (s && o) s->Open(o.get());
                                else if (o) o->SetActive(true);
                            });
    Bind(LabelOf(open), kMissons);
    // The header's badges sit on the way in: the number of the day's
    // missions, and a dot while an achievement waits to be claimed; the
    // day's timer shows on the page.
    if (HeaderScreen* header = gm.header.get()) {
        eng::GameObject* badge = Panel(w, "MissonBadge", open->gameObject(), {1, 1}, {1, 1}, {-10, -10}, {56, 56},
                                       {0.8f, 0.1f, 0.15f, 1});
        header->MissonBadgeText = Label(w, "MissonBadgeText", badge, "", {0.5f, 0.5f}, {0, 0}, {56, 56}, 32);
        header->MissonBadge = badge;
        header->AchivmentBadge = Panel(w, "AchivmentBadge", open->gameObject(), {0, 1}, {0, 1}, {10, -10}, {36, 36},
                                       kGold);
        // Held by the header like the badges, but placed in the window, so it is seen only while
        // the page is open.
        header->TimeMissonText = Label(w, "TimeMissonText", window, "", {0.5f, 1}, {0, -320}, {600, 50}, 32, kGold);
        for (eng::GameObject* o : {badge, header->AchivmentBadge.get()}) {
            // The badges overlap the button's corners, so without this they would catch taps meant
            // for it. Both start hidden.
            o->GetComponent<eng::Image>()->raycastTarget = false;
            o->SetActive(false);
        }
    }
}

} // namespace dl
