// Locations: the unlock levels, the map's travel buttons and locks, and the
// location change with its warm-up.
#include <gtest/gtest.h>

#include "DirectorFixture.h"
#include "game/environment/TimeCycle.h"

namespace {

// Checks how the director gates locations by the saved player level and how it moves between them.
// SetUp builds the objects that code writes to: travel buttons, locks, a tap blocker, a cover and
// separate rocks for each location. A test sets level and location in the record, calls the
// director and advances the world, because a change of location takes time. Results are then read
// from the director, the day cycle and the save.
class Locations : public directortest::DirectorTest {
protected:
    dl::TimeCycle* cycle = nullptr;
    void SetUp() override {
        DirectorTest::SetUp();
        for (int i = 0; i < 3; ++i) gm->ButtonsTeleporOnLoactioMap.push_back(world.CreateObject("Travel" + std::to_string(i)));
        // There are two locks for three locations: location 0 has none, so BlockMap[i] belongs to
        // location i + 1.
        for (int i = 0; i < 2; ++i) gm->BlockMap.push_back(world.CreateObject("Lock" + std::to_string(i)));
        gm->BlockTap = world.CreateObject("BlockTap");
        gm->BlockTap->SetActive(false);
        gm->StartGameGroup = world.CreateObject("Cover")->AddComponent<eng::CanvasGroup>();
        gm->StartGameGroup->alpha = 0.0f;
        gm->rocks_0 = {directortest::Track("Rock0")};
        gm->rocks_1 = {directortest::Track("Rock1")};
        gm->rocks_2 = {directortest::Track("Rock2")};
        gm->borderRocksLeft_1 = gm->borderRocksRight_1 = {directortest::Track("Border1")};
        gm->T_border_left = world.CreateObject("L")->transform();
        gm->T_border_right = world.CreateObject("R")->transform();
        cycle = world.CreateObject("Cycle")->AddComponent<dl::TimeCycle>();
        gm->timeCycle = cycle;
        gm->intensitiTime = 0.6f;
    }
    bool Shown(int button) const { return gm->ButtonsTeleporOnLoactioMap[static_cast<std::size_t>(button)]->activeSelf(); }
};

TEST_F(Locations, LocksAndTravelButtonsFollowTheLevel) {
    struct Case {
        int level;
        bool lock1, lock2;      // BlockMap 0 and 1 shown
        bool travel1, travel2;  // travel buttons of locations 1 and 2 (player at location 0)
    };
    // Levels sit on both sides of each threshold: 9 and 10 for location 1, 19 and 20 for location
    // 2. A lock goes away at the same level at which its travel button may appear.
    const Case cases[] = {{1, true, true, false, false}, {9, true, true, false, false}, {10, false, true, true, false},
                          {19, false, true, true, false}, {20, false, false, true, true}, {35, false, false, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        rec().Level = c.level;
        gm->UpdateGUI();
        EXPECT_EQ(gm->BlockMap[0]->activeSelf(), c.lock1);
        EXPECT_EQ(gm->BlockMap[1]->activeSelf(), c.lock2);
        world.RunImmediately(gm->IELOADLOCATION_ALLOCATE(0));
        EXPECT_FALSE(Shown(0));  // the player is there already
        EXPECT_EQ(Shown(1), c.travel1);
        EXPECT_EQ(Shown(2), c.travel2);
    }
}

TEST_F(Locations, TooLowALevelGetsNoReactionAtAll) {
    rec().Level = 9;
    rec().locaction = 0;
    // Level 9 is one short of location 1, while 3 and -1 lie outside locations 0 to 2. Each
    // request must be dropped without a trace.
    gm->LoadLocation(1);
    gm->LoadLocation(3);
    gm->LoadLocation(-1);
    // Read before any time passes, since an accepted change raises BlockTap at once. The 3 seconds
    // after it would expose a change that started late.
    EXPECT_FALSE(gm->BlockTap->activeSelf());
    world.Advance(3.0);
    EXPECT_EQ(rec().locaction, 0);
    EXPECT_EQ(gm->StartGameGroup->alpha, 0.0f);
}

TEST_F(Locations, ChangingLocationFadesSwitchesSetsAndWarmsUp) {
    rec().Level = 10;
    gm->LoadLocation(1);
    EXPECT_TRUE(gm->BlockTap->activeSelf());
    world.Advance(0.3);
    EXPECT_GT(gm->StartGameGroup->alpha, 0.0f);  // the cover fades in
    world.Advance(5.0);
    EXPECT_EQ(rec().locaction, 1);
    ASSERT_EQ(gm->rocks.size(), 1u);
    EXPECT_EQ(gm->rocks[0].name(), "Rock1");
    EXPECT_EQ(cycle->location, 1);
    EXPECT_FLOAT_EQ(cycle->DayTime, 0.35f);
    EXPECT_GT(CountNamed("Border1"), 0);  // the warm-up ran with the new borders
    EXPECT_EQ(dl::PlayerController::SpeedJobects, 0.0f);
    EXPECT_FALSE(gm->BlockTap->activeSelf());
    EXPECT_EQ(gm->StartGameGroup->alpha, 0.0f);
    EXPECT_FALSE(Shown(1));
    EXPECT_TRUE(Shown(0));
    EXPECT_EQ(dl::SaveLib::ReadSave()->locaction, 1);  // saved
}

TEST_F(Locations, ReloadingTheCurrentLocationStillWarmsUpAndSaves) {
    rec().Level = 25;
    rec().locaction = 2;
    // SetUp gives borders to location 1 only, so the warm-up at location 2 needs its own. Level 25
    // clears the threshold of 20, so the level can't refuse the request.
    gm->borderRocksLeft_2 = gm->borderRocksRight_2 = {directortest::Track("Border2")};
    gm->LoadLocation(2);
    world.Advance(5.0);
    EXPECT_GT(CountNamed("Border2"), 0);
    EXPECT_FALSE(Shown(2));
    EXPECT_TRUE(Shown(1));
    EXPECT_EQ(dl::SaveLib::ReadSave()->locaction, 2);
}

} // namespace
