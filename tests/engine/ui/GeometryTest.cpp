#include "UiFixture.h"

using namespace eng;

namespace {
void ExpectRect(const Rect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.x, x, 1e-3f);
    EXPECT_NEAR(r.y, y, 1e-3f);
    EXPECT_NEAR(r.width, w, 1e-3f);
    EXPECT_NEAR(r.height, h, 1e-3f);
}
} // namespace

TEST_F(UiFixture, RectTransformsPlaceWidgetsByAnchorsPivotAndSize) {
    struct Case {
        Vec2 anchorMin, anchorMax, pivot, pos, size;
        Rect expected;
    };
    const Case cases[] = {
        // centred 100 × 100
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100}, {490, 910, 100, 100}},
        // bottom-left corner, pivot at its own corner, 20 px in
        {{0, 0}, {0, 0}, {0, 0}, {20, 20}, {100, 50}, {20, 20, 100, 50}},
        // top-right corner, pivot top-right
        {{1, 1}, {1, 1}, {1, 1}, {-10, -10}, {200, 100}, {870, 1810, 200, 100}},
        // stretched along the bottom, 40 in from each side, 120 high
        {{0, 0}, {1, 0}, {0.5f, 0}, {0, 40}, {-80, 120}, {40, 40, 1000, 120}},
        // fills the parent
        {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0, 1080, 1920}},
    };
    for (const Case& c : cases) {
        GameObject* go = CreateUIObject(world, "W", root);
        auto* rt = RT(go);
        rt->anchorMin = c.anchorMin;
        rt->anchorMax = c.anchorMax;
        rt->pivot = c.pivot;
        rt->anchoredPosition = c.pos;
        rt->sizeDelta = c.size;
        ExpectRect(rt->worldRect(), c.expected.x, c.expected.y, c.expected.width, c.expected.height);
    }
}

TEST_F(UiFixture, ChildrenFollowParentsAndTheirScale) {
    GameObject* panel = CreateUIObject(world, "Panel", root, {400, 200});
    RT(panel)->anchorMin = RT(panel)->anchorMax = {0, 0};
    RT(panel)->pivot = {0, 0};
    RT(panel)->anchoredPosition = {100, 100};  // panel spans (100..500, 100..300)
    GameObject* child = CreateUIObject(world, "Child", panel, {0, 0});
    RT(child)->anchorMin = {0.5f, 0};
    RT(child)->anchorMax = {1, 1};  // the right half
    ExpectRect(RT(child)->worldRect(), 300, 100, 200, 200);

    // Scaling the panel about its pivot (its bottom-left) scales the child too.
    panel->transform()->SetLocalScale({2, 0.5f, 1});
    ExpectRect(RT(child)->worldRect(), 500, 100, 400, 100);
    const Vec2 local = RT(child)->CanvasToLocal({700, 150});
    EXPECT_NEAR(local.x, 0, 1e-3f);
    EXPECT_NEAR(local.y, 0, 1e-3f);
    EXPECT_TRUE(RT(child)->ContainsCanvasPoint({899, 199}));
    EXPECT_FALSE(RT(child)->ContainsCanvasPoint({900, 150})) << "max edges are exclusive";

    // Offsets and sizing helpers keep the anchors.
    RT(child)->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 100);
    EXPECT_NEAR(RT(child)->rect().width, 100, 1e-3f);
    RT(child)->SetOffsetMin({10, 10});
    RT(child)->SetOffsetMax({-10, -10});
    panel->transform()->SetLocalScale({1, 1, 1});
    ExpectRect(RT(child)->worldRect(), 310, 110, 180, 180);
}

TEST_F(UiFixture, CanvasScalesTheWindowToTheReferenceResolution) {
    struct Case {
        Vec2 screen;
        float match;
        float scale;
        Vec2 size;
    };
    const Case cases[] = {
        {{540, 960}, 0.5f, 0.5f, {1080, 1920}},
        {{1080, 1920}, 0.0f, 1.0f, {1080, 1920}},
        {{1080, 1080}, 0.0f, 1.0f, {1080, 1080}},      // match width: height shrinks
        {{1080, 1080}, 1.0f, 0.5625f, {1920, 1920}},   // match height: width grows
        {{1080, 1080}, 0.5f, 0.75f, {1440, 1440}},     // halfway in log space
    };
    for (const Case& c : cases) {
        canvas->SetScreenSize(c.screen);
        canvas->matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4f) << c.screen.x << "x" << c.screen.y << " m" << c.match;
        EXPECT_NEAR(canvas->size().x, c.size.x, 0.01f);
        EXPECT_NEAR(canvas->size().y, c.size.y, 0.01f);
    }
    canvas->SetScreenSize({540, 960});
    canvas->matchWidthOrHeight = 0.5f;
    const Vec2 topLeft = canvas->ScreenToCanvas({0, 0});
    EXPECT_EQ(topLeft, Vec2(0, 1920));
    EXPECT_EQ(canvas->ScreenToCanvas({270, 480}), Vec2(540, 960));
    EXPECT_EQ(canvas->CanvasToScreen({1080, 0}), Vec2(540, 960));
    // The root rect spans the canvas whatever its own fields say.
    ExpectRect(RT(root)->worldRect(), 0, 0, 1080, 1920);

    // A Canvas brings its RectTransform along.
    GameObject* bare = world.CreateObject("Bare");
    bare->AddComponent<Canvas>();
    EXPECT_NE(dynamic_cast<RectTransform*>(bare->transform()), nullptr);

    // Without a pinned size the canvas follows the world's window.
    canvas->ClearScreenSize();
    world.PostInput(InputEvent::Resize(1080, 1920));
    world.Frames(1);
    EXPECT_NEAR(canvas->scaleFactor(), 1.0f, 1e-5f);
}
