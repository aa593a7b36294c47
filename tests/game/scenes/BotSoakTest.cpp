// The autoplay bot playing the whole loop (lobby, Play, fly, fall, continue
// or not, results, claim, lobby) over many seeds without a scene reload.
// Each case checks, after every report, that the record's crystals are the
// starting ones plus what the reports banked minus what the continues cost.
// Bounded: the bot flies carelessly so the dragon falls within seconds.
#include "game/progression/Rewards.h"
#include "platform/ads/HouseAds.h"
#include "tests/game/scenes/SceneFixture.h"
#include "engine/services/Services.h"
#include <optional>

namespace scenetest {
namespace {

struct SoakCase {
    std::uint64_t seed;
    bool returning;     // a returning player (else a fresh record: the guided run first)
    int paidContinues;
    bool claimX2;
    bool ads;           // house ads installed (x2 possible)
    bool failAds;       // ...that never load
};

std::ostream& operator<<(std::ostream& os, const SoakCase& c) {
    return os << "seed " << c.seed << (c.returning ? " returning" : " fresh") << " continues " << c.paidContinues
              << (c.claimX2 ? " x2" : "") << (c.ads ? (c.failAds ? " failing-ads" : " ads") : "");
}

constexpr int kLoopsPerSeed = 6;
constexpr std::int32_t kStartCrystals = 2500;  // enough for the first continues, not for all

class BotSoak : public SceneFixture, public ::testing::WithParamInterface<SoakCase> {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        scenes.reset();
        world.reset();
        eng::WorldOptions options;
        options.seed = GetParam().seed;
        world = std::make_unique<eng::World>(options);
        scenes = std::make_unique<eng::SceneManager>(*world);
        if (GetParam().ads) {
            ads = std::make_unique<plat::HouseAds>(*world, plat::HouseAdSettings{0.2, GetParam().failAds, 1.0});
            installedAds.emplace(eng::ServiceSlots{.ads = ads.get()});
        }
    }
    void TearDown() override {
        installedAds.reset();
        scenes.reset();
        ads.reset();
        SceneFixture::TearDown();
    }
    std::unique_ptr<plat::HouseAds> ads;
    std::optional<eng::ServiceScope> installedAds;
};

TEST_P(BotSoak, PlaysCompleteLoopsAndTheCrystalsAddUp) {
    const SoakCase c = GetParam();
    if (c.returning) MakeReturningPlayer(30);
    record().Dimonds = kStartCrystals;

    std::vector<nlohmann::json> reports;
    std::vector<std::string> mismatches;
    std::int64_t expected = kStartCrystals;
    std::int64_t eggsGained = 0;
    std::int64_t rewardCards = 0;  // duplicates hatched straight from the chest and daily rewards
    constexpr std::int64_t kStartDuplicates = 1;  // the first dragon, fresh or returning
    dl::GameSceneOptions options;
    options.autoplay = true;
    options.report = [&](const std::string& line) {
        const nlohmann::json r = nlohmann::json::parse(line);
        expected += r["banked"].get<std::int64_t>() + r["levelCrystals"].get<std::int64_t>() +
                    r["rewardCrystals"].get<std::int64_t>() - r["continueCost"].get<std::int64_t>() -
                    r["spent"].get<std::int64_t>();
        rewardCards += r["rewardCards"].get<std::int64_t>();
        // Every egg and every duplicate accounted for: the eggs gained (the
        // results' egg, twice with x2, one per level) are held in the list or
        // a seat, or were hatched; each hatch is one duplicate, kept as a
        // count or spent on the card's upgrades (15 × L for level L to L + 1).
        eggsGained += (r["egg"].get<bool>() ? (r["x2"].get<bool>() ? 2 : 1) : 0) + r["levels"].get<int>();
        std::int64_t held = 0, duplicates = 0;
        for (const auto& e : record().eggs) held += e.NameEgg != 0 ? 1 : 0;
        for (const auto& e : record().EggsSiting) held += e.NameEgg != 0 ? 1 : 0;
        for (const auto& card : record().cards) {
            const std::int64_t level = std::max<std::int32_t>(1, card.Level);
            duplicates += card.count + 15 * level * (level - 1) / 2;
        }
        if (duplicates != kStartDuplicates + eggsGained + rewardCards - held)
            mismatches.push_back("duplicates " + std::to_string(duplicates) + ", eggs gained " + std::to_string(eggsGained) +
                                 ", held " + std::to_string(held) + " after " + line);
        if (record().Dimonds != expected)
            mismatches.push_back("record " + std::to_string(record().Dimonds) + ", reports add up to " +
                                 std::to_string(expected) + " after " + line);
        reports.push_back(r);
    };
    Enter(options);
    dl::GameMeneger* director = dl::GameMeneger::gm;
    auto* bot = world->FindObjectOfType<dl::AutoPilot>();
    ASSERT_NE(bot, nullptr);
    bot->loop.paidContinues = c.paidContinues;
    bot->loop.claimX2 = c.claimX2;
    // Never steering away from a rock ends each flight within seconds.
    bot->tuning.dangerDepth = 0.0f;
    bot->tuning.jumpDepth = 0.0f;
    bot->tuning.maxRunSeconds = 120.0f;

    for (int step = 0; step < 3000 && static_cast<int>(reports.size()) < kLoopsPerSeed; ++step)
        Advance(1.0, 1.0 / 30.0);

    ASSERT_EQ(static_cast<int>(reports.size()), kLoopsPerSeed) << "the loop stalled";
    EXPECT_EQ(dl::GameMeneger::gm, director) << "the scene was reloaded between runs";
    for (const std::string& m : mismatches) ADD_FAILURE() << m;
    EXPECT_EQ(reports.front()["guided"].get<bool>(), !c.returning);

    int continues = 0, x2 = 0, capped = 0;
    for (std::size_t i = 0; i < reports.size(); ++i) {
        const nlohmann::json& r = reports[i];
        EXPECT_EQ(r["run"], static_cast<int>(i) + 1);
        EXPECT_FALSE(i > 0 && r["guided"].get<bool>()) << r.dump();
        const int n = r["continues"];
        EXPECT_LE(n, c.paidContinues) << r.dump();
        EXPECT_EQ(r["continueCost"], 1000 * ((1 << n) - 1)) << "the price starts at 1000 each run: " << r.dump();
        EXPECT_GT(r["distance"].get<double>(), 0.0) << r.dump();
        EXPECT_GT(r["duration"].get<double>(), 0.0) << r.dump();
        // The results bank the run's crystals once, the x2 reward once more.
        if (!r.contains("capped")) {
            EXPECT_EQ(r["banked"].get<int>(), r["crystals"].get<int>() * (r["x2"].get<bool>() ? 2 : 1)) << r.dump();
        }
        continues += n;
        x2 += r["x2"].get<bool>() ? 1 : 0;
        capped += r.contains("capped") ? 1 : 0;
    }
    EXPECT_EQ(capped, 0) << "every flight should have ended in a fall";
    if (c.paidContinues > 0) EXPECT_GT(continues, 0) << "the starting crystals pay for at least one continue";
    else EXPECT_EQ(continues, 0);
    if (c.claimX2 && c.ads && !c.failAds) EXPECT_GT(x2, 0) << "the x2 ad was ready and never claimed";
    else EXPECT_EQ(x2, 0);
    EXPECT_TRUE(dl::GameMeneger::gm->MainMenu);
}

std::vector<SoakCase> Cases() {
    std::vector<SoakCase> cases;
    // Every loop setting on a few seeds; the fresh record plays its guided run first.
    const SoakCase settings[] = {
        {0, true, 2, false, false, false}, {0, true, 0, false, false, false}, {0, true, 1, true, true, false},
        {0, true, 2, true, true, true},    {0, false, 2, true, true, false},  {0, true, 3, false, true, false},
    };
    const std::uint64_t seeds[] = {1, 2, 3, 5, 8, 13, 21, 34};
    for (std::size_t i = 0; i < std::size(seeds); ++i)
        for (std::size_t k = 0; k < std::size(settings); ++k)
            if ((i + k) % 2 == 0) {
                SoakCase s = settings[k];
                s.seed = seeds[i];
                cases.push_back(s);
            }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Seeds, BotSoak, ::testing::ValuesIn(Cases()));

} // namespace
} // namespace scenetest

namespace scenetest {
namespace {

// A flight cut at maxRunSeconds leaves through the pause panel: no results,
// its crystals wait in the run's collection and the next results bank them.
TEST_F(SceneFixture, BotLeavesACappedRunByThePauseAndTheNextResultsBankItsCrystals) {
    MakeReturningPlayer(30);
    record().Dimonds = 0;
    // A chest far from full (and, as for every returning player here, no
    // daily reward due): only the runs move the crystals.
    record().ChestLevel = dl::ChestPrize::kMaxLevel;
    std::vector<nlohmann::json> reports;
    dl::GameSceneOptions options;
    options.autoplay = true;
    options.report = [&reports](const std::string& line) { reports.push_back(nlohmann::json::parse(line)); };
    Enter(options);
    auto* bot = world->FindObjectOfType<dl::AutoPilot>();
    ASSERT_NE(bot, nullptr);
    bot->tuning.maxRunSeconds = 12.0f;
    for (int step = 0; step < 300 && reports.empty(); ++step) Advance(1.0, 1.0 / 30.0);
    ASSERT_EQ(reports.size(), 1u);
    const nlohmann::json capped = reports[0];
    ASSERT_TRUE(capped.contains("capped")) << capped.dump();
    ASSERT_GT(capped["crystals"].get<int>(), 0) << "a careful 12 s flight picks up crystals";
    EXPECT_EQ(capped["banked"], 0);
    EXPECT_EQ(record().Dimonds, 0) << "nothing is banked without results";
    EXPECT_EQ(static_cast<std::int32_t>(gm().DiamondCollected), capped["crystals"].get<std::int32_t>());

    // The next flight falls; its results bank both runs' crystals.
    bot->tuning.maxRunSeconds = 120.0f;
    bot->tuning.dangerDepth = bot->tuning.jumpDepth = 0.0f;
    for (int step = 0; step < 300 && reports.size() < 2; ++step) Advance(1.0, 1.0 / 30.0);
    ASSERT_EQ(reports.size(), 2u);
    const nlohmann::json& next = reports[1];
    EXPECT_FALSE(next.contains("capped")) << next.dump();
    EXPECT_GE(next["crystals"].get<int>(), capped["crystals"].get<int>()) << next.dump();
    EXPECT_EQ(record().Dimonds,
              next["banked"].get<int>() + next["levelCrystals"].get<int>() - next["continueCost"].get<int>());
}

} // namespace
} // namespace scenetest

namespace scenetest {
namespace {

// Playing by the real energy: once a run can't be paid the bot stops, once,
// and leaves the energy as it found it.
TEST_F(SceneFixture, BotWithoutRefillStopsWhenEnergyCantPayARun) {
    MakeReturningPlayer(2);
    std::vector<nlohmann::json> runs, stops;
    int stopped = 0;
    dl::GameSceneOptions options;
    options.autoplay = true;
    options.botSkill = "new";
    options.botStopOnNoEnergy = true;
    options.botStopped = [&stopped] { ++stopped; };
    options.report = [&](const std::string& line) {
        const nlohmann::json r = nlohmann::json::parse(line);
        (r.contains("stop") ? stops : runs).push_back(r);
    };
    Enter(options);
    auto* bot = world->FindObjectOfType<dl::AutoPilot>();
    ASSERT_NE(bot, nullptr);
    bot->tuning.dangerDepth = bot->tuning.jumpDepth = bot->tuning.shotDepth = 0.0f;
    for (int step = 0; step < 3000 && stopped == 0; ++step) Advance(1.0, 1.0 / 30.0);
    ASSERT_EQ(stopped, 1) << runs.size() << " runs and no stop";
    Advance(30.0, 1.0 / 30.0);
    EXPECT_EQ(stopped, 1);
    ASSERT_EQ(stops.size(), 1u);
    EXPECT_EQ(stops[0]["stop"], "energy");
    EXPECT_EQ(stops[0]["energy"], static_cast<int>(record().Energy));
    EXPECT_LT(static_cast<int>(record().Energy), gm().RunCost()) << "the bot refilled the energy";
    EXPECT_GE(runs.size(), 2u) << "two units of energy pay two runs";
}

TEST(BotSkill, ProfilesComeFromTheTuningFile) {
    const dl::BotSkill flawless = dl::BotSkill::Load("");
    EXPECT_EQ(flawless.reactionSeconds, 0.0f);
    EXPECT_EQ(flawless.wrongLaneChance, 0.0f);
    const dl::BotSkill fresh = dl::BotSkill::Load("new"), good = dl::BotSkill::Load("good");
    EXPECT_GT(fresh.reactionSeconds, good.reactionSeconds);
    EXPECT_GT(fresh.wrongLaneChance, good.wrongLaneChance);
    EXPECT_NO_THROW(dl::BotSkill::Load("average"));
    EXPECT_THROW(dl::BotSkill::Load("expert"), dl::DataError);
}

} // namespace
} // namespace scenetest
