// The end of a flight on the director's side: the squad relay hand-over, the
// death panel, and the in-run display check of each frame.
#include <gtest/gtest.h>

#include "DirectorFixture.h"
#include "game/combat/CameraController.h"
#include "game/screens/DeathScreen.h"

namespace {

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

TEST_F(RunEnd, TheLastDragonOpensTheDeathPanel) {
    pc->Lives = 0;
    rec().Dimonds = 5000;
    gm->DeadDragonVoid();
    EXPECT_TRUE(death->DiePanel->activeSelf());
    EXPECT_TRUE(death->DiePanel2->activeSelf());  // the continue offer: the tutorial is done
    EXPECT_TRUE(gm->fillDead);
    EXPECT_EQ(gm->fd, 4.0f);
    EXPECT_FALSE(gm->OffWhenDie[0]->activeSelf());
    EXPECT_FALSE(gm->OffWhenDie[1]->activeSelf());
    EXPECT_EQ(death->DimondBuyText->color, eng::Color::white);

    world.Advance(4.2);  // the countdown runs out
    EXPECT_FALSE(gm->fillDead);
}

TEST_F(RunEnd, InRunDisplayShowsOnlyWithDistanceTimeAndNoPanel) {
    eng::GameObject* hud = gm->OffWhenDie[0];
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
