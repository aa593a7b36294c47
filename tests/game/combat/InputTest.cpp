// Swipes and keys: lanes, jump, dive, the gesture latch, inverted control and
// the guided run's move gating; and a real drag through the EventSystem.
#include "CombatFixture.h"

#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIFactory.h"

namespace combattest {
namespace {

using dl::PlayerController;

class Input : public CombatWorld {
protected:
    dl::JoystickRunner* jr = nullptr;

    void SetUp() override {
        CombatWorld::SetUp();
        jr = world.CreateObject("TouchArea")->AddComponent<dl::JoystickRunner>();
        jr->playerController = pc;
        jr->FixedDrag = 8.0f;
    }
    // One whole gesture of one drag event.
    void Swipe(float dx, float dy) {
        jr->OnDragDelta(dx, dy);
        jr->EndGesture();
    }
    void Key(eng::Key k) {
        world.PostInput(eng::InputEvent::KeyDown(k));
        world.Frames(1);
        world.PostInput(eng::InputEvent::KeyUp(k));
        world.Frames(1);
    }
};

TEST_F(Input, OneGestureMakesOneLaneChangeAndAJumpDoesNotLatch) {
    TakeOff();
    jr->OnDragDelta(30.0f, 0.0f);
    jr->OnDragDelta(30.0f, 0.0f);
    EXPECT_EQ(pc->currentTransform, 4);
    jr->EndGesture();
    jr->OnDragDelta(5.0f, 0.0f);  // within FixedDrag: nothing, no latch
    jr->OnDragDelta(30.0f, 0.0f);
    EXPECT_EQ(pc->currentTransform, 5);
    jr->EndGesture();

    // Up, then sideways in the same gesture: jump and lane change.
    jr->OnDragDelta(0.0f, 40.0f);
    EXPECT_TRUE(pc->isJump);
    jr->OnDragDelta(-30.0f, 0.0f);
    EXPECT_EQ(pc->currentTransform, 4);
    jr->EndGesture();
}

TEST_F(Input, SwipeDownDivesOnlyDuringAJump) {
    TakeOff();
    Swipe(0.0f, -40.0f);  // no jump: a sideways swipe of 0, nothing happens
    EXPECT_EQ(pc->currentTransform, 3);
    EXPECT_FALSE(jr->l);

    Swipe(0.0f, 40.0f);
    ASSERT_TRUE(pc->isJump);
    jr->OnDragDelta(0.0f, -40.0f);
    EXPECT_FALSE(pc->isJump);
    EXPECT_FLOAT_EQ(pc->yJump, 0.0f);
    jr->OnDragDelta(30.0f, 0.0f);  // the dive latched the gesture
    EXPECT_EQ(pc->currentTransform, 3);
    jr->EndGesture();

    gm->tv1 = true;  // the guided run's scene: the dive only latches
    Swipe(0.0f, 40.0f);
    jr->OnDragDelta(0.0f, -40.0f);
    EXPECT_TRUE(pc->isJump);
    EXPECT_TRUE(jr->l);
}

TEST_F(Input, InvertedControlSwapsSidesAndKeysMatchSwipes) {
    TakeOff();
    struct Case {
        bool invert;
        eng::Key key;
        float dx;
        int lane;
    };
    for (Case c : {Case{false, eng::Key::Right, 30, 4}, Case{false, eng::Key::D, 30, 4}, Case{false, eng::Key::Left, -30, 2},
                   Case{false, eng::Key::A, -30, 2}, Case{true, eng::Key::Left, -30, 4}, Case{true, eng::Key::Right, 30, 2}}) {
        dl::DataPlayer::dataPlayer->InvertControl = c.invert;
        pc->currentTransform = 3;
        Swipe(c.dx, 0.0f);
        EXPECT_EQ(pc->currentTransform, c.lane) << "swipe " << c.dx << " invert " << c.invert;
        pc->currentTransform = 3;
        Key(c.key);
        EXPECT_EQ(pc->currentTransform, c.lane) << "key " << eng::KeyName(c.key) << " invert " << c.invert;
    }
    for (eng::Key k : {eng::Key::Up, eng::Key::W, eng::Key::Space}) {
        pc->EndJump();
        Key(k);
        EXPECT_TRUE(pc->isJump) << eng::KeyName(k);
    }
    for (eng::Key k : {eng::Key::Down, eng::Key::S}) {
        pc->EndJump();
        pc->JumpPlayer();
        Key(k);
        EXPECT_FALSE(pc->isJump) << eng::KeyName(k) << " dives";
    }
}

TEST_F(Input, KeysAreIgnoredWhileTheTouchAreaIsHidden) {
    TakeOff();
    jr->gameObject()->SetActive(false);
    Key(eng::Key::Right);
    EXPECT_EQ(pc->currentTransform, 3);
}

TEST_F(Input, GuidedRunAcceptsOnlyThePromptedMove) {
    TakeOff();
    dl::DataPlayer::dataPlayer->FirstStudy = false;
    dl::DataPlayer::dataPlayer->InvertControl = true;  // not applied in the guided run
    for (int i = 0; i < 7; ++i) gm->startrocks.push_back(world.CreateObject("Hint" + std::to_string(i)));
    gm->startrocks[5] = nullptr;  // a missing hint is skipped

    // First freeze: only a left swipe.
    world.time().timeScale = 0.0f;
    gm->mv1 = true;
    Swipe(30.0f, 0.0f);
    Swipe(0.0f, 40.0f);
    Key(eng::Key::Up);
    EXPECT_EQ(pc->currentTransform, 3);
    EXPECT_FALSE(pc->isJump);
    EXPECT_FLOAT_EQ(world.time().timeScale, 0.0f);
    Key(eng::Key::Left);
    EXPECT_EQ(pc->currentTransform, 2);
    EXPECT_FALSE(gm->mv1);
    EXPECT_FLOAT_EQ(world.time().timeScale, 1.0f);
    EXPECT_FALSE(gm->startrocks[4]->activeSelf());
    Swipe(-30.0f, 0.0f);  // no prompt: ignored
    EXPECT_EQ(pc->currentTransform, 2);

    // Second: only a right swipe (hint 5 missing).
    world.time().timeScale = 0.0f;
    gm->mv2 = true;
    Swipe(30.0f, 0.0f);
    EXPECT_EQ(pc->currentTransform, 3);
    EXPECT_FLOAT_EQ(world.time().timeScale, 1.0f);

    // Third: only up.
    world.time().timeScale = 0.0f;
    gm->mv3 = true;
    Swipe(0.0f, 40.0f);
    EXPECT_TRUE(pc->isJump);
    EXPECT_FALSE(gm->startrocks[6]->activeSelf());

    // Free flight: every move, inverted control applies again.
    gm->normMove = true;
    Swipe(-30.0f, 0.0f);
    EXPECT_EQ(pc->currentTransform, 4);
}

TEST_F(Input, ARealDragOverTheTouchAreaChangesLane) {
    world.CreateObject("EventSystem")->AddComponent<eng::EventSystem>();
    auto* canvas = eng::CreateCanvas(world, "Canvas");
    auto* area = eng::CreateImage(world, "TouchArea", canvas, {1080.0f, 1920.0f}, eng::Color::clear);
    auto* touch = area->gameObject()->AddComponent<dl::JoystickRunner>();
    touch->playerController = pc;
    TakeOff();
    auto* es = eng::EventSystem::current();
    ASSERT_NE(es, nullptr);
    es->Swipe({540.0f, 900.0f}, {-300.0f, 0.0f});
    world.Frames(1);
    EXPECT_EQ(pc->currentTransform, 2);
    es->Swipe({540.0f, 900.0f}, {0.0f, 300.0f});  // canvas y is up
    world.Frames(1);
    EXPECT_TRUE(pc->isJump);
}

} // namespace
} // namespace combattest
