// The advertising component on the house-ad provider: the continue
// placement, the units, and loading.
#include "RunEndFixture.h"

namespace {

using runendtest::kLoad;
using runendtest::kWatch;
using runendtest::RunEndTest;

// Tests of the continue earned with an ad. They step the manual clock through the 2 seconds of the
// ad and then through the death countdown.
class AdContinue : public RunEndTest {
protected:
    void FallWithFullPanel() {
        // Without crystals the continue cannot be a bought one, so whatever restarts the run came
        // from the ad.
        rec().Dimonds = 0;
        // The take-off lasts 2.5 s, longer than the 0.5 s load, so the ad is ready by the time of
        // the fall unless loading fails.
        StartRun();
        Fall(500.0f, 0);
        ASSERT_TRUE(Shown(gm->DiePanel2()));
    }
};

TEST_F(AdContinue, TheRunGoesOnOnlyWhenTheAdWasWatchedToTheEnd) {
    FallWithFullPanel();
    Tap("ContineGameButton(true)");
    EXPECT_FALSE(gm->death->AdFroom->activeSelf());  // one ad continue per run
    ASSERT_TRUE(ads->Showing());
    const float countdown = gm->fd;
    // Stops 1.7 s into the 2 s ad; the 0.5 s step further down then carries it past the end.
    world.Advance(kWatch - 0.3);
    EXPECT_TRUE(gm->fillDead);            // no continue yet
    EXPECT_EQ(gm->fd, countdown);         // and the death countdown waits under the ad
    world.Advance(0.5);
    EXPECT_FALSE(ads->Showing());
    EXPECT_FALSE(gm->fillDead);
    EXPECT_FALSE(Shown(gm->DiePanel()));
    EXPECT_TRUE(gm->spawnobjects);
    EXPECT_EQ(eng::Time::timeScale(), 1.0f);
}

TEST_F(AdContinue, AnAdClosedEarlyGivesNoContinueAndTheCountdownEndsTheRun) {
    FallWithFullPanel();
    Tap("ContineGameButton(true)");
    world.Advance(1.0);
    Key(eng::Key::Escape);  // Esc closes the ad early
    EXPECT_FALSE(ads->Showing());
    EXPECT_TRUE(gm->fillDead);
    // The Esc that closed the ad must not open the pause as well.
    EXPECT_FALSE(Shown(screens.panels->PausePanel));
    // Long enough for the death countdown, which goes on once the ad is closed, to run out.
    world.Advance(4.2);
    EXPECT_TRUE(Shown(gm->EndPanel()));
    EXPECT_FALSE(gm->spawnobjects);
}

TEST_F(AdContinue, AnAdThatFailedToLoadShowsNothingAndGivesNoContinue) {
    // Has to come before the take-off: SetUp() ran only one frame after the loads began, so they
    // are still pending here.
    ads->SetFailLoads(true);  // the loads under way fail when they come due
    FallWithFullPanel();
    Tap("ContineGameButton(true)");
    EXPECT_FALSE(ads->Showing());
    EXPECT_FALSE(gm->death->AdFroom->activeSelf());  // hidden in any case
    world.Advance(4.2);
    EXPECT_TRUE(Shown(gm->EndPanel()));
}

TEST_F(RunEndTest, ALateContinueRewardDoesNotRestartAFinishedRun) {
    StartRun();
    Fall(500.0f, 0);
    world.Advance(4.2);
    ASSERT_TRUE(Shown(gm->EndPanel()));
    // Calls the reward handler directly, as if the reward arrived after the results were already
    // up.
    gm->adsManeger->RewardedAdLive_OnUserEarnedReward();
    EXPECT_FALSE(gm->spawnobjects);
    EXPECT_TRUE(Shown(gm->EndPanel()));
}

TEST_F(RunEndTest, TestUnitsReplaceEveryProductionUnit) {
    for (bool test : {false, true}) {
        auto* a = world.CreateObject("Ads")->AddComponent<dl::AdsManeger>();
        // Set before the frame below, in which the component makes its ads with the chosen units.
        a->units.Test = test;
        world.Frames(1);
        const eng::AdUnits u;
        EXPECT_EQ(ads->UnitOf(a->rewardedAdLive), test ? u.TestStr : u.RewUnitID_Live);
        EXPECT_EQ(ads->UnitOf(a->rewardedAdX2), test ? u.TestStr : u.RewUnitID_X2);
        EXPECT_EQ(ads->UnitOf(a->rewardedAdStartPack), test ? u.TestStr : u.RewUnitID_StartPack);
        EXPECT_EQ(ads->UnitOf(a->rewardedAdLevelUp), test ? u.TestStr : u.RewUnitID_LevelUp);
        EXPECT_EQ(ads->UnitOf(a->menuRewAd), test ? u.TestMenuID : u.MenuID);
    }
}

TEST_F(RunEndTest, EveryShowCallStartsAReloadAndAShownAdLoadsAgainAfterItCloses) {
    dl::AdsManeger& a = *gm->adsManeger;
    // Only the single frame of SetUp() has passed, far less than the 0.5 s a load takes.
    EXPECT_FALSE(ads->IsLoaded(a.menuRewAd));
    a.ShowMenuAd();  // not loaded: nothing shows
    EXPECT_FALSE(ads->Showing());
    world.Advance(kLoad + 0.1);
    EXPECT_TRUE(ads->IsLoaded(a.menuRewAd));
    a.ShowMenuAd();
    EXPECT_TRUE(ads->Showing());
    // Ends 0.1 s after the ad closes, too soon for the 0.5 s reload to be done.
    world.Advance(kWatch + 0.1);
    EXPECT_FALSE(ads->Showing());
    EXPECT_FALSE(ads->IsLoaded(a.menuRewAd));  // the show used it up; the show call's reload follows
    world.Advance(kLoad + 0.1);
    EXPECT_TRUE(ads->IsLoaded(a.menuRewAd));
}

TEST_F(RunEndTest, PackRewardsAreGivenOnceUntilTheirFlagIsCleared) {
    dl::AdsManeger& a = *gm->adsManeger;
    a.RewardedAdStartPack_OnUserEarnedReward();
    a.RewardedAdStartPack_OnUserEarnedReward();
    EXPECT_TRUE(a.giver);
    a.RewardedAdLevelUp_OnUserEarnedReward();
    EXPECT_TRUE(a.giver2);
}

} // namespace
