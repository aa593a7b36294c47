// The rules of the boot, the backend session and the leaderboard, on plain
// records and values: names, the offline catch-up, the version check, the
// seasons, the statistic's name, the take-over of the online record and the
// rows of the rating page.
#include "game/online/Leaderboard.h"
#include "game/online/OnlineManeger.h"
#include "game/record/DataPlayer.h"
#include "game/scenes/StartScript.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

namespace {

using namespace std::chrono;
using dl::DataPlayer;
using dl::OnlineManeger;
using dl::StartScript;

// Each limit is pinned from both sides: three characters give 8 and four pass, nineteen pass and
// twenty give 7. An at sign shares code 7 with excess length, so the code alone doesn't tell the
// two apart. Display names put the level after an at sign, as in "Zoey@0".
TEST(BootRules, NameRules) {
    struct Case { const char* name; int error; };
    const Case cases[] = {
        {"abc", 8},                     // "Too short name"
        {"abcd", 0},
        {"abcdefghijklmnopqrs", 0},     // 19 characters
        {"abcdefghijklmnopqrst", 7},    // 20: "Too long name"
        {"ab@cd", 7},                   // an at sign, long enough: "Too long name"
        {"", 8},
        {"Рагнар", 0},                  // six Cyrillic letters are six characters, not twelve bytes
        {"Дра", 8},
    };
    for (const Case& c : cases) EXPECT_EQ(StartScript::NameError(c.name), c.error) << c.name;
}

// A record past the tutorial with belowCap energy missing from a cap of 32: Returning(2, 100) has
// energy 30 and 100 seconds to the next point. The other countdowns are long enough to stay
// positive after an absence of 1000 seconds.
DataPlayer Returning(int belowCap, double ftime) {
    DataPlayer rec;
    rec.FirstStudy = true;
    rec.EnergyMax = 32;
    rec.Energy = 32 - belowCap;
    rec.ftime = ftime;
    rec.timeGiveMisson = 5000;
    rec.timeDayReward = 5000;
    rec.EggsSiting.assign(3, DataPlayer::Egg{.NameEgg = 1, .UNIVERSAL_ID = 1, .sitting = true, .time = 2000});
    return rec;
}

TEST(BootRules, OfflineCatchUp) {
    // The first 100 seconds finish the running countdown and give energy 31. Of the remaining 900,
    // 600 give the 32nd point and 300 run off a fresh 600, which leaves 300. The mission and egg
    // timers simply lose 1000 seconds.
    DataPlayer away1000 = Returning(2, 100);
    StartScript::ApplyOffline(away1000, 1000.0);
    EXPECT_EQ(static_cast<int>(away1000.Energy), 32);
    EXPECT_DOUBLE_EQ(away1000.ftime, 300.0);
    EXPECT_DOUBLE_EQ(away1000.timeGiveMisson, 4000.0);
    EXPECT_DOUBLE_EQ(away1000.EggsSiting[2].time, 1000.0);

    // Three hours are 10800 seconds, enough for 18 points, but only five are missing, so the cap
    // has to hold. The countdown is checked only for lying within one 600-second period.
    DataPlayer away3h = Returning(5, 100);
    StartScript::ApplyOffline(away3h, 3 * 3600.0);
    EXPECT_EQ(static_cast<int>(away3h.Energy), 32);
    EXPECT_GE(away3h.ftime, 0.0);
    EXPECT_LT(away3h.ftime, 600.0);

    // No last session: nothing counted, but a countdown at 0 restarts at 600.
    DataPlayer unknown = Returning(3, 0);
    StartScript::ApplyOffline(unknown, std::nullopt);
    EXPECT_EQ(static_cast<int>(unknown.Energy), 29);
    EXPECT_DOUBLE_EQ(unknown.ftime, 600.0);
}

// Subtracting a negative absence would lengthen the timers, 5000 turning into 12200, so every
// countdown must stay as it was. Level and diamonds get distinctive values so that a record
// replaced by a fresh one would show.
TEST(BootRules, AClockTurnedBackCreditsNothingAndKeepsTheRecord) {
    DataPlayer rec = Returning(4, 250);
    rec.Level = 17;
    rec.Dimonds = 12345;
    StartScript::ApplyOffline(rec, -7200.0); // the last session lies two hours ahead
    EXPECT_EQ(static_cast<int>(rec.Level), 17);
    EXPECT_EQ(static_cast<int>(rec.Dimonds), 12345);
    EXPECT_EQ(static_cast<int>(rec.Energy), 28);
    EXPECT_DOUBLE_EQ(rec.ftime, 250.0);
    EXPECT_DOUBLE_EQ(rec.timeDayReward, 5000.0);
    EXPECT_DOUBLE_EQ(rec.EggsSiting[0].time, 2000.0);
}

// "1.0" and "1.0.0" count as different although they are equal as numbers. An answer without a
// "Version" entry never marks the game as outdated, whatever other keys it holds.
TEST(BootRules, VersionIsComparedAsText) {
    EXPECT_TRUE(StartScript::Outdated({{"Version", "1.0"}}, "1.0.0"));
    EXPECT_FALSE(StartScript::Outdated({{"Version", "1.0.0"}}, "1.0.0"));
    EXPECT_FALSE(StartScript::Outdated({}, "1.0.0"));
    EXPECT_FALSE(StartScript::Outdated({{"Other", "2"}}, "1.0.0"));
}

dl::LocalDateTime Local(int y, unsigned m, unsigned d, int hour) {
    return dl::LocalDateTime{local_days{year{y} / month{m} / day{d}}} + hours(hour);
}

TEST(SeasonRules, SeasonsAreFourteenDaysFromTheEndOfOctober2021) {
    OnlineManeger::Reset();
    DataPlayer rec;
    // The boundary after 31 October is 14 November at midnight. From noon on 1 November that is 12
    // days and 12 hours, or 1080000 seconds. startDate ends up on that coming boundary, not on the
    // day the season began.
    OnlineManeger::ComputeSeason(Local(2021, 11, 1, 12), &rec);
    EXPECT_EQ(OnlineManeger::CurrentSeson, 2);
    EXPECT_DOUBLE_EQ(OnlineManeger::timeToEndSession, (12 * 24 + 12) * 3600.0);
    EXPECT_EQ(OnlineManeger::startDate, Local(2021, 11, 14, 0));
    EXPECT_EQ(rec.lastSeson, 2); // the first season the record sees

    // The boundary instant itself still belongs to the season that ends there, with no time left.
    OnlineManeger::ComputeSeason(Local(2021, 10, 31, 0), &rec);
    EXPECT_EQ(OnlineManeger::CurrentSeson, 1);
    EXPECT_DOUBLE_EQ(OnlineManeger::timeToEndSession, 0.0);

    DataPlayer behind;
    behind.lastSeson = 3;
    // Day 47 after the first boundary: season 5 covers the days after 42 up to 56. Nine days would
    // remain by the calendar, but the record still stands at season 3, so zero is expected.
    // ComputeSeason leaves lastSeson at 3.
    const dl::LocalDateTime inSeason5 = Local(2021, 10, 31, 0) + days(14 * 3 + 5);
    OnlineManeger::ComputeSeason(inSeason5, &behind);
    EXPECT_EQ(OnlineManeger::CurrentSeson, 5);
    EXPECT_DOUBLE_EQ(OnlineManeger::timeToEndSession, 0.0); // the finished season's reward is due
    EXPECT_EQ(behind.lastSeson, 3);
}

// The number comes from the second argument, even when it is larger than the first. A 1 in either
// place gives the bare name without a number.
TEST(LeaderboardRules, StatisticNameFollowsTheRecordsLastSeason) {
    EXPECT_EQ(OnlineManeger::StatisticName(1, 7), "ScoreDistance");
    EXPECT_EQ(OnlineManeger::StatisticName(5, 1), "ScoreDistance");
    EXPECT_EQ(OnlineManeger::StatisticName(5, 4), "ScoreDistance4");
    EXPECT_EQ(OnlineManeger::StatisticName(2, 7), "ScoreDistance7");
}

std::map<std::string, eng::UserDataRecord> Online(const std::string& json) { return {{"DataClass", {json, ""}}}; }

// The calls build on one another: the second starts from the level 15 and score 3000 that the
// first took over. Level and score only rise here, while the ban follows the online value in both
// directions.
TEST(SessionRules, TakeOverOfTheOnlineRecord) {
    OnlineManeger::Reset();
    DataPlayer rec;
    // Marks the tutorial as done; the newcomer at the end shows that otherwise nothing is taken
    // over.
    rec.FirstStudy = true;
    rec.Level = 9;
    rec.Record = 1200.4f;
    ASSERT_TRUE(OnlineManeger::TakeOver(rec, Online(R"({"Ban":0,"Level":15,"Score":3000,"Diamond":1,"scoreAdd":0})")));
    EXPECT_EQ(static_cast<int>(rec.Level), 15);
    EXPECT_FLOAT_EQ(static_cast<float>(rec.Record), 3000.0f);
    EXPECT_FALSE(rec.Ban);

    ASSERT_TRUE(OnlineManeger::TakeOver(rec, Online(R"({"Ban":1,"Level":5,"Score":10,"Diamond":1,"scoreAdd":0})")));
    EXPECT_EQ(static_cast<int>(rec.Level), 15); // a lower online level leaves the local one
    EXPECT_FLOAT_EQ(static_cast<float>(rec.Record), 3000.0f);
    EXPECT_TRUE(rec.Ban);
    ASSERT_TRUE(OnlineManeger::TakeOver(rec, Online(R"({"Ban":0,"Level":5,"Score":10,"Diamond":1,"scoreAdd":0})")));
    EXPECT_FALSE(rec.Ban); // cleared on the backend, cleared here

    // Not valid JSON: nothing taken over, the online record stays as it was.
    rec.Ban = false;
    const auto before = OnlineManeger::playerOnline;
    // The text breaks off after a complete "Ban":1, so code that applied fields while still
    // reading would already have banned the player.
    EXPECT_FALSE(OnlineManeger::TakeOver(rec, Online(R"({"Ban":1,"Level":)")));
    EXPECT_FALSE(rec.Ban);
    ASSERT_TRUE(before && OnlineManeger::playerOnline);
    EXPECT_EQ(OnlineManeger::playerOnline->Ban, before->Ban);

    // A player in the tutorial takes nothing over.
    DataPlayer newcomer;
    newcomer.Level = 1;
    // The result is true although nothing changed, so true must not be read as "the record was
    // updated".
    EXPECT_TRUE(OnlineManeger::TakeOver(newcomer, Online(R"({"Ban":1,"Level":40,"Score":1,"Diamond":1,"scoreAdd":0})")));
    EXPECT_EQ(static_cast<int>(newcomer.Level), 1);
    EXPECT_FALSE(newcomer.Ban);
}

TEST(SessionRules, UploadNeedsARead) {
    OnlineManeger::Reset();
    // A live record is in place, so the refusal below comes from the missing read and not from a
    // missing player.
    DataPlayer::dataPlayer = std::make_unique<DataPlayer>();
    EXPECT_FALSE(OnlineManeger::SaveApperiance()); // before any user-data read
    DataPlayer::dataPlayer->PlayerName = {'Z', 'o', 'e', 'y'};
    EXPECT_EQ(OnlineManeger::DisplayNameOf(*DataPlayer::dataPlayer), "Zoey@0");
    // The live record is static and would otherwise carry over into later tests.
    DataPlayer::dataPlayer.reset();
}

TEST(LeaderboardRules, Rows) {
    using dl::LeaderboardRowView;
    // Top takes a zero-based index and shows it as a one-based place; medal 0 means none. The text
    // after the at sign becomes the level, and a name without one keeps its full text and gets
    // level 1.
    const LeaderboardRowView first = LeaderboardRowView::Top(0, "Ragnar@12", "900");
    EXPECT_EQ(first.place, 1);
    EXPECT_EQ(first.medal, 1);
    EXPECT_EQ(first.name, "Ragnar");
    EXPECT_EQ(first.level, "12");
    EXPECT_EQ(first.score, "900");
    const LeaderboardRowView fourth = LeaderboardRowView::Top(3, "Ida@0", "5");
    EXPECT_EQ(fourth.place, 4);
    EXPECT_EQ(fourth.medal, 0);
    EXPECT_EQ(fourth.level, "1"); // level "0" shows as 1
    EXPECT_TRUE(LeaderboardRowView::Top(5, "", "1").removed);
    const LeaderboardRowView bare = LeaderboardRowView::Top(6, "Outsider", "3");
    EXPECT_EQ(bare.name, "Outsider");
    EXPECT_EQ(bare.level, "1");

    const LeaderboardRowView none = LeaderboardRowView::Own(0, 0, "Ragnar", "0"); // no entry
    EXPECT_EQ(none.place, 0);
    EXPECT_EQ(none.medal, 0);
    EXPECT_EQ(none.level, "1");
    EXPECT_EQ(none.score, "0");
    // Own takes the place as shown, already one-based: 2 gives medal 2.
    EXPECT_EQ(LeaderboardRowView::Own(2, 7, "Ragnar", "10").medal, 2);
}

// The whole text is compared, so reordering fields or adding spaces fails the test. Reading back
// refuses an array in place of an object and a string in place of a number.
TEST(SessionRules, OnlineRecordJsonKeepsItsFieldOrder) {
    dl::PlayerOnlineData d{.Ban = 1, .Level = 2, .Score = 3, .Diamond = 4, .scoreAdd = 5};
    EXPECT_EQ(d.ToJson(), R"({"Ban":1,"Level":2,"Score":3,"Diamond":4,"scoreAdd":5})");
    auto back = dl::PlayerOnlineData::FromJson(d.ToJson());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->scoreAdd, 5);
    EXPECT_FALSE(dl::PlayerOnlineData::FromJson("[1,2]"));
    EXPECT_FALSE(dl::PlayerOnlineData::FromJson(R"({"Ban":"yes"})"));
}

} // namespace
