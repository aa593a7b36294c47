#include "UiFixture.h"

#include "engine/ui/LayoutGroup.h"

#include <cmath>

using namespace eng;

namespace {

struct LayoutFixture : UiFixture {
    GameObject* box = nullptr;
    std::vector<RectTransform*> kids;

    void Box(Vec2 size, std::initializer_list<Vec2> children) {
        box = CreateUIObject(world, "Box", root, size);
        RT(box)->anchorMin = RT(box)->anchorMax = RT(box)->pivot = {0, 0};  // box from (0, 0)
        for (Vec2 s : children) kids.push_back(RT(CreateUIObject(world, "Kid", box, s)));
    }
    Rect R(int i) const { return kids[std::size_t(i)]->worldRect(); }
};

} // namespace

TEST_F(LayoutFixture, VerticalGroupsStackWithPaddingSpacingAndAlignment) {
    Box({500, 1000}, {{100, 50}, {200, 80}, {150, 40}});
    auto* g = box->AddComponent<VerticalLayoutGroup>();
    g->padding = {10, 20, 30, 40};
    g->spacing = 5;
    Canvas::ForceUpdateCanvases(&world);
    // From the top: 1000 - 30 = 970 is the first top edge.
    EXPECT_EQ(R(0), (Rect{10, 920, 100, 50}));
    EXPECT_EQ(R(1), (Rect{10, 835, 200, 80}));
    EXPECT_EQ(R(2), (Rect{10, 790, 150, 40}));
    EXPECT_EQ(g->PreferredSize(), Vec2(230, 50 + 80 + 40 + 10 + 70));

    // Centred in the inner box; widths controlled and expanded to the inner width.
    g->childAlignment = TextAnchor::MiddleCenter;
    g->childControlWidth = g->childForceExpandWidth = true;
    kids[1]->gameObject()->SetActive(false);  // inactive children take no room
    Canvas::ForceUpdateCanvases(&world);
    // Inner height 930, block 50 + 5 + 40 = 95, centred: starts 417.5 below the inner top.
    EXPECT_EQ(R(0), (Rect{10, 970 - 417.5f - 50, 470, 50}));
    EXPECT_EQ(R(2), (Rect{10, 970 - 417.5f - 95, 470, 40}));
}

TEST_F(LayoutFixture, HorizontalGroupsShareLeftoverSpaceWhenExpanding) {
    Box({600, 200}, {{100, 50}, {100, 50}, {100, 50}});
    auto* g = box->AddComponent<HorizontalLayoutGroup>();
    g->spacing = 30;
    g->childControlWidth = g->childForceExpandWidth = true;
    g->childControlHeight = g->childForceExpandHeight = true;
    kids[1]->gameObject()->AddComponent<LayoutElement>()->preferredWidth = 40;
    kids[2]->gameObject()->AddComponent<LayoutElement>()->ignoreLayout = true;
    Canvas::ForceUpdateCanvases(&world);
    // Two children: 100 + 40 + 30 = 170 of 600, 430 left, 215 each.
    EXPECT_EQ(R(0), (Rect{0, 0, 315, 200}));
    EXPECT_EQ(R(1), (Rect{345, 0, 255, 200}));
    EXPECT_EQ(R(2), (Rect{250, 75, 100, 50})) << "ignored by the layout: left where it was";
}

TEST_F(LayoutFixture, GridsFillRowsAndFittersGrowWithContent) {
    Box({350, 100}, {{1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}});
    auto* g = box->AddComponent<GridLayoutGroup>();
    g->cellSize = {100, 60};
    g->spacing = {10, 10};
    auto* fit = box->AddComponent<ContentSizeFitter>();
    fit->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    Canvas::ForceUpdateCanvases(&world);
    // 350 wide holds three 100-wide columns with 10 between: rows of 3, 2.
    int cols = 0, rows = 0;
    g->GridShape(5, cols, rows);
    EXPECT_EQ(cols, 3);
    EXPECT_EQ(rows, 2);
    EXPECT_EQ(RT(box)->rect().height, 130.0f) << "the fitter grew the box to two rows";
    EXPECT_EQ(R(0), (Rect{0, 70, 100, 60}));
    EXPECT_EQ(R(2), (Rect{220, 70, 100, 60}));
    EXPECT_EQ(R(3), (Rect{0, 0, 100, 60}));

    g->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    g->constraintCount = 2;
    Canvas::ForceUpdateCanvases(&world);
    EXPECT_EQ(RT(box)->rect().height, 200.0f);
    EXPECT_EQ(R(4), (Rect{0, 0, 100, 60}));
    EXPECT_EQ(R(1), (Rect{110, 140, 100, 60}));

    // Layout also runs by itself each frame.
    kids[4]->gameObject()->SetActive(false);
    world.Frames(1);
    EXPECT_EQ(RT(box)->rect().height, 130.0f);
}

// The root's rect follows its Canvas and the window: both are looked up once
// and kept, so a removed Canvas, a new window size or a new reference size
// must show at the next layout.
TEST_F(LayoutFixture, RootRectFollowsTheCanvasComponentAndTheWindow) {
    Box({100, 100}, {});
    RectTransform* top = RT(root);
    EXPECT_EQ(top->rect().size(), Vec2(1080, 1920));
    canvas->SetScreenSize({540, 960});  // the same aspect: the same reference size
    EXPECT_EQ(top->rect().size(), Vec2(1080, 1920));
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 0.5f);
    canvas->referenceResolution = {540, 960};
    EXPECT_EQ(top->rect().size(), Vec2(540, 960));
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1.0f);
    canvas->SetScreenSize({1080, 960});  // twice as wide: matched halfway in log space
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), std::sqrt(2.0f));

    world.DestroyImmediate(canvas);  // a plain rect root now: its own size under an empty parent
    top->sizeDelta = {300, 200};
    EXPECT_EQ(top->rect().size(), Vec2(300, 200));
    root->AddComponent<Canvas>()->SetScreenSize({1080, 1920});
    EXPECT_EQ(top->rect().size(), Vec2(1080, 1920));
}
