#include "UiFixture.h"

#include "engine/ui/RectMask2D.h"
#include "engine/ui/UIDrawList.h"

using namespace eng;

TEST_F(UiFixture, TouchesHitTheTopMostRaycastTarget) {
    int back = 0, front = 0, child = 0;
    Button* b1 = CountingButton("Back", root, {500, 500}, back);
    CountingButton("Front", root, {650, 500}, front);  // later sibling, over Back's right quarter
    Tap({450, 500});
    Tap({560, 500});
    EXPECT_EQ(back, 1);
    EXPECT_EQ(front, 1);

    // A child is drawn over its parent; a label that takes no touches lets the
    // tap reach the button under it.
    Button* inner = CountingButton("Inner", b1->gameObject(), {40, 50}, child, {60, 60});
    Text* label = CreateText(world, "Label", b1->gameObject(), "Go");
    StretchToParent(label->gameObject());
    Tap({440, 500});
    EXPECT_EQ(child, 1);
    Tap({480, 530});
    EXPECT_EQ(back, 2) << "a non-raycast label does not block";
    EXPECT_EQ(events->Raycast({480, 530}), b1->gameObject());

    // Inactive or disabled widgets take no touches.
    inner->gameObject()->SetActive(false);
    Tap({440, 500});
    EXPECT_EQ(child, 1);
    EXPECT_EQ(back, 3);
    b1->GetComponent<Image>()->raycastTarget = false;
    EXPECT_EQ(events->Raycast({440, 500}), nullptr);
    EXPECT_EQ(events->Raycast({10, 10}), nullptr) << "empty canvas space takes nothing";
}

TEST_F(UiFixture, CanvasGroupsMultiplyAlphaAndCanLetTouchesThrough) {
    int behind = 0, over = 0;
    CountingButton("Behind", root, {540, 960}, behind);
    GameObject* menu = CreateUIObject(world, "Menu", root);
    StretchToParent(menu);
    auto* outer = menu->AddComponent<CanvasGroup>();
    GameObject* inner = CreateUIObject(world, "Inner", menu);
    StretchToParent(inner);
    auto* innerGroup = inner->AddComponent<CanvasGroup>();
    Button* overButton = CountingButton("Over", inner, {540, 960}, over);

    outer->alpha = 0.5f;
    innerGroup->alpha = 0.5f;
    overButton->GetComponent<Image>()->color.a = 0.8f;
    EXPECT_NEAR(overButton->GetComponent<Image>()->EffectiveAlpha(), 0.2f, 1e-6f);
    innerGroup->ignoreParentGroups = true;
    EXPECT_NEAR(overButton->GetComponent<Image>()->EffectiveAlpha(), 0.4f, 1e-6f);
    innerGroup->ignoreParentGroups = false;

    Tap({540, 960});
    EXPECT_EQ(over, 1);

    // Invisible but blocking: swallows the touch, and cannot be tapped by name.
    outer->alpha = 0.0f;
    Tap({540, 960});
    EXPECT_EQ(over, 2);
    EXPECT_EQ(behind, 0);
    EXPECT_FALSE(EventSystem::IsVisible(overButton->gameObject()));
    EXPECT_EQ(events->FindTappable("Over"), nullptr);

    // Invisible and non-blocking: the touch reaches what is behind.
    outer->blocksRaycasts = false;
    Tap({540, 960});
    EXPECT_EQ(behind, 1);
    EXPECT_EQ(over, 2);

    // Visible, blocking, but not interactable: the button ignores the touch
    // and the touch still does not pass through.
    outer->alpha = 1.0f;
    outer->blocksRaycasts = true;
    outer->interactable = false;
    Tap({540, 960});
    EXPECT_EQ(over, 2);
    EXPECT_EQ(behind, 1);
    std::string why;
    EXPECT_FALSE(events->TapByName("Over", &why));
    EXPECT_NE(why.find("not interactable"), std::string::npos) << why;
}

TEST_F(UiFixture, MasksClipTouchesAndSortingOrderPicksTheCanvas) {
    GameObject* view = CreateUIObject(world, "View", root, {200, 200});
    view->AddComponent<RectMask2D>();
    int clicks = 0;
    // Half of the row sticks out of the view's top.
    CountingButton("Row", view, {100, 200}, clicks, {200, 100});
    Tap({540, 1045});  // inside the view
    EXPECT_EQ(clicks, 1);
    Tap({540, 1075});  // outside the view, though on the row
    EXPECT_EQ(clicks, 1);

    GameObject* overlay = CreateCanvas(world, "Overlay");
    overlay->GetComponent<Canvas>()->SetScreenSize({1080, 1920});
    int top = 0;
    CountingButton("Popup", overlay, {540, 1045}, top, {400, 400});
    overlay->GetComponent<Canvas>()->sortingOrder = -1;
    Tap({540, 1045});
    EXPECT_EQ(clicks, 2) << "a lower sorting order is below";
    overlay->GetComponent<Canvas>()->sortingOrder = 5;
    Tap({540, 1045});
    EXPECT_EQ(top, 1);
    EXPECT_EQ(clicks, 2);

    // The draw list goes bottom canvas first, back to front, with clipping.
    const std::vector<UICanvasDraw> draws = BuildUIDrawList(world);
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].canvas, canvas);
    ASSERT_EQ(draws[0].items.size(), 1u);
    EXPECT_TRUE(draws[0].items[0].clipped);
    EXPECT_EQ(draws[0].items[0].clip, RT(view)->worldRect());
    EXPECT_EQ(draws[1].items[0].object->name, "Popup");
}

TEST_F(UiFixture, ClicksNeedPressAndReleaseOnTheSameButton) {
    int a = 0, b = 0;
    CountingButton("A", root, {300, 500}, a);
    Button* bb = CountingButton("B", root, {700, 500}, b);
    events->PointerDown({300, 500});
    events->PointerUp({700, 500});
    EXPECT_EQ(a + b, 0);
    // Sliding off and back on before release still clicks (no drag handler here).
    events->PointerDown({300, 500});
    events->PointerMove({700, 500});
    events->PointerMove({300, 510});
    events->PointerUp({300, 510});
    EXPECT_EQ(a, 1);
    bb->interactable = false;
    Tap({700, 500});
    EXPECT_EQ(b, 0);
    bb->interactable = true;
    bb->enabled = false;
    Tap({700, 500});
    EXPECT_EQ(b, 0) << "a disabled button component handles nothing";
}

TEST_F(UiFixture, TapsByNameOrPathAndExplainsFailures) {
    int closes = 0, starts = 0;
    GameObject* settings = CreateUIObject(world, "Settings", root, {600, 600});
    CountingButton("Close", settings, {500, 500}, closes, {80, 80});
    GameObject* lobby = CreateUIObject(world, "Lobby", root, {1080, 400});
    CountingButton("Close", lobby, {100, 100}, closes, {80, 80});
    Button* start = CountingButton("StartGame", root, {540, 200}, starts);
    CreateText(world, "Title", settings, "<b>Settings</b>");

    EXPECT_TRUE(events->TapByName("Settings/Close"));
    EXPECT_TRUE(events->TapByName("/Canvas/Lobby/Close"));
    EXPECT_EQ(closes, 2);
    EXPECT_FALSE(events->TapByName("/Lobby/Close")) << "anchored paths start at the canvas";

    std::string why;
    EXPECT_FALSE(events->TapByName("Nope", &why));
    EXPECT_NE(why.find("no object named 'Nope'"), std::string::npos);

    // Something drawn on top covers the button.
    Image* cover = CreateImage(world, "Cover", root, {1080, 600});
    RT(cover)->anchorMin = RT(cover)->anchorMax = RT(cover)->pivot = {0.5f, 0.0f};
    EXPECT_FALSE(events->TapByName("StartGame", &why));
    EXPECT_EQ(why, "'StartGame' is covered by 'Cover'");
    EXPECT_FALSE(events->Tap(start->gameObject()));
    cover->raycastTarget = false;
    EXPECT_EQ(events->FindTappable("StartGame"), start->gameObject());
    EXPECT_TRUE(events->Tap(start->gameObject()));
    EXPECT_EQ(starts, 1);

    lobby->SetActive(false);
    EXPECT_FALSE(events->TapByName("Lobby/Close", &why));
    EXPECT_EQ(why, "'Close' is not visible");
    EXPECT_FALSE(events->TapByName("Title", &why));
    EXPECT_EQ(why, "'Title' takes no touches");

    // What a dump shows: visible named objects and the texts shown.
    std::vector<std::string> names;
    for (GameObject* go : events->VisibleObjects()) names.push_back(go->name);
    EXPECT_NE(std::find(names.begin(), names.end(), "Settings"), names.end());
    EXPECT_EQ(std::find(names.begin(), names.end(), "Lobby"), names.end());
    const auto texts = events->VisibleTexts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0], (std::pair<std::string, std::string>{"Title", "Settings"}));
    EXPECT_EQ(EventSystem::PathOf(start->gameObject()), "Canvas/StartGame");
}

TEST_F(UiFixture, PlatformPointerEventsArriveInWindowPixels) {
    canvas->SetScreenSize({540, 960});  // scale 0.5
    int clicks = 0;
    CountingButton("B", root, {540, 960}, clicks);
    world.PostInput(InputEvent::PointerDown(0, {270, 480}));
    world.PostInput(InputEvent::PointerUp(0, {270, 480}));
    world.Frames(1);
    EXPECT_EQ(clicks, 1);
    // (540, 960) canvas is window (270, 480); window (0, 0) is the canvas's top-left.
    world.PostInput(InputEvent::PointerDown(0, {0, 0}));
    world.PostInput(InputEvent::PointerUp(0, {0, 0}));
    world.Frames(1);
    EXPECT_EQ(clicks, 1);
}
