// The one-second ticker: energy refill up to the cap, and halting while the
// game's time scale is 0.
#include <gtest/gtest.h>

#include "DirectorFixture.h"
#include "game/screens/HeaderScreen.h"

namespace {

class Ticker : public directortest::DirectorTest {
protected:
    eng::GameObject* timer = nullptr;
    dl::HeaderScreen* header = nullptr;
    void SetUp() override {
        DirectorTest::SetUp();
        header = world.CreateObject("Header")->AddComponent<dl::HeaderScreen>();
        gm->header = header;
        timer = world.CreateObject("EnergyTimer");
        header->ObjectTimeEnegry = timer;
        header->TimeEnegryText = world.CreateObject("EnergyTime")->AddComponent<eng::Text>();
    }
};

TEST_F(Ticker, EnergyAtOrAboveTheCapKeepsTheTimerFullAndHidden) {
    for (int energy : {32, 40}) {
        rec().EnergyMax = 32;
        rec().Energy = energy;
        rec().ftime = 123.0;
        timer->SetActive(true);
        for (int i = 0; i < 3; ++i) gm->TickOnce(1.0f);
        EXPECT_EQ(rec().Energy, energy);  // a count above the cap is left as it is
        EXPECT_EQ(rec().ftime, 600.0);
        EXPECT_FALSE(timer->activeSelf());
    }
}

TEST_F(Ticker, OneBelowTheCapGainsThePointAfterTheTimerRunsOut) {
    rec().EnergyMax = 32;
    rec().Energy = 31;
    rec().ftime = 2.0;
    gm->TickOnce(1.0f);  // 1 s left
    gm->TickOnce(1.0f);  // 0 s left: the point comes on the next tick
    EXPECT_EQ(rec().Energy, 31);
    EXPECT_TRUE(timer->activeSelf());
    gm->TickOnce(1.0f);
    EXPECT_EQ(rec().Energy, 32);
    EXPECT_EQ(rec().ftime, 600.0);
    EXPECT_FALSE(timer->activeSelf());  // hidden on that same tick
}

TEST_F(Ticker, FarBelowTheCapShowsTheCountdown) {
    rec().EnergyMax = 32;
    rec().Energy = 10;
    rec().ftime = 65.0;
    gm->TickOnce(1.0f);
    EXPECT_TRUE(timer->activeSelf());
    EXPECT_EQ(header->TimeEnegryText->text, "1m 4s ");
}

TEST_F(Ticker, RunsOnGameTimeAndHaltsAtTimeScaleZero) {
    rec().EnergyMax = 32;
    rec().Energy = 0;
    rec().ftime = 100.0;
    rec().timeDayReward = 50.0;
    gm->StartCoroutine(gm->UpdateReapeat(1.0f));  // the first tick runs at once
    world.Advance(3.05);
    EXPECT_DOUBLE_EQ(rec().ftime, 96.0);
    EXPECT_DOUBLE_EQ(rec().timeDayReward, 46.0);

    eng::Time::SetTimeScale(0.0f);  // the pause
    world.Advance(5.0);
    EXPECT_DOUBLE_EQ(rec().ftime, 96.0);
    EXPECT_DOUBLE_EQ(rec().timeDayReward, 46.0);

    eng::Time::SetTimeScale(1.0f);
    world.Advance(2.0);
    EXPECT_DOUBLE_EQ(rec().ftime, 94.0);
}

TEST_F(Ticker, DailyRewardBadgeAppearsWhenItsTimerRunsOut) {
    header->DayRewardNote = world.CreateObject("DayRewardNote");
    header->DayRewardNote->SetActive(false);
    rec().timeDayReward = 1.5;
    gm->TickOnce(1.0f);
    EXPECT_FALSE(header->DayRewardNote->activeSelf());
    gm->TickOnce(1.0f);
    EXPECT_TRUE(header->DayRewardNote->activeSelf());
}

} // namespace
