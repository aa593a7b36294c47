// Missions and achievements on a live record: the per-flight counter, the
// plain-goal comparison, the distinct daily draw, the achievement's growth and
// finish, texts kept in the language of their day, and the templates of data/.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "game/events/RunEvents.h"
#include "game/missions/MissionCounters.h"
#include "game/missions/MissionsJson.h"
#include "game/missions/MissonGUI.h"
#include "game/missions/MissonManager.h"
#include "game/record/DataPlayer.h"
#include "game/record/RecordText.h"
#include "game/tuning/DataFile.h"

namespace {

using dl::MissonElement;
using dl::MissonElementScript;
using dl::MissonGUI;
using dl::MissonManager;

// Drives the mission and achievement rules through one MissonManager in a bare world, against a
// fresh DataPlayer record. The fixture swaps the manager's callbacks for recorders, so payouts,
// reported percentages and claim follow-ups land in plain fields that the tests read. A test gives
// the manager templates, moves counters through MissonGUI's static calls or through run events,
// calls UpdateMisson to bring the rows up to date, and presses Claim on a row. The record and the
// data directory are shared by the whole process, so a change to either has to be undone before
// the next test.
struct Paid {
    int kind, count;
    bool operator==(const Paid&) const = default;
};

class MissionsTest : public ::testing::Test {
protected:
    eng::World world;
    // Belongs to the object in world; the fixture only borrows it and must not delete it.
    MissonManager* mm = nullptr;
    // Read each time MissonText is called, so assigning it in mid-test acts as a language switch.
    std::string language = "en";
    // One entry per PayReward call, in order: the size counts the paid claims and back() is the
    // latest one.
    std::vector<Paid> paid;
    std::vector<double> reported;
    int afterClaims = 0;

    void SetUp() override {
        // Handlers are registered outside the world, so one left by an earlier test would still
        // hear this test's events. They are cleared at both ends.
        dl::RunEvents::Clear();
        dl::DataPlayer::dataPlayer = std::make_unique<dl::DataPlayer>();
        mm = world.CreateObject("Missons")->AddComponent<MissonManager>();
        // Stands in for the text table: row 17 reads "en17" or "ru17", which shows both the row
        // and the language used.
        mm->MissonText = [this](int row) { return language + std::to_string(row); };
        mm->PayReward = [this](int k, int n) { paid.push_back({k, n}); };
        mm->ReportAchievement = [this](const std::string& id, double pct) {
            // Achievement() is the source of this id, so a report under another id fails at the
            // call itself.
            EXPECT_EQ(id, "ach_test");
            reported.push_back(pct);
        };
        mm->AfterClaim = [this] { ++afterClaims; };
        mm->ParentObjects = eng::CreateUIObject(world, "Daily", nullptr, {1000, 1000});
        mm->ParentObjectsAchivment = eng::CreateUIObject(world, "Achievements", nullptr, {1000, 1000});
        // A minimal row built without the game's own prefab. It wires by hand the widgets that the
        // tests read back, and creates them in the world it is handed, not in the captured
        // fixture's.
        mm->UIPrefab = eng::Template([](eng::World& w) {
            eng::GameObject* root = eng::CreateUIObject(w, "Row", nullptr, {900, 150});
            auto* row = root->AddComponent<MissonGUI>();
            row->NameMisson = eng::CreateUIObject(w, "Name", root, {500, 80})->AddComponent<eng::Text>();
            row->CurrentCount = eng::CreateUIObject(w, "Count", root, {500, 80})->AddComponent<eng::Text>();
            row->SliderProgress = eng::CreateUIObject(w, "Bar", root, {500, 20})->AddComponent<eng::Slider>();
            row->ClaimButton = eng::CreateUIObject(w, "Claim", root, {200, 80});
            row->Resorse = eng::CreateUIObject(w, "Resorse", root, {200, 80});
            return root;
        });
    }
    // Runs before the fixture's members are destroyed, so the world's objects outlive the record
    // and must not need it while they go.
    void TearDown() override {
        dl::RunEvents::Clear();
        dl::DataPlayer::dataPlayer.reset();
    }
    dl::DataPlayer& rec() { return *dl::DataPlayer::dataPlayer; }

    // The id doubles as the title's text row and shifts the reward: Mission(1, 1, 10) is titled
    // "en1" and pays 101. It should equal the template's index in the list, a rule the loader
    // enforces.
    static MissonElementScript Mission(int id, int counter, int goal) {
        MissonElementScript t;
        t.UNIVERSAL_ID = id;
        t.NameMisson = id;
        t.parametrID = counter;
        t.parametrNeedCount = goal;
        t.rewardItemId = 1;
        t.rewardCount = 100 + id;
        return t;
    }
    // Goal 10, multiplier 1, reward 50 growing by 25, four levels.
    static MissonElementScript Achievement(int counter) {
        MissonElementScript t;
        // Three text rows make one title: 17 in colour on its own line, then 18, the goal and 19
        // on the next.
        t.NameMisson = 17;
        t.CollectText_1000 = 18;
        t._AfterCollectText = 19;
        t.ID_CLOUD_PLAY = "ach_test";
        t.parametrID = counter;
        t.parametrNeedCount = 10;
        t.Multipler = 1;
        t.MaxLevel = 4;
        t.rewardItemId = 1;
        t.rewardCount = 50;
        t.MultiplerReward = 25;
        return t;
    }
    // Collects the active children in order, so hidden ones don't shift the indexes. The tests ask
    // again after a refresh instead of keeping old row pointers.
    std::vector<MissonGUI*> Rows(const eng::Ref<eng::GameObject>& parent) {
        std::vector<MissonGUI*> out;
        for (std::size_t i = 0; i < parent->transform()->childCount(); ++i)
            if (parent->transform()->GetChild(i)->gameObject()->activeSelf())
                out.push_back(parent->transform()->GetChild(i)->gameObject()->GetComponent<MissonGUI>());
        return out;
    }
};

// A start zeroes the progress while it is below 5000, so 3200 gives way to 1000 instead of adding
// up to 4200. At 5100 the goal is met, and neither the next start nor the end of a 200 flight
// alters it.
TEST_F(MissionsTest, TheFlightDistanceRestartsEachRunUntilItsGoalIsReached) {
    mm->missonElementsPrefabs = {Mission(0, dl::MissionCounter::FlightDistance, 5000)};
    rec().missonElements = {mm->MissonGive(0)};
    // Events reach the record only through this connection, so it comes before the first Emit and
    // its result is held to the end of the test.
    auto link = dl::MissionCounters::Connect();
    // Looks the mission up in the record on each call, so no reference has to survive the event
    // handlers.
    auto progress = [&] { return rec().missonElements[0].parametrCurrentCount; };
    struct Step {
        dl::RunEventKind kind;
        int amount;
        int expected;
    };
    const Step steps[] = {
        {dl::RunEventKind::RunStarted, 1, 0},   {dl::RunEventKind::RunEnded, 3200, 3200},
        {dl::RunEventKind::RunStarted, 1, 0},   {dl::RunEventKind::RunEnded, 1000, 1000},  // lower, still taken
        {dl::RunEventKind::RunStarted, 1, 0},   {dl::RunEventKind::RunEnded, 5100, 5100},
        {dl::RunEventKind::RunStarted, 1, 5100}, {dl::RunEventKind::RunEnded, 200, 5100},  // reached: kept
    };
    for (const Step& s : steps) {
        dl::RunEvents::Emit({s.kind, s.amount});
        // Checked straight after Emit with no frame in between: the handlers have to run inside
        // the call.
        EXPECT_EQ(progress(), s.expected) << static_cast<int>(s.kind) << " " << s.amount;
    }
}

// The restart check uses parametrNeedCount alone and ignores Multipler. With 4 the player sees 40,
// yet 12 survives because it is not below 10, while 9 is dropped to 0.
TEST_F(MissionsTest, TheRestartComparesAnAchievementWithItsPlainGoal) {
    mm->AchivmentPrefabs = {Achievement(dl::MissionCounter::FlightKills)};
    rec().Achivments = {mm->AchivmentGive(0)};
    // A reference into the record's vector, valid here because nothing in this test adds or
    // removes achievements.
    MissonElement& a = rec().Achivments[0];
    a.Multipler = 4;  // the goal shown is 40
    a.parametrCurrentCount = 12;
    MissonGUI::ParametrZeroChange(dl::MissionCounter::FlightKills, 0);
    EXPECT_EQ(a.parametrCurrentCount, 12);  // at or above the plain 10: kept
    a.parametrCurrentCount = 9;
    MissonGUI::ParametrZeroChange(dl::MissionCounter::FlightKills, 0);
    EXPECT_EQ(a.parametrCurrentCount, 0);
    MissonGUI::ParametrChange(99, 5);  // nobody follows counter 99
    EXPECT_EQ(a.parametrCurrentCount, 0);
}

TEST_F(MissionsTest, TheDailyDrawHoldsDistinctMissionsAndWaitsForItsDay) {
    for (int i = 0; i < 5; ++i) mm->missonElementsPrefabs.push_back(Mission(i, i, 10));
    // Five independent picks out of five would all differ in only 120 of 3125 draws, so twenty
    // seeds leave no room for a lucky pass.
    for (int seed = 0; seed < 20; ++seed) {
        world.random().Seed(static_cast<std::uint64_t>(seed));
        mm->DefualtMissonCount = 5;  // every template: only distinct draws can end
        // The timer holds the time left: at zero a draw is due, and the draw sets it back to kDay.
        rec().timeGiveMisson = 0.0;
        // Two copies of mission 0 must be replaced, not kept: the list ends with 5 entries, not 7.
        rec().missonElements = {mm->MissonGive(0), mm->MissonGive(0)};  // yesterday's go
        mm->NewMissons();
        std::set<int> ids;
        for (const MissonElement& m : rec().missonElements) ids.insert(m.UNIVERSAL_ID);
        ASSERT_EQ(rec().missonElements.size(), 5u);
        EXPECT_EQ(ids.size(), 5u);
        EXPECT_EQ(rec().timeGiveMisson, MissonManager::kDay);
    }
    // A copy, not a reference, so the comparison below would notice a redraw of the record's own
    // list.
    const auto drawn = rec().missonElements;
    rec().timeGiveMisson = 1.0;  // the day isn't over
    mm->NewMissons();
    EXPECT_EQ(rec().missonElements, drawn);
}

// The goals are 10 times a multiplier that runs 1, 4, 10, 22, each twice the one before plus 2.
// The reward climbs by 25 from 50, and the fourth claim is the last.
TEST_F(MissionsTest, AnAchievementGrowsWithEachClaimAndFinishesAtItsLastLevel) {
    mm->AchivmentPrefabs = {Achievement(dl::MissionCounter::Kills)};
    mm->UpdateMisson();  // builds the list once
    ASSERT_EQ(rec().Achivments.size(), 1u);
    struct Claim {
        int goal, reward;
    };
    const Claim claims[] = {{10, 50}, {40, 75}, {100, 100}, {220, 125}};
    for (const Claim& c : claims) {
        const MissonElement& a = rec().Achivments[0];
        EXPECT_EQ(MissonGUI::Goal(a), c.goal);
        EXPECT_EQ(a.rewardCount, c.reward);
        // The counter is at 0 here, since the previous claim cleared it, so this leaves it one
        // short: 9, 39, 99, then 219.
        MissonGUI::ParametrChange(dl::MissionCounter::Kills, c.goal - 1);
        mm->UpdateMisson();
        Rows(mm->ParentObjectsAchivment)[0]->Claim();  // one short: nothing happens
        // The pointer difference is the loop index, which equals the payouts made so far: 2 on the
        // third pass. It works only while c is a reference into claims.
        EXPECT_EQ(paid.size() + 0, static_cast<std::size_t>(&c - claims));
        // Lands exactly on the goal, so reaching it is enough and passing it isn't needed.
        MissonGUI::ParametrChange(dl::MissionCounter::Kills, 1);
        mm->UpdateMisson();
        MissonGUI* row = Rows(mm->ParentObjectsAchivment)[0];
        EXPECT_TRUE(row->ClaimButton->activeSelf());
        row->Claim();
        EXPECT_EQ(paid.back(), (Paid{1, c.reward}));
        EXPECT_EQ(rec().Achivments[0].parametrCurrentCount, 0);
    }
    // One report per paid level, each a quarter of the four levels; the early taps report nothing.
    EXPECT_EQ(reported, (std::vector<double>{25, 50, 75, 100}));
    EXPECT_EQ(afterClaims, 8);  // every tap refreshes and saves, paid or not

    // Finished: "Завершено", a full bar and no claim, while the counter still grows.
    MissonGUI::ParametrChange(dl::MissionCounter::Kills, 5000);
    mm->UpdateMisson();
    MissonGUI* row = Rows(mm->ParentObjectsAchivment)[0];
    // The fixture's MissonText would give "en" and a number, so this text doesn't come from it.
    EXPECT_EQ(row->CurrentCount->text, "Завершено");
    EXPECT_FALSE(row->ClaimButton->activeSelf());
    EXPECT_FALSE(row->Resorse->activeSelf());
    EXPECT_FLOAT_EQ(row->SliderProgress->normalizedValue(), 1.0f);
    EXPECT_EQ(rec().Achivments[0].parametrCurrentCount, 5000);
    // Calls Claim directly although the button is hidden: the refusal has to be in Claim itself,
    // not just in the row's look.
    row->Claim();
    EXPECT_EQ(paid.size(), 4u);
    const nlohmann::json dump = dl::MissionsJson(rec());
    EXPECT_EQ(dump["achievements"][0]["level"], 4);
    EXPECT_EQ(dump["achievements"][0]["claimable"], false);
}

// A title is composed when its mission or achievement is created. The first UpdateMisson builds
// the achievement, so it has to run before the language switch for the "en" title to be expected.
TEST_F(MissionsTest, AClaimedMissionGoesAndTitlesKeepTheLanguageOfTheirDay) {
    mm->missonElementsPrefabs = {Mission(0, 0, 10), Mission(1, 1, 10)};
    mm->AchivmentPrefabs = {Achievement(8)};
    rec().missonElements = {mm->MissonGive(0), mm->MissonGive(1)};
    mm->UpdateMisson();
    language = "ru";  // a switch after the draw
    mm->UpdateMisson();
    std::vector<MissonGUI*> rows = Rows(mm->ParentObjects);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]->NameMisson->text, "en0");
    EXPECT_EQ(Rows(mm->ParentObjectsAchivment)[0]->NameMisson->text, "<color=#FF7900>en17</color>\nen18 10 en19");
    EXPECT_EQ(rows[0]->CurrentCount->text, "0 / 10");

    // Goes 15 past the goal of 10 to show that the label is capped.
    MissonGUI::ParametrChange(0, 25);
    mm->UpdateMisson();
    rows = Rows(mm->ParentObjects);
    EXPECT_EQ(rows[0]->CurrentCount->text, "10 / 10");  // clamped to the goal
    EXPECT_FALSE(rows[1]->ClaimButton->activeSelf());
    rows[1]->Claim();  // not reached: nothing paid, still refreshed
    EXPECT_TRUE(paid.empty());
    rows[0]->Claim();
    EXPECT_EQ(paid, (std::vector<Paid>{{1, 100}}));
    ASSERT_EQ(rec().missonElements.size(), 1u);
    // Checked by id because the remaining mission has moved from index 1 to 0.
    EXPECT_EQ(rec().missonElements[0].UNIVERSAL_ID, 1);
    EXPECT_EQ(Rows(mm->ParentObjects).size(), 1u);
    EXPECT_EQ(afterClaims, 2);
}

TEST_F(MissionsTest, TheTemplatesOfDataLoadAndAFaultyFileIsRefused) {
    // Reads the real data, so it must run before the data directory is redirected below.
    const dl::MissonTemplates t = MissonManager::LoadTemplates();
    EXPECT_EQ(t.missions.size(), 17u);  // one daily mission per counter
    // Index and counter must agree, so the 17 missions cover counters 0 to 16 with no gap or
    // repeat.
    for (std::size_t i = 0; i < t.missions.size(); ++i) EXPECT_EQ(t.missions[i].parametrID, static_cast<int>(i));
    EXPECT_EQ(t.achievements.size(), 9u);
    for (const MissonElementScript& a : t.achievements) {
        EXPECT_FALSE(a.ID_CLOUD_PLAY.empty());
        EXPECT_GE(a.MaxLevel, 1);
        EXPECT_LE(a._AfterCollectText, 43);
    }

    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "dl_missions_test";
    std::filesystem::create_directories(dir);
    // The first text asks for two daily missions from a single template, which a draw without
    // repeats could never fill. The second gives id 3 to the template at index 0.
    const std::pair<const char*, const char*> bad[] = {
        {R"({"DefualtMissonCount": 2, "missions": [{"UNIVERSAL_ID": 0, "NameMisson": 0, "parametrID": 0,
             "parametrNeedCount": 1, "rewardItemId": 1, "rewardCount": 1}], "achievements": []})",
         "DefualtMissonCount"},
        {R"({"DefualtMissonCount": 1, "missions": [{"UNIVERSAL_ID": 3, "NameMisson": 0, "parametrID": 0,
             "parametrNeedCount": 1, "rewardItemId": 1, "rewardCount": 1}], "achievements": []})",
         "missions[0].UNIVERSAL_ID"},
    };
    dl::DataFile::SetDataDir(dir);
    for (const auto& [text, field] : bad) {
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // LoadTemplates opens it. Opening it also discards the previous case's text.
        std::ofstream(dir / MissonManager::kFile) << text;
        try {
            MissonManager::LoadTemplates();
            ADD_FAILURE() << field;
        } catch (const dl::DataError& e) {
            EXPECT_EQ(e.field(), field) << e.what();
        }
    }
    // The directory setting outlasts the test, so it is restored before the folder is deleted;
    // later loads would otherwise look in a missing place.
    dl::DataFile::SetDataDir({});
    std::filesystem::remove_all(dir);
}

} // namespace
