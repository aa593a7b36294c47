// The end of a flight on the director's side: the squad relay hand-over, the
// death panel, and the in-run display check of each frame.
#include <gtest/gtest.h>

#include "DirectorFixture.h"
#include "engine/core/Time.h"
#include "game/combat/CameraController.h"
#include "game/screens/DeathScreen.h"

namespace {

// Exercises what DeadDragonVoid does when a dragon falls: with Lives left the next dragon takes
// over, with none the world slows down and the death panel opens. SetUp wires the camera, the
// death screen, the price text and two display objects, which these paths switch or write to. The
// slow fall works through the global time scale, so the tests read and set that clock themselves.
// The last test covers the check that shows or hides the run's display each frame.
class RunEnd : public directortest::DirectorTest {
protected:
    dl::CameraController* cam = nullptr;
    dl::DeathScreen* death = nullptr;
    void SetUp() override {
        DirectorTest::SetUp();
        cam = world.CreateObject("Camera")->AddComponent<dl::CameraController>();
        gm->virtualCamera = cam;
        gm->SuperGame = world.CreateObject("SuperGame");
        death = world.CreateObject("DeathScreen")->AddComponent<dl::DeathScreen>();
        gm->death = death;
        death->DiePanel = world.CreateObject("DiePanel");
        death->DiePanel2 = world.CreateObject("DiePanel2");
        death->DiePanel->SetActive(false);
        death->DiePanel2->SetActive(false);
        gm->OffWhenDie = {world.CreateObject("Hud0"), world.CreateObject("Hud1")};
        death->DimondBuyText = world.CreateObject("Price")->AddComponent<eng::Text>();
    }
};

TEST_F(RunEnd, AWaitingSquadDragonTakesOverInsteadOfThePanel) {
    // Lives counts the dragons still waiting: 2 drops to 1 on the hand-over, while 0 leads to the
    // death panel.
    pc->Lives = 2;
    rec().Dimonds = 500;
    gm->DeadDragonVoid();
    EXPECT_EQ(pc->Lives, 1);
    EXPECT_FALSE(gm->SuperGame->activeSelf());
    EXPECT_FALSE(cam->enabled);
    EXPECT_FALSE(death->DiePanel->activeSelf());
    EXPECT_FALSE(gm->fillDead);
    EXPECT_EQ(death->DimondBuyText->text, "1000");
    EXPECT_EQ(death->DimondBuyText->color, eng::Color::red);  // 500 crystals can't pay it

    world.Advance(3.5);  // the relay revives the dragon and switches the card
    EXPECT_TRUE(cam->enabled);
}

TEST_F(RunEnd, TheLastDragonFallsInSlowMotionThenOpensTheDeathPanel) {
    pc->Lives = 0;
    rec().Dimonds = 5000;
    gm->DeadDragonVoid();
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), dl::GameMeneger::kDeathSlowScale);
    EXPECT_FALSE(death->DiePanel->activeSelf()) << "not yet: the fall is slowed first";
    EXPECT_FALSE(gm->OffWhenDie[0]->activeSelf()) << "the run's display goes at once";
    int frames = 0;
    // The limit of 120 frames, 2 seconds at 60 per second, ends the loop if the panel never opens.
    while (!death->DiePanel->activeSelf() && frames < 120) {
        world.Frames(1);
        ++frames;
    }
    // The frames count real time, so the slowed clock must not stretch the wait. The tolerance is
    // one and a half frames.
    EXPECT_NEAR(frames / 60.0, dl::GameMeneger::kDeathSlowSeconds, 1.5 / 60.0) << "half a real second";
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), 1.0f);
    EXPECT_TRUE(death->DiePanel->activeSelf());
    EXPECT_TRUE(death->DiePanel2->activeSelf());  // the continue offer: the tutorial is done
    EXPECT_TRUE(gm->fillDead);
    EXPECT_EQ(gm->fd, 4.0f);
    EXPECT_FALSE(gm->OffWhenDie[0]->activeSelf());
    EXPECT_FALSE(gm->OffWhenDie[1]->activeSelf());
    EXPECT_EQ(death->DimondBuyText->color, eng::Color::white);

    // The countdown starts from 4, so 4.2 seconds is just past its end.
    world.Advance(4.2);  // the countdown runs out
    EXPECT_FALSE(gm->fillDead);
}

TEST_F(RunEnd, APauseDuringTheSlowFallHoldsThePanelUntilTheResume) {
    pc->Lives = 0;
    gm->DeadDragonVoid();
    // Five frames are about 0.08 of the half second, so the pause lands inside the slow fall. The
    // paused second that follows is longer than the whole wait.
    world.Frames(5);
    eng::Time::SetTimeScale(0.0f);  // the pause takes the clock
    world.Advance(1.0);
    EXPECT_FALSE(death->DiePanel->activeSelf());
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), 0.0f) << "the pause keeps the world still";
    eng::Time::SetTimeScale(dl::GameMeneger::kDeathSlowScale);  // its resume gives the slow clock back
    // Only seven frames have run unpaused by now, far fewer than half a second. The panel can open
    // here only because the real time spent in the pause counts too.
    world.Frames(2);
    EXPECT_TRUE(death->DiePanel->activeSelf());
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), 1.0f) << "never left slow";
}

TEST_F(RunEnd, InRunDisplayShowsOnlyWithDistanceTimeAndNoPanel) {
    eng::GameObject* hud = gm->OffWhenDie[0];
    // Each condition is broken on its own: distance 0, then time scale 0, then an open panel. The
    // scale returns to 1 before the panel opens, so the panel alone explains the last hidden
    // display.
    gm->distance = 0.0f;
    world.Frames(1);
    EXPECT_FALSE(hud->activeSelf());
    gm->distance = 12.0f;
    world.Frames(1);
    EXPECT_TRUE(hud->activeSelf());
    eng::Time::SetTimeScale(0.0f);
    world.Frames(1);
    EXPECT_FALSE(hud->activeSelf());
    eng::Time::SetTimeScale(1.0f);
    death->DiePanel->SetActive(true);
    world.Frames(1);
    EXPECT_FALSE(hud->activeSelf());
}

} // namespace
