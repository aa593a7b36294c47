// The claim of a run's rewards, plain and doubled, and the way back to the lobby.
#include "RunEndFixture.h"

namespace {

using runendtest::RunEndTest;

class Claim : public RunEndTest {
protected:
    // Results of a run of 2850 m (2 experience) with 100 crystals and a purple egg.
    void ResultsWithEgg() {
        rec().Dimonds = 0;
        rec().Level = 5;
        rec().needXp = 100000;
        StartRun();
        Fall(2850.0f, 100);
        world.Advance(4.2);
        ASSERT_TRUE(Shown(gm->EndPanel()));
        // The results' egg is a draw; make this one's certain.
        if (gm->egc.NameEgg != 0) rec().eggs.pop_back();
        gm->egc = dl::EggInventory::EggGive(1);
        rec().eggs.push_back(gm->egc);
    }
};

TEST_F(Claim, WatchingTheX2AdGrantsTheRewardsOnceMoreAndClaimsOnce) {
    ResultsWithEgg();
    Tap("ClaimReward(true)");
    ASSERT_TRUE(ads->Showing());
    EXPECT_EQ(eng::Time::timeScale(), 0.0f);
    world.Advance(1.0);
    EXPECT_EQ(static_cast<int>(rec().Dimonds), 100);  // not yet: the ad is still running
    EXPECT_FALSE(gm->claiming);
    world.Advance(1.2);  // watched to the end
    EXPECT_FALSE(ads->Showing());
    EXPECT_EQ(static_cast<int>(rec().Dimonds), 200);
    EXPECT_EQ(static_cast<int>(rec().Xp), 4);
    EXPECT_EQ(rec().eggs.size(), 2u);
    EXPECT_EQ(rec().eggs[1], rec().eggs[0]);
    EXPECT_TRUE(gm->claiming);

    // Nothing grants or claims a second time: not the buttons, not the keys.
    gm->ClaimReward(false);
    gm->ClaimReward(true);
    Key(eng::Key::Enter);
    world.Advance(kLoadAndWatch());
    FinishClaim();
    EXPECT_EQ(static_cast<int>(rec().Dimonds), 200);
    EXPECT_EQ(static_cast<int>(rec().Xp), 4);
    EXPECT_EQ(rec().eggs.size(), 2u);
    EXPECT_TRUE(gm->MainMenu);
    EXPECT_FALSE(gm->claiming);
}

TEST_F(Claim, AnX2AdClosedEarlyOrNotLoadedGrantsNothingAndThePlainClaimStillWorks) {
    ResultsWithEgg();
    Tap("ClaimReward(true)");
    ASSERT_TRUE(ads->Showing());
    world.Advance(1.0);
    ads->SetFailLoads(true);  // the reload that follows the show will fail
    Tap("HouseAdClose");
    world.Frames(1);
    EXPECT_FALSE(ads->Showing());
    EXPECT_EQ(eng::Time::timeScale(), 1.0f);
    world.Advance(3.0);
    EXPECT_EQ(static_cast<int>(rec().Dimonds), 100);
    EXPECT_FALSE(gm->claiming);

    Tap("ClaimReward(true)");      // not ready: nothing shows
    world.Frames(2);
    EXPECT_FALSE(ads->Showing());
    EXPECT_EQ(static_cast<int>(rec().Dimonds), 100);

    Tap("ClaimReward(false)");
    FinishClaim();
    EXPECT_TRUE(gm->MainMenu);
    EXPECT_EQ(static_cast<int>(rec().Dimonds), 100);
    EXPECT_EQ(rec().eggs.size(), 1u);
}

TEST_F(Claim, TheClaimClearsTheTrackReportsTheRunAndReopensTheLobby) {
    rec().missonElements = {Following(1, 5000, 10), Following(2, 100000, 1000)};
    StartRun();
    world.CreateObject("Rock", container);
    world.CreateObject("Crystal", container);
    Fall(1234.5f, 0);
    gm->ContineGameButton(true);  // the ad continue of this run is used up ...
    EXPECT_FALSE(gm->death->AdFroom->activeSelf());
    world.Advance(kWatchTime() + 0.2);
    EXPECT_TRUE(gm->spawnobjects);
    Fall(1234.5f, 0);
    world.Advance(4.2);
    Tap("ClaimReward(false)");
    EXPECT_TRUE(gm->claimScreen->backgoudn->raycastTarget);  // the claim takes every touch
    FinishClaim();
    EXPECT_EQ(container->childCount(), 0u);
    EXPECT_FALSE(Shown(gm->EndPanel()));
    EXPECT_FALSE(Shown(gm->DiePanel()));
    EXPECT_TRUE(gm->death->AdFroom->activeSelf());  // ... and is back for the next one
    EXPECT_FALSE(gm->claimScreen->backgoudn->raycastTarget);
    EXPECT_EQ(static_cast<float>(gm->distance), 0.0f);
    EXPECT_EQ(rec().missonElements[0].parametrCurrentCount, 1234);  // 1234.5 rounds to even
    EXPECT_EQ(rec().missonElements[1].parametrCurrentCount, 2234);
    EXPECT_TRUE(gm->MainMenu);
    EXPECT_EQ(eng::Time::timeScale(), 1.0f);
    // The first claim after the tutorial asks for a review instead of an ad, and says so on disk.
    EXPECT_TRUE(rec().Review);
    EXPECT_TRUE(dl::SaveLib::ReadSave()->Review);
}

TEST_F(Claim, TwoBankedLevelsComeOneAtTheLobbyAndTheNextAsTheCoverLifts) {
    rec().Level = 2;
    rec().needXp = 210;
    rec().Xp = 3000;
    StartRun();
    Fall(10.0f, 0);
    world.Advance(4.2);
    EXPECT_EQ(static_cast<int>(rec().Level), 2);
    Tap("ClaimReward(false)");
    ASSERT_TRUE(AdvanceUntil([&] { return gm->MainMenu; }, 10.0));
    EXPECT_EQ(static_cast<int>(rec().Level), 3);
    EXPECT_EQ(gm->levelUp->UpLevelText->text, "3");
    world.Advance(0.6);
    EXPECT_EQ(static_cast<int>(rec().Level), 4);
    EXPECT_EQ(gm->levelUp->UpLevelText->text, "4");
    EXPECT_EQ(static_cast<int>(rec().Xp), 2475);
    world.Advance(5.0);
    EXPECT_EQ(static_cast<int>(rec().Level), 4);  // one level per GiveXp call
}

} // namespace
