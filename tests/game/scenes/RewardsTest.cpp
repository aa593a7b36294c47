// The lobby's rewards: the chest by level, the daily cycle, the season table
// and its claim, on the real game scene with its incubator and a real save
// store.
#include "game/online/OnlineManeger.h"
#include "game/progression/EggInventory.h"
#include "game/progression/Rewards.h"
#include "game/screens/ChestScreen.h"
#include "game/screens/DailyScreen.h"
#include "tests/game/scenes/SceneFixture.h"


namespace scenetest {
namespace {

// Sums the copies over all cards, so a prize can be checked without knowing which cards were
// drawn: two eggs raise the sum by 2, whether they give one card twice or two different ones.
std::int32_t Duplicates(const dl::DataPlayer& rec) {
    std::int32_t n = 0;
    for (const auto& c : rec.cards) n += c.count;
    return n;
}
// Adds up the three kinds, for prizes whose kind is drawn at random.
std::int32_t Boosters(const dl::DataPlayer& rec) { return rec.MagniteCount + rec.RocketCount + rec.X2Count; }

// Stars needed are 10 times the level and crystals 500 times it, so level 5 gives 50 and 2500.
// Level 0 counts as level 1, and level 10 leads back to 1.
TEST(RewardTables, ChestByLevel) {
    struct Row {
        int level, stars, crystals, items, next;
    };
    const Row rows[] = {{0, 10, 500, 1, 2}, {1, 10, 500, 1, 2}, {5, 50, 2500, 5, 6}, {10, 100, 5000, 10, 1}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.level);
        const dl::ChestPrize p = dl::ChestPrize::ForLevel(r.level);
        EXPECT_EQ(p.stars, r.stars);
        EXPECT_EQ(p.crystals, r.crystals);
        EXPECT_EQ(p.boosters, r.items);
        EXPECT_EQ(p.eggs, r.items);
        EXPECT_EQ(p.nextLevel, r.next);
    }
}

// The rows take both ends of each band: places 4 and 10 share a prize and 11 starts the next one.
// Zero, a negative place and 1001 fall outside the table and pay nothing.
TEST(RewardTables, SeasonBandEdges) {
    struct Row {
        long long place;
        int eggs, crystals, boosters;
    };
    const Row rows[] = {{0, 0, 0, 0},           {1, 500, 500000, 100},  {2, 250, 250000, 50}, {3, 150, 100000, 30},
                        {4, 100, 50000, 20},    {10, 100, 50000, 20},   {11, 50, 30000, 10},  {50, 50, 30000, 10},
                        {51, 25, 20000, 10},    {100, 25, 20000, 10},   {101, 15, 15000, 10}, {500, 15, 15000, 10},
                        {501, 5, 10000, 5},     {1000, 5, 10000, 5},    {1001, 0, 0, 0},      {-3, 0, 0, 0}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.place);
        const dl::SeasonPrize p = dl::SeasonPrize::ForPlace(r.place);
        EXPECT_EQ(p.eggs, r.eggs);
        EXPECT_EQ(p.crystals, r.crystals);
        EXPECT_EQ(p.boosters, r.boosters);
    }
}

// The cases write the record's fields directly to set up a situation, trigger the pay-out by a tap
// or a call, and compare the counts before and after. Settle comes between pay-outs so that one's
// reveals don't run into the next check.
class RewardsScene : public SceneFixture {
protected:
    // Must return void for ASSERT_NE to compile. A failure there leaves this helper only, not the
    // case that called it.
    void EnterLobby() {
        MakeReturningPlayer(30);  // no day due: each case makes its own
        Enter();
        Open();
        ASSERT_NE(gm().eggInventory.get(), nullptr);
    }
    // Waits out the reveals a pay-out started.
    void Settle() {
        if (dl::EggInventory* eggs = gm().eggInventory.get()) eggs->StopSee();
        Advance(1.0);
    }
    // Reads a separate record back from the store, so it shows what was really written and not
    // what the live record holds. It can be null.
    std::unique_ptr<dl::DataPlayer> Stored() { return dl::SaveLib::ReadSave(); }
};

TEST_F(RewardsScene, AFullChestPaysItsLevelAndExtraStarsAreLost) {
    EnterLobby();
    dl::DataPlayer& rec = record();
    rec.ChestLevel = 2;
    // Level 2 needs 20 stars. The surplus 7 isn't shown in the labels and isn't carried over: the
    // count is 0 after opening, not 7.
    rec.ChestStarts = 27;
    gm().UpdateGUI();
    EXPECT_EQ(gm().chest->ChestCountStar->text, "20 / 20");
    EXPECT_EQ(gm().chest->ChestCountStar2->text, "20 / 20");
    EXPECT_TRUE(Visible("OpenChest"));
    EXPECT_FALSE(Visible("ButtonOpen"));

    const std::int32_t crystals = rec.Dimonds, boosters = Boosters(rec), cards = Duplicates(rec);
    Tap("OpenChest");
    EXPECT_EQ(rec.Dimonds - crystals, 1000);
    EXPECT_EQ(Boosters(rec) - boosters, 2);
    // The sum above would also accept one each of two kinds. These are absolute counts, so they
    // rely on the returning player starting with no boosters.
    EXPECT_TRUE(rec.MagniteCount == 2 || rec.RocketCount == 2 || rec.X2Count == 2) << "all of one kind";
    EXPECT_EQ(Duplicates(rec) - cards, 2);
    EXPECT_EQ(static_cast<int>(rec.ChestLevel), 3);
    EXPECT_EQ(static_cast<int>(rec.ChestStarts), 0);
    EXPECT_EQ(gm().chest->ChestCountStar->text, "0 / 30");
    Settle();
    EXPECT_TRUE(Visible("ButtonOpen"));
    EXPECT_FALSE(Visible("OpenChest"));

    // Not full: nothing happens.
    rec.ChestStarts = 29;
    // Level 3 needs 30 stars, so 29 is the nearest count that must be refused. It is called
    // directly because the button is hidden by now.
    gm().OpenChest();
    EXPECT_EQ(static_cast<int>(rec.ChestLevel), 3);
    EXPECT_EQ(static_cast<int>(rec.ChestStarts), 29);
}

// The whole pay-out is on the disk the moment the chest opens: a scene
// change while the reveals and the popup still run loses none of it.
TEST_F(RewardsScene, TheChestAtLevelTenIsStoredWholeBeforeItsRevealsEnd) {
    EnterLobby();
    record().ChestLevel = 10;
    record().ChestStarts = 100;
    // Puts level 10 and its 100 stars on the disk first, so that both sides of the comparison
    // below come from the store.
    dl::SaveLib::SaveNow();
    const auto before = Stored();
    ASSERT_NE(before, nullptr);
    gm().OpenChest();
    // Nothing advances the world between the opening and this load, so a prize paid only when its
    // reveal ends would be missing from the store.
    ASSERT_TRUE(scenes->LoadScene(dl::kGameSceneIndex));  // mid-reveal
    const auto after = Stored();
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->Dimonds - before->Dimonds, 5000);
    EXPECT_EQ(Boosters(*after) - Boosters(*before), 10);
    EXPECT_EQ(Duplicates(*after) - Duplicates(*before), 10);
    EXPECT_EQ(static_cast<int>(after->ChestLevel), 1);
    EXPECT_EQ(static_cast<int>(after->ChestStarts), 0);
}

TEST_F(RewardsScene, SevenDailyClaimsPayTheirDaysAndTheCycleWraps) {
    EnterLobby();
    dl::DataPlayer& rec = record();
    struct Day {
        std::int32_t crystals, rockets, x2, cards;
    };
    // Indexed by day - 1. Each day pays in one column only, and the zeros check that nothing else
    // is paid: day 4 gives 3 rockets and no crystals.
    const Day days[] = {{500, 0, 0, 0}, {0, 0, 0, 1}, {1000, 0, 0, 0}, {0, 3, 0, 0},
                        {5000, 0, 0, 0}, {0, 0, 5, 0}, {0, 0, 0, 10}};
    for (int day = 1; day <= 7; ++day) {
        SCOPED_TRACE(day);
        // A wait of zero makes the next day due at once, without running the clock.
        rec.timeDayReward = 0.0;
        gm().DayRewardUpdate();
        EXPECT_TRUE(Visible("RewDayPanel")) << "a due reward opens the panel";
        EXPECT_TRUE(gm().daily->dayRewFocus[static_cast<std::size_t>(day - 1)]->activeSelf());
        EXPECT_TRUE(Visible("DayRewardNote"));
        const std::int32_t crystals = rec.Dimonds, rockets = rec.RocketCount, x2 = rec.X2Count, cards = Duplicates(rec);
        Tap("TapDayReward(10)");
        const Day& d = days[day - 1];
        EXPECT_EQ(rec.Dimonds - crystals, d.crystals);
        EXPECT_EQ(rec.RocketCount - rockets, d.rockets);
        EXPECT_EQ(rec.X2Count - x2, d.x2);
        EXPECT_EQ(Duplicates(rec) - cards, d.cards);
        // Checked before Settle, because the wait runs down as the scene advances and would no
        // longer equal kWait.
        EXPECT_EQ(rec.timeDayReward, dl::DailyCycle::kWait);
        // Day 7 is stored as 0, so the day after it is 1 again.
        EXPECT_EQ(static_cast<int>(rec.LastDay), day % 7);
        EXPECT_EQ(Stored()->LastDay, day % 7) << "stored with the claim";
        Settle();
        EXPECT_FALSE(Visible("DayRewardNote"));
        // After day 3 this asks for day 4, after day 7 for day 1. It is the right day in the
        // cycle, so only the fresh wait can refuse it.
        gm().TapDayReward(day % 7 + 1);  // the next day, but not yet due
        EXPECT_EQ(static_cast<int>(rec.LastDay), day % 7);
    }
}

TEST_F(RewardsScene, AMissedDayRestartsTheCycleAndOnlyTheDueDayPays) {
    EnterLobby();
    dl::DataPlayer& rec = record();
    // wait is the time left in seconds, negative once the reward is overdue. Half a second past
    // the limit turns a due day of 4 into 1, and a lastDay of 9, outside the cycle, also gives 1.
    struct Case {
        double wait;
        int lastDay, due;
    };
    // -86000 s is the last moment that keeps the cycle.
    const Case cases[] = {{-86000.0, 3, 4}, {-86000.5, 3, 1}, {-400000.0, 6, 1}, {0.0, 1, 2}, {0.0, 9, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wait);
        rec.LastDay = c.lastDay;
        rec.timeDayReward = c.wait;
        EXPECT_EQ(dl::DailyCycle::Due(rec), c.due);
        const std::int32_t crystals = rec.Dimonds;
        // The refused tap must leave the wait alone too; otherwise it would use up the claim that
        // follows.
        gm().TapDayReward(c.due + 1);  // a day that isn't due
        EXPECT_EQ(rec.Dimonds, crystals);
        EXPECT_EQ(rec.timeDayReward, c.wait);
        gm().TapDayReward(c.due);
        EXPECT_EQ(static_cast<int>(rec.LastDay), c.due);
        EXPECT_EQ(rec.timeDayReward, dl::DailyCycle::kWait);
        Settle();
    }
}

// The lobby ticker ends the wait on an open panel: its claim button comes up.
TEST_F(RewardsScene, TheOpenPanelOffersTheClaimWhenTheWaitRunsOut) {
    EnterLobby();
    // Long enough for the panel to open without its claim button, and short enough to run out
    // within the 3 s below.
    record().timeDayReward = 1.5;
    Tap("ShowDayReward");
    EXPECT_TRUE(Visible("RewDayPanel"));
    EXPECT_FALSE(Visible("TapDayReward(10)"));
    Advance(3.0);
    ASSERT_TRUE(Visible("TapDayReward(10)"));
    Tap("TapDayReward(10)");
    EXPECT_EQ(static_cast<int>(record().LastDay), 1);
}

class SeasonScene : public RewardsScene {
protected:
    void TearDown() override {
        // The season state is static and outlives the scene, so without this it would leak into
        // the next case.
        dl::OnlineManeger::Reset();
        RewardsScene::TearDown();
    }
    // Season 5 runs; the player last settled season 4, and once season 4
    // was over the director asked for its place (request 2); the backend's
    // answer to request `answered` gave `place` on the board named `board`.
    void Due(int place, const std::string& board, std::uint64_t answered = 2) {
        dl::OnlineManeger::CurrentSeson = 5;
        dl::OnlineManeger::timeToEndSession = 0.0;
        record().lastSeson = 4;
        gm().seasonPlaceFor_ = 4;
        gm().seasonPlaceRequest_ = 2;
        dl::OnlineManeger::positionRequests = 2;
        // The place counts only if the answer has reached the request made for the settled season.
        // With 1 against request 2 it is an older answer, and the right board name doesn't help.
        dl::OnlineManeger::positionAnswered = answered;
        dl::OnlineManeger::positionInLeaderboard = place;
        dl::OnlineManeger::positionStatistic = board;
    }
};

TEST_F(SeasonScene, TheSettledSeasonPaysThePlaceReadFromItsOwnBoardOnce) {
    EnterLobby();
    dl::DataPlayer& rec = record();
    Tap("GoToRating");
    Advance(1.0);
    // Place 10 is the last of the 4 to 10 band: 100 eggs, 50000 crystals and 20 boosters.
    Due(10, "ScoreDistance4");
    gm().GiveSesonReward();
    ASSERT_TRUE(Visible("TapTakeSesonReward"));
    const std::int32_t crystals = rec.Dimonds, cards = Duplicates(rec);
    Tap("TapTakeSesonReward");
    EXPECT_EQ(rec.Dimonds - crystals, 50000);
    // Unlike the chest, which draws one kind, the season pays its booster figure in every kind: 20
    // of each, 60 in all.
    EXPECT_EQ(static_cast<int>(rec.RocketCount), 20);
    EXPECT_EQ(static_cast<int>(rec.X2Count), 20);
    EXPECT_EQ(static_cast<int>(rec.MagniteCount), 20);
    EXPECT_EQ(Duplicates(rec) - cards, 100);
    // Moving lastSeson up to the running season is what marks season 4 as settled and blocks the
    // second tap.
    EXPECT_EQ(rec.lastSeson, 5);
    EXPECT_EQ(Stored()->lastSeson, 5);
    EXPECT_FALSE(Visible("TapTakeSesonReward"));
    gm().TapTakeSesonReward();  // settled: a second tap pays nothing
    EXPECT_EQ(rec.Dimonds - crystals, 50000);
}

TEST_F(SeasonScene, AStaleOrMissingPlacePaysNothingAndPlaceZeroOnlySettles) {
    EnterLobby();
    dl::DataPlayer& rec = record();
    const std::int32_t crystals = rec.Dimonds;
    // A place read from another season's board, none at all (a failed
    // fetch), or one read from the right board while the season still ran.
    const struct {
        std::string board;
        std::uint64_t answered;
    } stale[] = {{"ScoreDistance3", 2}, {"ScoreDistance5", 2}, {"", 2}, {"ScoreDistance4", 1}};
    for (const auto& [board, answered] : stale) {
        SCOPED_TRACE(board + " " + std::to_string(answered));
        // Place 1 has the largest prize, so a stale place that got through would show up clearly.
        Due(1, board, answered);
        gm().GiveSesonReward();
        EXPECT_FALSE(Visible("TapTakeSesonReward"));
        // Called although the button is hidden: the claim has to check the place itself and not
        // rely on the screen.
        gm().TapTakeSesonReward();
        EXPECT_EQ(rec.Dimonds, crystals);
        EXPECT_EQ(rec.lastSeson, 4) << "not settled";
    }
    // Place 0 from the right board and request is a valid answer with no prize, so the season is
    // settled and not left waiting.
    Due(0, "ScoreDistance4");
    gm().TapTakeSesonReward();
    EXPECT_EQ(rec.Dimonds, crystals);
    // An absolute count, so it covers the stale attempts above as well.
    EXPECT_EQ(Boosters(rec), 0);
    EXPECT_EQ(rec.lastSeson, 5);
}

} // namespace
} // namespace scenetest
