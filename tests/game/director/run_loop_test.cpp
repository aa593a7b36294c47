// The run loop of each physics step: the ability gauge and the power-up bars.
#include <gtest/gtest.h>

#include "DirectorFixture.h"

namespace {

class RunLoop : public directortest::DirectorTest {
protected:
    void SetUp() override {
        DirectorTest::SetUp();
        dl::PlayerController::SpeedJobects = 0.0f;  // the track stands still: only the loop is tested
        gm->currentDragonData = std::make_shared<dl::CardData>();
        gm->currentDragonData->timeReload = 2.0f;
        gm->SuperGame = world.CreateObject("SuperGame");
        gm->procentSuper = world.CreateObject("Percent")->AddComponent<eng::Text>();
        gm->SuperFill = world.CreateObject("Fill")->AddComponent<eng::Image>();
        for (int i = 0; i < 6; ++i) {
            gm->UIObjectPowerUps.push_back(world.CreateObject("Bar" + std::to_string(i)));
            gm->FillForThisPowerUps.push_back(world.CreateObject("BarFill")->AddComponent<eng::Image>());
        }
        gm->spawnobjects = true;
    }
    float Bar(int i) const { return gm->floatPowerUp[static_cast<std::size_t>(i)]; }
};

TEST_F(RunLoop, NothingHappensOutsideARun) {
    gm->spawnobjects = false;
    Steps(50);
    EXPECT_EQ(gm->floatSupers, 0.0f);
    EXPECT_TRUE(gm->SuperGame->activeSelf());  // untouched
}

TEST_F(RunLoop, GaugeFillsInTimeReloadAndShowsTheButton) {
    Steps(99);  // 1.98 s of physics time
    EXPECT_LT(gm->floatSupers, 1.0f);
    EXPECT_FALSE(gm->SuperGame->activeSelf());
    EXPECT_EQ(gm->procentSuper->text, "99%");
    EXPECT_EQ(gm->procentSuper->fontSize, 52.0f);

    Steps(1);
    EXPECT_GE(gm->floatSupers, 1.0f - 1e-5f);
    Steps(2);
    // Full: it stops growing, at most one step's gain above 1.
    EXPECT_GE(gm->floatSupers, 1.0f);
    EXPECT_LE(gm->floatSupers, 1.0f + 0.01f + 1e-5f);
    EXPECT_TRUE(gm->SuperGame->activeSelf());
    EXPECT_TRUE(gm->procentSuper->text == "100%" || gm->procentSuper->text == "101%") << gm->procentSuper->text;
    EXPECT_EQ(gm->procentSuper->color, eng::Color::red);
    EXPECT_EQ(gm->procentSuper->fontSize, 70.0f);
    EXPECT_GE(gm->SuperFill->fillAmount, 1.0f);
    const float full = gm->floatSupers;
    Steps(50);
    EXPECT_EQ(gm->floatSupers, full);
}

TEST_F(RunLoop, PowerUpBarsCountDownAndRestartThroughReset) {
    pc->X2ScoreVoid(15.0f);  // a new power-up: its bar starts full
    Steps(1);
    EXPECT_FLOAT_EQ(Bar(2), 15.0f);
    EXPECT_TRUE(gm->UIObjectPowerUps[2]->activeSelf());
    EXPECT_FALSE(gm->UIObjectPowerUps[5]->activeSelf());
    EXPECT_FALSE(gm->reset);

    Steps(500);  // 10 s
    EXPECT_NEAR(Bar(2), 5.0f, 0.05f);
    EXPECT_NEAR(gm->FillForThisPowerUps[2]->fillAmount, 5.0f / 15.0f, 0.01f);

    pc->X2ScoreVoid(15.0f);  // picked up again: back to full
    Steps(1);
    EXPECT_FLOAT_EQ(Bar(2), 15.0f);

    // A magnet starts while x2 runs: the reset goes to x2's lower place, the
    // magnet's bar starts full because it was at 0.
    Steps(100);
    pc->MaginteVoid(16.0f);
    Steps(1);
    EXPECT_FLOAT_EQ(Bar(2), 15.0f);
    EXPECT_FLOAT_EQ(Bar(5), 16.0f);
    Steps(100);
    pc->MaginteVoid(16.0f);  // the magnet again: x2 restarts, the magnet goes on counting
    Steps(1);
    EXPECT_FLOAT_EQ(Bar(2), 15.0f);
    EXPECT_NEAR(Bar(5), 14.0f, 0.05f);

    // Ended power-ups read 0 with their icon hidden.
    Steps(1000);
    EXPECT_EQ(Bar(2), 0.0f);
    EXPECT_EQ(Bar(5), 0.0f);
    EXPECT_FALSE(gm->UIObjectPowerUps[2]->activeSelf());
}

} // namespace
