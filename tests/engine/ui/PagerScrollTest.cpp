/*
 * Drives paging and free scrolling with pointer events and simulated time, then reads positions,
 * page reports and velocity back. The pager tests share a fixture whose four pages each fill the
 * 1080-wide canvas, so page n rests at content x = -1080 * n. The scroll tests build their own
 * 400-high list and move its content along y. Target pages and scroll values are checked straight
 * after the call, while resting positions are checked only after the world has been advanced,
 * because the glide needs time to run.
 */
#include "UiFixture.h"

#include "engine/ui/PageView.h"
#include "engine/ui/ScrollRect.h"

using namespace eng;

namespace {

// Every listener report is kept in order in changes, so a test can check both which pages were
// reported and that nothing was reported twice.
struct PagerFixture : UiFixture {
    PageView* pager = nullptr;
    RectTransform* content = nullptr;
    std::vector<int> changes;

    PagerFixture() {
        GameObject* view = CreateImage(world, "Pager", root, {0, 0})->gameObject();
        StretchToParent(view);
        pager = view->AddComponent<PageView>();
        content = RT(CreateUIObject(world, "Pages", view));
        pager->content = content;
        for (const char* name : {"Shop", "Cards", "Main", "Map"}) CreateUIObject(world, name, content->gameObject());
        pager->onPageChanged.AddListener([this](int p) { changes.push_back(p); });
        // The pages are created without a size, so a layout pass must run before a test reads
        // their rects or the page positions.
        Canvas::ForceUpdateCanvases(&world);
    }
    // A drag that takes `seconds` between press, move and release.
    void Drag(float dx, float seconds) {
        // Time passes on both sides of the move, so the drag has a speed as well as a length: -300
        // over 2 s is 150 units per second, while -120 over 0.05 s is 2400.
        events->PointerDown({540, 960});
        world.Advance(seconds / 2);
        events->PointerMove({540 + dx, 960});
        world.Advance(seconds / 2);
        events->PointerUp({540 + dx, 960});
    }
};

} // namespace

TEST_F(PagerFixture, LaysPagesOutSideBySide) {
    EXPECT_EQ(pager->pageCount(), 4);
    EXPECT_EQ(RT(world.Find("Canvas/Pager/Pages/Main"))->worldRect(), (Rect{2160, 0, 1080, 1920}));
    EXPECT_EQ(content->rect().width, 4 * 1080.0f);
    pager->spacing = 20;
    // Each step is a page width plus the spacing: 2 * (1080 + 20) = 2200, negative because the
    // content moves left to show later pages.
    EXPECT_EQ(pager->PagePosition(2), -2200.0f);
}

TEST_F(PagerFixture, GoesToPagesGlidesAndReportsEachChangeOnce) {
    pager->GoToPage(2);
    pager->GoToPage(2);
    // The last page is 3, so 9 becomes 3. The report comes with the call itself, before the glide
    // has moved anything.
    pager->GoToPage(9);
    EXPECT_EQ(changes, (std::vector<int>{2, 3})) << "a page out of range is clamped; no repeat reports";
    EXPECT_EQ(content->anchoredPosition.x, 0.0f) << "it glides, not jumps";
    world.Advance(1.0);
    EXPECT_EQ(content->anchoredPosition.x, pager->PagePosition(3));
    EXPECT_TRUE(pager->isSettled());

    pager->JumpToPage(1);
    EXPECT_EQ(content->anchoredPosition.x, -1080.0f);
    EXPECT_EQ(changes.back(), 1);

    // With snapping off the content stays where it is put.
    pager->snapping = false;
    // Snapping has to be off before this write, or the pager would glide the content back to its
    // page during the next advance.
    content->anchoredPosition.x = -1500;
    world.Advance(1.0);
    EXPECT_EQ(content->anchoredPosition.x, -1500.0f);
    pager->SnapToNearest();  // -1500 is nearest page 1: no change to report
    EXPECT_EQ(changes.back(), 1);
    pager->snapping = true;
    // 1500 / 1080 is about 1.39, which rounds to page 1, so with snapping on again the content
    // settles at -1080.
    world.Advance(1.0);
    EXPECT_EQ(content->anchoredPosition.x, -1080.0f);
}

TEST_F(PagerFixture, ReleaseSnapsToTheNearestPageOrFollowsAFlick) {
    // A slow, short drag springs back to the page it started on.
    Drag(-300, 2.0f);
    // 300 is less than half a page (540) and the drag is slow, so neither rule turns the page.
    EXPECT_TRUE(changes.empty());
    world.Advance(1.0);
    EXPECT_EQ(content->anchoredPosition.x, 0.0f);

    // A slow drag past the middle lands on the next page.
    Drag(-700, 2.0f);
    // 700 / 1080 is about 0.65, past the middle, so page 1 is chosen on release, before the
    // content has glided there.
    EXPECT_EQ(changes, (std::vector<int>{1}));
    world.Advance(1.0);
    EXPECT_EQ(content->anchoredPosition.x, -1080.0f);

    // A quick flick turns one page however short it is.
    Drag(-120, 0.05f);
    EXPECT_EQ(changes.back(), 2);
    // Dragging right uncovers the page on the left, so this goes from page 2 back to 1.
    events->Swipe({540, 960}, {300, 0});
    EXPECT_EQ(changes.back(), 1);
    // No page beyond the last.
    pager->JumpToPage(3);
    events->Swipe({540, 960}, {-300, 0});
    EXPECT_EQ(pager->currentPage(), 3);
}

TEST_F(UiFixture, ScrollRectsReportAndTakeNormalizedPositions) {
    GameObject* view = CreateImage(world, "List", root, {400, 400})->gameObject();
    auto* scroll = view->AddComponent<ScrollRect>();
    auto* content = RT(CreateUIObject(world, "Rows", view, {400, 1200}));
    content->anchorMin = {0, 1};
    content->anchorMax = {1, 1};
    content->pivot = {0.5f, 1};
    // The horizontal anchors span the view, so sizeDelta.x is added to the view's width. Zero
    // keeps the rows 400 wide; the 400 given at creation would make them 800.
    content->sizeDelta = {0, 1200};  // hangs from the top of the view
    scroll->content = content;
    scroll->horizontal = false;
    std::vector<Vec2> seen;
    scroll->onValueChanged.AddListener([&](Vec2 p) { seen.push_back(p); });

    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.0f, 1e-4f) << "top shown";
    scroll->SetVerticalNormalizedPosition(0.0f);
    // The content is 1200 high in a 400 view, which leaves 800 to scroll. A normalized value v
    // puts y at (1 - v) * 800: 0 gives 800 and 0.25 gives 600.
    EXPECT_NEAR(content->anchoredPosition.y, 800.0f, 1e-3f) << "bottom shown";
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.0f, 1e-4f);
    scroll->SetVerticalNormalizedPosition(0.25f);
    EXPECT_NEAR(content->anchoredPosition.y, 600.0f, 1e-3f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.25f, 1e-4f);
    scroll->SetVerticalNormalizedPosition(7.0f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.0f, 1e-4f) << "clamped to 0..1";
    // Three of the sets moved the list, to 0, 0.25 and 1, and each gave one report. Reading the
    // position gives none.
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_NEAR(seen[1].y, 0.25f, 1e-4f);

    // Dragged past the top it stretches, then springs back after release.
    events->PointerDown({540, 900});
    // The view spans y 760 to 1160, so the pointer ends below it. The drag goes on outside the
    // view once it has begun inside.
    events->PointerMove({540, 700});
    EXPECT_LT(content->anchoredPosition.y, 0.0f);
    EXPECT_GT(content->anchoredPosition.y, -200.0f) << "elastic: less than the pointer moved";
    events->PointerUp({540, 700});
    world.Advance(2.0);
    EXPECT_NEAR(content->anchoredPosition.y, 0.0f, 0.5f);

    // Clamped lists never leave their range; a list shorter than its view
    // reads 0 and ignores being set.
    scroll->movementType = ScrollRect::MovementType::Clamped;
    events->Swipe({540, 900}, {0, -300});
    EXPECT_NEAR(content->anchoredPosition.y, 0.0f, 1e-3f);
    content->sizeDelta = {0, 300};
    EXPECT_EQ(scroll->verticalNormalizedPosition(), 0.0f);
    scroll->SetVerticalNormalizedPosition(0.0f);
    EXPECT_NEAR(content->anchoredPosition.y, 0.0f, 1e-3f);
}

TEST_F(UiFixture, ScrollRectsGlideOnAfterAFlick) {
    GameObject* view = CreateImage(world, "List", root, {400, 400})->gameObject();
    auto* scroll = view->AddComponent<ScrollRect>();
    auto* content = RT(CreateUIObject(world, "Rows", view, {400, 4000}));
    content->anchorMin = content->anchorMax = content->pivot = {0.5f, 1};
    scroll->content = content;
    scroll->horizontal = false;
    events->PointerDown({540, 800});
    for (int i = 1; i <= 5; ++i) {
        events->PointerMove({540, 800 + 40.0f * float(i)});
        // A frame between moves gives the list time to measure speed over. The pointer rises 40
        // units a frame, 200 in all, well inside the 3600 that can be scrolled.
        world.Frames(1);
    }
    events->PointerUp({540, 1000});
    const float released = content->anchoredPosition.y;
    EXPECT_GT(scroll->velocity.y, 0.0f);
    world.Advance(0.5);
    EXPECT_GT(content->anchoredPosition.y, released + 50.0f) << "inertia carries it on";
    world.Advance(10.0);
    // The comparison is exact: the velocity must end at zero, not just fade towards it.
    EXPECT_EQ(scroll->velocity.y, 0.0f) << "and it comes to rest";
}
