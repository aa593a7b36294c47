// The autoplay bot over many seeds: every run ends with one report line,
// the scene reloads for the next run, nothing crashes. Bounded: runs are cut
// at 90 s of game time and each seed flies two runs.
#include "tests/scene/SceneFixture.h"

namespace scenetest {
namespace {

class BotSoak : public SceneFixture, public ::testing::WithParamInterface<std::uint64_t> {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        scenes.reset();
        world.reset();
        eng::WorldOptions options;
        options.seed = GetParam();
        world = std::make_unique<eng::World>(options);
        scenes = std::make_unique<eng::SceneManager>(*world);
    }
};

TEST_P(BotSoak, FliesRunsAndReportsEachOne) {
    std::vector<nlohmann::json> reports;
    int finished = 0;
    dl::GameSceneOptions options;
    options.autoplay = true;
    options.report = [&reports](const std::string& line) { reports.push_back(nlohmann::json::parse(line)); };
    options.runFinished = [&finished] { ++finished; };
    Enter(options);
    // The bot of each load keeps the same tuning but a shorter cap.
    auto cap = [this] {
        if (auto* bot = world->FindObjectOfType<dl::AutoPilot>()) bot->tuning.maxRunSeconds = 90.0f;
    };
    for (int step = 0; step < 600 && finished < 2; ++step) {
        cap();
        Advance(1.0, 1.0 / 30.0);
    }
    ASSERT_EQ(finished, 2);
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_TRUE(reports[0]["guided"].get<bool>()) << "a fresh record starts with the guided run";
    EXPECT_FALSE(reports[1]["guided"].get<bool>());
    for (const nlohmann::json& r : reports) {
        for (const char* key : {"run", "distance", "crystals", "pickups", "kills", "duration"})
            EXPECT_TRUE(r.contains(key)) << key << " in " << r.dump();
        EXPECT_GT(r["distance"].get<double>(), 0.0) << r.dump();
        EXPECT_GT(r["duration"].get<double>(), 0.0) << r.dump();
        EXPECT_LE(r["duration"].get<double>(), 91.0) << r.dump();
    }
    EXPECT_EQ(reports[1]["run"], 2);
}

INSTANTIATE_TEST_SUITE_P(Seeds, BotSoak, ::testing::Values(1u, 2u, 3u, 5u, 8u, 13u));

} // namespace
} // namespace scenetest
