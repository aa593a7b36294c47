// data/tuning/dragon.json: it loads, reaches the dragon, and a broken field is named.
#include "CombatFixture.h"

#include "game/combat/DragonTuning.h"
#include "game/tuning/DataFile.h"

#include <fstream>

namespace combattest {
namespace {

// Loads the dragon's tuning from its JSON file, copies it to a controller and a swipe runner, and
// checks that values arrive. The second test writes a copy without one field, points the data
// directory at it, and expects an error naming both the field and the file.
TEST(DragonTuningFile, LoadsAndReachesTheDragonAndTheSwipes) {
    const dl::DragonTuning t = dl::DragonTuning::Load();
    EXPECT_GT(t.speed_X, 0.0f);
    EXPECT_FLOAT_EQ(t.pickups.x2, 15.0f);
    eng::World world;
    auto* pc = world.CreateObject("Dragon")->AddComponent<dl::PlayerController>();
    auto* jr = world.CreateObject("Touch")->AddComponent<dl::JoystickRunner>();
    t.ApplyTo(*pc);
    t.ApplyTo(*jr);
    EXPECT_FLOAT_EQ(pc->speed_X, t.speed_X);
    EXPECT_FLOAT_EQ(pc->pickupDurations.magnet, t.pickups.magnet);
    EXPECT_FLOAT_EQ(jr->FixedDrag, t.FixedDrag);
}

TEST(DragonTuningFile, AMissingFieldIsNamed) {
    std::ifstream in(dl::DataFile::DataDir() / "tuning" / "dragon.json");
    nlohmann::json j = nlohmann::json::parse(in);
    j["movement"].erase("speed_Jump");
    const auto dir = std::filesystem::path(DL_BIN_DIR) / "combat_tuning_data";
    std::filesystem::create_directories(dir / "tuning");
    // The temporary stream closes at the end of this statement, so the file is complete before
    // Load reads it.
    std::ofstream(dir / "tuning" / "dragon.json") << j.dump();
    dl::DataFile::SetDataDir(dir);
    // Load must throw; reaching the line after it counts as a failure.
    try {
        dl::DragonTuning::Load();
        ADD_FAILURE() << "loaded without speed_Jump";
    } catch (const dl::DataError& e) {
        EXPECT_NE(std::string(e.what()).find("speed_Jump"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("dragon.json"), std::string::npos) << e.what();
    }
    dl::DataFile::SetDataDir({});
}

} // namespace
} // namespace combattest
