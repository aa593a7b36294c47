// The pager's drag rules on a small fixture: three pages on a 1080 × 1920
// canvas, a button and a list on the middle one, each with its DragElement,
// and the bottom bar that follows the pages.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/PageView.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UIFactory.h"
#include "game/screens/BottomMenu.h"
#include "game/screens/DragElement.h"
#include "game/screens/UiKit.h"

namespace {

using eng::Vec2;
using namespace dl::ui;

// Sends pointer events through the EventSystem to a hand-built pager and checks where the pages,
// the list and the click count end up. Pages holds the pager, and Bar adds the tab bar that is
// tied to it. Input and time alternate: each move gets its own frame, and a further second lets
// the pages settle before anything is checked. The drag cases share one world, so each begins by
// putting the pager, the list and the click count back.
eng::RectTransform* RT(eng::GameObject* o) { return static_cast<eng::RectTransform*>(o->transform()); }

// Built in the constructor, not in SetUp, so that Bar's constructor already finds a finished
// pager.
struct Pages : ::testing::Test {
    // Must stay the first member: canvas and events are created in it by their own initialisers,
    // which run in declaration order.
    eng::World world;
    eng::GameObject* canvas = eng::CreateCanvas(world, "Canvas");
    eng::EventSystem* events = world.CreateObject("EventSystem")->AddComponent<eng::EventSystem>();
    eng::PageView* pager = nullptr;
    eng::ScrollRect* list = nullptr;
    int clicks = 0;

    Pages() {
        canvas->GetComponent<eng::Canvas>()->SetScreenSize({1080, 1920});
        eng::GameObject* view = Fill(world, "Pager", canvas, eng::Color::clear);
        view->AddComponent<eng::Image>()->color = eng::Color::clear;
        eng::GameObject* content = Fill(world, "Content", view);
        pager = view->AddComponent<eng::PageView>();
        pager->content = RT(content);
        // The order here is the page order: Left is 0, Middle 1, Right 2.
        for (const char* name : {"Left", "Middle", "Right"}) {
            eng::GameObject* page = eng::CreateUIObject(world, name, content, {1080, 1920});
            page->AddComponent<eng::Image>()->color = eng::Color::clear;
            // A quarter of the 1080 page: a drag has to pass 270 to turn it.
            page->AddComponent<dl::DragElement>()->pageBorder = 0.25f;
        }
        eng::GameObject* middle = content->transform()->GetChild(1)->gameObject();
        eng::Button* button = Btn(world, "Go", middle, "", {0.5f, 0.2f}, {0, 0}, {400, 200}, eng::Color::white,
                                  [this] { ++clicks; });
        // A drag that begins on the button goes through this element, which has to turn pages
        // without letting the release count as a click.
        auto* onButton = button->gameObject()->AddComponent<dl::DragElement>();
        onButton->pageBorder = 0.25f;
        onButton->UseButton = true;
        onButton->ButtonSome = button;

        // A list of tall rows in the upper half of the page.
        eng::GameObject* viewport = Panel(world, "List", middle, {0.5f, 0.7f}, {0.5f, 0.7f}, {0, 0}, {800, 600});
        viewport->AddComponent<eng::Image>()->color = eng::Color::clear;
        // Hangs from the viewport's top edge, 2000 tall in a 600 window, which leaves 1400 to
        // scroll.
        eng::GameObject* rows = Panel(world, "Rows", viewport, {0, 1}, {1, 1}, {0, -1000}, {0, 2000});
        Panel(world, "Row", rows, {0, 1}, {1, 1}, {0, -100}, {0, 200}, eng::Color::white);
        list = viewport->AddComponent<eng::ScrollRect>();
        list->content = RT(rows);
        list->horizontal = false;
        // Without inertia the list stops on release, so its position depends on the drag alone.
        list->inertia = false;
        // Sits on the rows so that it can choose by direction: vertical drags go to the list,
        // sideways ones to the pager.
        auto* onList = rows->AddComponent<dl::DragElement>();
        onList->pageBorder = 0.25f;
        onList->UseScrollRect = true;
        onList->scrollRect = list;

        world.Advance(0.1);
        // Starts on the middle page, which has a neighbour on both sides.
        pager->JumpToPage(1);
        world.Advance(0.1);
    }

    // Follows the object's current place, so it is only right for the page showing at the time of
    // the call.
    Vec2 Centre(const char* name) { return RT(world.Find(name))->worldRect().center(); }
    float PagesX() { return pager->content->anchoredPosition.x; }

    // Press at `from`, the moves one a frame, release; then let it settle.
    void Drag(Vec2 from, const std::vector<std::pair<Vec2, int>>& moves) {
        events->PointerDown(from);
        Vec2 at = from;
        for (const auto& [step, count] : moves)
            for (int i = 0; i < count; ++i) {
                // The frame comes before each move, so no two moves fall into the same frame.
                world.Advance(1.0 / 60.0);
                at += step;
                events->PointerMove(at);
            }
        events->PointerUp(at);
        world.Advance(1.0);
    }
};

TEST_F(Pages, DragRules) {
    // Each step is about 8 units, so a count of 38 travels 304. The aslant steps lean clearly to
    // one axis but are never purely along it.
    const Vec2 left{-8, 0}, right{8, 0}, up{0, 8}, upAslant{2, 8}, leftAslant{-8, 1};
    struct Case {
        const char* name;
        const char* from;
        std::vector<std::pair<Vec2, int>> moves;
        int page, clicks;
        bool listScrolled;
        bool next = true;  // the middle page's NextPanel
    };
    // The counts are chosen around two limits, the 270 border and the 540 half page. 25 moves make
    // 200 and fall back; 38 make 304 and turn the page. Without NextPanel 45 make 360, past the
    // border but nearer to the old page, while 85 make 680 and reach the next. The direction is
    // fixed early in a drag: 40 units upwards at the start hold the page against 360 sideways.
    const std::vector<Case> cases = {
        {"a move under the threshold is still a tap", "Go", {{left, 2}}, 1, 1, false},
        {"past a quarter page on the button: the next page, no press", "Go", {{left, 38}}, 2, 0, false},
        {"short of the border: back to this page", "Go", {{left, 25}}, 1, 0, false},
        {"rightwards past the border: the previous page", "Middle", {{right, 38}}, 0, 0, false},
        {"without NextPanel, past the border: the nearest page", "Middle", {{left, 45}}, 1, 0, false, false},
        {"without NextPanel, past half a page: the nearest is the next", "Middle", {{left, 85}}, 2, 0, false, false},
        {"up on a list row scrolls the list; the pages stay", "Row", {{up, 40}}, 1, 0, true},
        {"sideways on a list row turns the pages", "Row", {{left, 38}}, 2, 0, false},
        {"a sideways drag that wobbles up keeps the pages", "Row", {{left, 20}, {up, 2}, {left, 20}}, 2, 0, false},
        {"once vertical, sideways moves don't turn the page", "Middle", {{upAslant, 5}, {leftAslant, 45}}, 1, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pager->JumpToPage(1);
        list->SetVerticalNormalizedPosition(1.0f);
        clicks = 0;
        // Set only on the page's own element, so it matters for drags from "Middle"; the button
        // and the list carry elements of their own.
        world.Find("Middle")->GetComponent<dl::DragElement>()->NextPanel = c.next;
        // Taken after the jump, since the last case may have left another page showing. The centre
        // of "Middle" falls in the gap between the button and the list, so such a drag reaches the
        // page itself.
        const Vec2 from = Centre(c.from);
        Drag(from, c.moves);
        EXPECT_EQ(pager->currentPage(), c.page);
        // Exact equality on purpose: the pager must finish on the page's position, not merely near
        // it.
        EXPECT_EQ(PagesX(), pager->PagePosition(c.page)) << "settled on it";
        EXPECT_EQ(clicks, c.clicks);
        // The top is 1. A 320 drag over a 1400 range lowers it to roughly 0.77, so 0.99 leaves
        // slack for rounding only.
        EXPECT_EQ(list->verticalNormalizedPosition() < 0.99f, c.listScrolled);
        EXPECT_TRUE(world.Find("Go")->GetComponent<eng::Button>()->interactable) << "the button works again";
    }
}

TEST_F(Pages, BlockedElementIgnoresTheDrag) {
    world.Find("Middle")->GetComponent<dl::DragElement>()->Block = true;
    // 480 units, far past the border, so only Block can be what holds the page.
    Drag(Centre("Middle"), {{{-8, 0}, 60}});
    EXPECT_EQ(pager->currentPage(), 1);
    EXPECT_EQ(PagesX(), pager->PagePosition(1));
}

// Adds the bar once the pager already stands on page 1, so the bar has to pick that page up rather
// than start from its first button.
struct Bar : Pages {
    dl::BottomMenu* bar = nullptr;
    const eng::Color norm{0.2f, 0.2f, 0.6f, 1}, tap{1, 0.5f, 0.1f, 1};

    Bar() {
        eng::GameObject* tabs = Panel(world, "Bar", canvas, {0, 0}, {1, 0}, {0, 80}, {0, 160});
        bar = tabs->AddComponent<dl::BottomMenu>();
        bar->snapScroll = pager;
        bar->Norm = norm;
        bar->Tap = tap;
        bar->MinSize = 200;
        bar->MaxSize = 300;
        // Width units per second: the 100 between MinSize and MaxSize takes 0.2 seconds.
        bar->speed = 500;
        for (int i = 0; i < 3; ++i) {
            // ActiveButton counts from 1 while pages and ButtonActive count from 0, hence i + 1:
            // "Tab2" passes 3 and opens page 2.
            eng::Button* b = Btn(world, "Tab" + std::to_string(i), tabs, "", {0.3f * float(i + 1), 0.5f}, {0, 0},
                                 {200, 130}, norm, [this, i] { bar->ActiveButton(i + 1); });
            // Three parallel lists: one index must mean the same tab in each of them.
            bar->Buttons.push_back(b);
            bar->AnimatorButtons.push_back(b->gameObject()->AddComponent<eng::Animator>());
            bar->buttonGraph.push_back(b->gameObject()->GetComponent<eng::Image>());
        }
        // Long enough for the widths to reach their final sizes before a test reads them.
        world.Advance(1.0);
    }
    std::vector<bool> Active() {
        std::vector<bool> out;
        for (auto& a : bar->AnimatorButtons) out.push_back(a->GetBool(dl::BottomMenu::kActive));
        return out;
    }
    std::vector<float> Widths() {
        std::vector<float> out;
        for (auto& b : bar->Buttons) out.push_back(RT(b->gameObject())->sizeDelta.x);
        return out;
    }
};

TEST_F(Bar, ButtonAndPageGoTogether) {
    EXPECT_EQ(bar->ButtonActive, 1) << "the bar starts on the pager's page";
    EXPECT_EQ(Active(), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(Widths(), (std::vector<float>{200, 300, 200}));

    std::string why;
    ASSERT_TRUE(events->TapByName("Tab2", &why)) << why;
    // The page, the flags and the colours change within the tap itself; only the widths need
    // frames.
    EXPECT_EQ(pager->currentPage(), 2);
    EXPECT_EQ(Active(), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(bar->buttonGraph[2]->color, tap);
    EXPECT_EQ(bar->buttonGraph[1]->color, norm);
    // Half of the 0.2 seconds a resize takes, so both widths should be caught on the way, near
    // 250.
    world.Advance(0.1);
    const std::vector<float> midway = Widths();
    EXPECT_GT(midway[1], 200.0f) << "the widths move at the bar's speed";
    EXPECT_LT(midway[2], 300.0f);
    world.Advance(1.0);
    EXPECT_EQ(Widths(), (std::vector<float>{200, 200, 300}));
    EXPECT_FALSE(bar->Resize);

    // A page change by a drag makes its button current.
    Drag(Centre("Right"), {{{8, 0}, 38}});
    // The drag went 304 to the right from page 2, so the bar is now led by the pager instead of
    // leading it.
    EXPECT_EQ(pager->currentPage(), 1);
    EXPECT_EQ(bar->ButtonActive, 1);
    EXPECT_EQ(Active(), (std::vector<bool>{false, true, false}));

    // The current button again: the resize restarts, nothing visible changes.
    world.Advance(1.0);
    ASSERT_TRUE(events->TapByName("Tab1", &why)) << why;
    // Resize goes up even though every width already fits; the check below makes sure that this
    // pass doesn't move them.
    EXPECT_TRUE(bar->Resize);
    world.Advance(0.1);
    EXPECT_EQ(Widths(), (std::vector<float>{200, 300, 200}));
    EXPECT_EQ(pager->currentPage(), 1);
}

} // namespace
