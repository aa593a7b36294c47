// A page's landscape arrangement: turning the window wide moves the named
// widgets to their wide places; turning it back restores what was built,
// stretched widgets and sizes included.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PageView.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIFactory.h"
#include "game/screens/UiKit.h"
#include "game/screens/WideLayout.h"

namespace {

using eng::Vec2;
using namespace dl::ui;

TEST(WideLayout, FollowsTheWindowBothWays) {
    eng::World world;
    eng::GameObject* canvas = eng::CreateCanvas(world, "Canvas");
    auto* c = canvas->GetComponent<eng::Canvas>();
    c->SetScreenSize({1080, 1920});
    eng::GameObject* view = Fill(world, "Pager", canvas);
    eng::GameObject* content = Fill(world, "Content", view);
    auto* pager = view->AddComponent<eng::PageView>();
    pager->content = content->transform()->asRect();
    eng::GameObject* page = eng::CreateUIObject(world, "Page", content, {1080, 1920});
    eng::GameObject* seat = Panel(world, "Seat", page, {0.5f, 0.72f}, {0.5f, 0.72f}, {-330, 0}, {300, 380});
    eng::GameObject* board = Panel(world, "Board", page, {0, 0}, {1, 1}, {0, -40}, {-60, -450});
    const eng::RectTransform* seatRect = seat->transform()->asRect();
    const eng::RectTransform* boardRect = board->transform()->asRect();
    WideLayout* wide = WideLayout::On(page);
    EXPECT_EQ(WideLayout::On(page), wide);  // one arrangement a page
    wide->Add(seat, WideLayout::At({0.27f, 0.5f}, {-264, -58}, 0.8f));
    wide->Add(board, {{0.5f, 0.0f}, {0.5f, 1.0f}, {0, -105}, Vec2{1250, -143}, 0.8f});
    // A mark in the seat's place goes where the seat goes, and back to its own place.
    eng::GameObject* mark = Panel(world, "Mark", page, {0.5f, 0.72f}, {0.5f, 0.72f}, {-330, 10}, {200, 60});
    const eng::RectTransform* markRect = mark->transform()->asRect();
    wide->AddLike(mark, seat);
    eng::GameObject* stray = Panel(world, "Stray", page, {0.5f, 0.5f}, {0.5f, 0.5f}, {7, 0}, {10, 10});
    wide->AddLike(stray, page);  // the page has no wide place: the stray keeps its own
    world.Advance(0.1);
    world.Advance(0.1);
    EXPECT_FALSE(wide->wide());
    EXPECT_FLOAT_EQ(seatRect->anchorMin.y, 0.72f);

    c->SetScreenSize({1920, 1080});
    world.Advance(0.1);
    world.Advance(0.1);
    ASSERT_TRUE(wide->wide());
    EXPECT_FLOAT_EQ(seatRect->anchorMin.x, 0.27f);
    EXPECT_FLOAT_EQ(seatRect->anchoredPosition.x, -264.0f);
    EXPECT_FLOAT_EQ(seatRect->localScale().x, 0.8f);
    EXPECT_FLOAT_EQ(seatRect->sizeDelta.x, 300.0f);  // no size given: kept
    EXPECT_FLOAT_EQ(boardRect->anchorMax.y, 1.0f);
    EXPECT_FLOAT_EQ(boardRect->sizeDelta.x, 1250.0f);
    EXPECT_FLOAT_EQ(markRect->anchoredPosition.x, -264.0f);
    EXPECT_FLOAT_EQ(markRect->localScale().x, 0.8f);
    EXPECT_FLOAT_EQ(stray->transform()->asRect()->anchoredPosition.x, 7.0f);

    c->SetScreenSize({1080, 1920});
    world.Advance(0.1);
    world.Advance(0.1);
    EXPECT_FALSE(wide->wide());
    EXPECT_FLOAT_EQ(seatRect->anchorMin.x, 0.5f);
    EXPECT_FLOAT_EQ(seatRect->anchoredPosition.x, -330.0f);
    EXPECT_FLOAT_EQ(seatRect->localScale().x, 1.0f);
    EXPECT_FLOAT_EQ(boardRect->anchorMin.x, 0.0f);
    EXPECT_FLOAT_EQ(boardRect->anchorMax.x, 1.0f);
    EXPECT_FLOAT_EQ(boardRect->sizeDelta.x, -60.0f);
    EXPECT_FLOAT_EQ(boardRect->anchoredPosition.y, -40.0f);
    EXPECT_FLOAT_EQ(markRect->anchoredPosition.y, 10.0f);
    EXPECT_FLOAT_EQ(markRect->localScale().x, 1.0f);
}

}  // namespace
