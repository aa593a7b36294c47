#include "game/scenes/LobbyNav.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/WindowStack.h"
#include "game/director/GameMeneger.h"
#include "game/record/DataPlayer.h"
#include "game/screens/BottomMenu.h"
#include "game/screens/DragElement.h"
#include "game/screens/UiKit.h"
#include "game/screens/WideLayout.h"
#include "game/ui/PanelMeneger.h"

namespace dl {

namespace {

using eng::Color;
using namespace dl::ui;

// UI text rows of the bar and the map.
enum Row : int { kShop = 18, kSquad = 19, kIncubator = 21, kRating = 22, kMap = 100, kHome = 300, kYouAreHere = 301 };

// A drag past a quarter of a page turns it.
constexpr float kPageBorder = 0.25f;

// "You are here" shows on the page of the location the player is in and on
// no other: a locked page hides its travel button too, and the mark would
// show through its shade.
class HereMark : public eng::Component {
public:
    int location = 0;
    eng::Ref<eng::Text> text;
    void Update() override {
        const DataPlayer* rec = DataPlayer::dataPlayer.get();
        if (text) text->enabled = rec && rec->locaction == location;
    }
};

eng::GameObject* Child(eng::GameObject* parent, const char* path) {
    eng::Transform* t = parent ? parent->transform()->Find(path) : nullptr;
    return t ? t->gameObject() : nullptr;
}

// Every drag that starts inside the page (on its buttons, labels or empty
// space) follows the same rules: the page takes touches with a clear image.
void DraggablePage(eng::GameObject* page) {
    if (!page) return;
    if (!page->GetComponent<eng::Image>()) page->AddComponent<eng::Image>()->color = Color::clear;
    page->AddComponent<DragElement>()->pageBorder = kPageBorder;
}

// A drag that starts on the button moves the pages and never presses it.
void DraggableButton(eng::GameObject* object) {
    auto* button = object ? object->GetComponent<eng::Button>() : nullptr;
    if (!button) return;
    auto* d = object->AddComponent<DragElement>();
    d->pageBorder = kPageBorder;
    d->UseButton = true;
    d->ButtonSome = button;
}

// Rows of a vertical list: sideways drags turn the pages, up and down scroll the list.
void DraggableList(eng::ScrollRect* list) {
    eng::RectTransform* content = list ? list->content.get() : nullptr;
    if (!content) return;
    list->horizontal = false;
    auto* d = content->gameObject()->AddComponent<DragElement>();
    d->pageBorder = kPageBorder;
    d->UseScrollRect = true;
    d->scrollRect = list;
}

} // namespace

eng::GameObject* BuildBottomMenu(eng::World& w, GameMeneger&, eng::GameObject* menu, eng::PageView* pager) {
    eng::GameObject* tabs = Panel(w, "rwww", menu, {0, 0}, {1, 0}, {0, 80}, {0, 160}, kPanelColor);
    auto* row = tabs->AddComponent<eng::HorizontalLayoutGroup>();
    row->spacing = 6;
    row->childAlignment = eng::TextAnchor::MiddleCenter;
    auto* bar = tabs->AddComponent<BottomMenu>();
    bar->snapScroll = pager;
    bar->Norm = kAccentDark;
    bar->Tap = kAccent;
    bar->MinSize = 200;
    bar->MaxSize = 250;
    bar->speed = 600;
    const char* names[5] = {"GoToShop", "GoToSquad", "GoToPlay", "GoToIncubator", "GoToRating"};
    const int rows[5] = {kShop, kSquad, kHome, kIncubator, kRating};
    for (int i = 0; i < 5; ++i) {
        eng::Button* tab = Btn(w, names[i], tabs, "", {0.5f, 0.5f}, {0, 0}, {bar->MinSize, 130}, kAccentDark,
                               [b = eng::Ref<BottomMenu>(bar), i] {
                                   if (b) b->ActiveButton(i + 1);
                               });
        eng::Text* label = LabelOf(tab);
        Bind(label, rows[i]);
        label->fontSize = 33;  // "Инкубатор" fits a narrow tab on one line
        auto* animator = tab->gameObject()->AddComponent<eng::Animator>();
        animator->AddParameter("Active", eng::AnimatorParameterType::Bool);
        animator->unscaledTime = true;
        auto* look = tab->gameObject()->AddComponent<BottomTabLook>();
        look->animator = animator;
        look->label = label;
        bar->Buttons.push_back(tab);
        bar->AnimatorButtons.push_back(animator);
        bar->buttonGraph.push_back(tab->gameObject()->GetComponent<eng::Image>());
    }
    return tabs;
}

void BuildLobbyNav(eng::World& w, SceneParts& p) {
    GameMeneger& gm = *p.gm;
    eng::PageView* pages = gm.sp.get();
    eng::GameObject* panel = gm.LoactionPan.get();
    if (!pages || !pages->content || !p.canvas) return;

    // ---- the lobby pages ----
    eng::GameObject* content = pages->content->gameObject();
    for (std::size_t i = 0; i < content->transform()->childCount(); ++i)
        DraggablePage(content->transform()->GetChild(i)->gameObject());
    eng::GameObject* playPage = Child(content, "PagePlay");
    DraggableButton(Child(playPage, "StartGame"));
    DraggableList(gm.scrollRectShop.get());
    DraggableList(gm.scrollRectLeader.get());
    if (!panel) return;

    // ---- the location map: a window of its own over the whole lobby ----
    eng::GameObject* menu = gm.menuGroup ? gm.menuGroup->gameObject() : nullptr;
    panel->transform()->SetParent(p.canvas->transform(), false);
    if (menu) panel->transform()->SetSiblingIndex(menu->transform()->GetSiblingIndex() + 1);
    auto* stack = p.canvas->GetComponent<eng::WindowStack>();
    if (stack)
        stack->Register(panel, {"LoactionPan", true, {}, [o = eng::Ref<eng::GameObject>(panel)] {
                                    if (o) o->SetActive(false);
                                }, "HideLocationMap"});

    // Beside Play, never above or over it, at any window shape.
    eng::Button* open = Btn(w, "ShowLocationMap", playPage ? playPage : menu, "", {0.5f, 0.18f}, {410, 0}, {220, 190},
                            kAccentDark, [o = eng::Ref<eng::GameObject>(panel), s = eng::Ref<eng::WindowStack>(stack)] {
                                if (s && o) s->Open(o.get());
                                else if (o) o->SetActive(true);
                            });
    Bind(LabelOf(open), kMap);
    LabelOf(open)->fontSize = 44;
    DraggableButton(open->gameObject());

    if (auto* fon = panel->GetComponent<eng::Image>()) fon->color.a = 1.0f;
    // The close button inside the top corner at any window shape.
    if (eng::GameObject* close = Child(panel, "HideLocationMap")) {
        auto* r = static_cast<eng::RectTransform*>(close->transform());
        r->anchorMin = r->anchorMax = {1, 1};
        r->anchoredPosition = {-90, -90};
    }

    // Its pages: dragged like the lobby's, stepped by the arrows.
    eng::GameObject* map = Child(panel, "LocationMap");
    auto* mapPager = map ? map->GetComponent<eng::PageView>() : nullptr;
    PanelMeneger* panels = gm.panelMeneger.get();
    if (!mapPager || !mapPager->content) return;
    eng::GameObject* mapContent = mapPager->content->gameObject();
    for (std::size_t i = 0; i < mapContent->transform()->childCount(); ++i) {
        eng::GameObject* page = mapContent->transform()->GetChild(i)->gameObject();
        DraggablePage(page);
        eng::GameObject* travel = Child(page, ("LoadLocation" + std::to_string(i)).c_str());
        DraggableButton(travel);
        // Under the travel button, so it shows where the button is hidden:
        // on the page of the location the player is in.
        if (travel) {
            const auto* at = static_cast<const eng::RectTransform*>(travel->transform());
            eng::Text* here = Label(w, "HereText", page, "", at->anchorMin, at->anchoredPosition, at->sizeDelta, 52, kGold);
            Bind(here, kYouAreHere);
            here->raycastTarget = false;
            here->transform()->SetSiblingIndex(travel->transform()->GetSiblingIndex());
            ui::WideLayout::On(page)->AddLike(here->gameObject(), travel);
            auto* mark = page->AddComponent<HereMark>();
            mark->location = static_cast<int>(i);
            mark->text = here;
            mark->Update();
        }
    }
    const eng::Ref<eng::PageView> pager(mapPager);
    eng::Button* back = Btn(w, "Prewios", panel, "◀", {0, 0.5f}, {90, 0}, {140, 220}, kAccentDark, [pager] {
        if (pager) pager->PreviousPage();
    });
    eng::Button* next = Btn(w, "Next", panel, "▶", {1, 0.5f}, {-90, 0}, {140, 220}, kAccentDark, [pager] {
        if (pager) pager->NextPage();
    });
    for (eng::Button* arrow : {back, next}) LabelOf(arrow)->fontSize = 64;
    if (panels) {
        panels->mapScroll = mapPager;
        panels->Prewios = back->gameObject();
        panels->Next = next->gameObject();
        panels->Fon = panel->GetComponent<eng::Image>();
        // Opaque: nothing of the lobby shows through the window.
        panels->Gradients = {{0.36f, 0.22f, 0.12f, 1}, {0.12f, 0.28f, 0.42f, 1}, {0.4f, 0.1f, 0.06f, 1}};
        panels->WatchMap();
    }
}

nlohmann::json LobbyNavJson() {
    const GameMeneger* gm = GameMeneger::gm;
    const eng::PageView* pages = gm ? gm->sp.get() : nullptr;
    if (!pages) return nlohmann::json::object();
    const BottomMenu* bar = gm->rwww ? gm->rwww->GetComponent<BottomMenu>() : nullptr;
    const PanelMeneger* panels = gm->panelMeneger.get();
    const eng::PageView* map = panels ? panels->mapScroll.get() : nullptr;
    return {{"page", pages->currentPage()},
            {"pages", pages->pageCount()},
            {"settled", pages->isSettled()},
            {"button", bar ? bar->ButtonActive : -1},
            {"mapOpen", gm->LoactionPan && gm->LoactionPan->activeInHierarchy()},
            {"mapPage", map ? map->currentPage() : -1},
            {"mapPages", map ? map->pageCount() : 0},
            {"shopScroll", gm->scrollRectShop ? gm->scrollRectShop->verticalNormalizedPosition() : 1.0f},
            {"ratingScroll", gm->scrollRectLeader ? gm->scrollRectLeader->verticalNormalizedPosition() : 1.0f}};
}

} // namespace dl
