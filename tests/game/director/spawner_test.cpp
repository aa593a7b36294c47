// The track spawner: intervals in distance, the world standing still, crystal
// lines, power-up lines, and enemy waves with their strength by distance.
#include <gtest/gtest.h>

#include <algorithm>

#include "DirectorFixture.h"

namespace {

using dl::PlayerController;

class Spawner : public directortest::DirectorTest {
protected:
    void SetUp() override {
        DirectorTest::SetUp();
        gm->T_border_left = world.CreateObject("BorderL")->transform();
        gm->T_border_right = world.CreateObject("BorderR")->transform();
        gm->T_border_left->SetPosition({-30, 0, 0});
        gm->T_border_right->SetPosition({30, 0, 0});
        gm->borderRocksLeft = {directortest::Track("BorderLeft")};
        gm->borderRocksRight = {directortest::Track("BorderRight")};
        gm->rocks = {directortest::Track("Rock")};
        gm->powerUps = {directortest::Track("Crystal", true), directortest::Track("Shield"), directortest::Track("Magnet")};
        gm->enemyObj = {directortest::EnemyTemplate()};
        gm->spawnPostitonYZ = {0, 0, 600};
        // Only what a test switches on spawns.
        gm->intensitiTime = gm->timeInvokeLine = gm->timeInvokeLinePower = gm->timeInvokeLineEnemy = 1e9f;
        gm->f3ee = 0.0f;
        gm->spawnobjects = true;
    }
    int Enemies() const { return CountNamed("Enemy"); }
    // Takes every live enemy off the track and out of the table.
    void ClearEnemies() {
        for (auto& e : PlayerController::enemy)
            if (e) world.DestroyImmediate(e->gameObject());
    }
};

TEST_F(Spawner, IntervalsAreDistancesNotTimes) {
    struct Case {
        float speed;
        int pairs;  // border pairs in 100 steps with an interval of 0.99
    };
    // At speed 1 the timer passes 0.99 on step 50 and spawns on step 51; at
    // speed 2 on steps 26, 52 and 78.
    for (Case c : {Case{1.0f, 1}, Case{2.0f, 3}, Case{0.0f, 0}}) {
        SCOPED_TRACE(c.speed);
        for (eng::Transform* t : container->children()) world.Destroy(t->gameObject());
        Steps(1);
        gm->fds3 = 0.0f;
        gm->intensitiTime = 0.99f;
        PlayerController::SpeedJobects = c.speed;
        Steps(100);
        EXPECT_EQ(CountNamed("BorderLeft"), c.pairs);
        EXPECT_EQ(CountNamed("BorderRight"), c.pairs);
    }
    // Placed at the border x, the spawn height and depth, under the container.
    for (eng::Transform* t : container->children()) {
        EXPECT_EQ(t->position().x, t->gameObject()->name == "BorderLeft" ? -30.0f : 30.0f);
    }
}

TEST_F(Spawner, WorldAtSpeedZeroStandsStillButCrystalLinesStillDrop) {
    PlayerController::SpeedJobects = 0.0f;
    gm->intensitiTime = gm->timeInvokeLine = gm->timeInvokeLinePower = gm->timeInvokeLineEnemy = 0.5f;
    gm->fds3 = gm->f = gm->fds = gm->f3ee = 0.25f;
    gm->StartCoroutine(gm->IEDIMONDLINE(4, 1));
    Steps(100);
    EXPECT_EQ(gm->fds3, 0.25f);
    EXPECT_EQ(gm->f, 0.25f);
    EXPECT_EQ(gm->fds, 0.25f);
    EXPECT_EQ(gm->f3ee, 0.25f);
    EXPECT_EQ(CountNamed("Rock"), 0);
    EXPECT_EQ(CountNamed("Crystal"), 4);  // at 0.5 s steps, all still at the spawn point in lane 2
    for (eng::Transform* t : container->children()) {
        EXPECT_EQ(t->position().x, -8.0f);
        EXPECT_EQ(t->position().z, 600.0f);
    }
}

TEST_F(Spawner, ObstacleComesWithACrystalLineOfTwoToTen) {
    PlayerController::SpeedJobects = 1.0f;
    gm->timeInvokeLine = 0.5f;
    gm->f = 0.6f;
    Steps(1);
    EXPECT_EQ(CountNamed("Rock"), 1);
    gm->timeInvokeLine = 1e9f;  // just the one
    world.Advance(6.0);  // the line has dropped all its crystals
    const int crystals = CountNamed("Crystal");
    EXPECT_GE(crystals, 2);
    EXPECT_LE(crystals, 10);
}

TEST_F(Spawner, PowerUpLinesNeverHoldTheCrystal) {
    gm->minInLinePower = 1;
    gm->maxInLinePower = 3;
    int lines = 0, longest = 0;
    for (int i = 0; i < 300; ++i) {
        const int before = CountNamed("Shield") + CountNamed("Magnet");
        gm->fds = 2e9f;
        gm->PowerUpLineSpawn();
        const int n = CountNamed("Shield") + CountNamed("Magnet") - before;
        EXPECT_GE(n, 1);  // the first bound is at least 1
        longest = std::max(longest, n);
        ++lines;
    }
    EXPECT_EQ(gm->fds, 0.0f);
    EXPECT_EQ(CountNamed("Crystal"), 0);
    EXPECT_GT(CountNamed("Shield"), 0);
    EXPECT_GT(CountNamed("Magnet"), 0);
    EXPECT_LE(longest, 3);
    EXPECT_GE(longest, 2);
}

TEST_F(Spawner, EnemyWaveWaitsUntilTheTableIsEmpty) {
    rec().Level = 5;
    PlayerController::SpeedJobects = 1.0f;
    gm->timeInvokeLineEnemy = 1.0f;
    gm->f3ee = 1000.0f;  // primed: the first wave comes at once
    Steps(1);
    const int first = Enemies();
    ASSERT_GE(first, 1);
    EXPECT_EQ(PlayerController::EnemyCount(), first);

    // Over the interval while enemies live: no wave, the timer waits.
    gm->f3ee = 5.0f;
    Steps(20);
    EXPECT_EQ(Enemies(), first);
    EXPECT_EQ(gm->f3ee, 5.0f);

    ClearEnemies();
    Steps(1);  // the first step with the table empty brings the next wave
    EXPECT_GE(Enemies(), 1);
    EXPECT_EQ(gm->f3ee, 0.0f);
}

TEST_F(Spawner, WaveSizeByLevel) {
    struct Case {
        int level;
        bool seesTwo;
    };
    for (Case c : {Case{0, false}, Case{1, false}, Case{2, true}, Case{10, true}}) {
        SCOPED_TRACE(c.level);
        rec().Level = c.level;
        int twos = 0;
        for (int i = 0; i < 60; ++i) {
            ClearEnemies();
            gm->f3ee = 2e9f;
            gm->EnemyWaveSpawn();
            const int n = PlayerController::EnemyCount();
            EXPECT_GE(n, 1);
            EXPECT_LE(n, c.level < 2 ? 1 : 2);
            twos += n == 2 ? 1 : 0;
        }
        EXPECT_EQ(twos > 0, c.seesTwo);
        if (c.seesTwo) {
            EXPECT_LT(twos, 60);  // a second enemy half of the time
        }
    }
}

TEST_F(Spawner, EnemyStrengthGrowsWithDistanceUpToItsCaps) {
    struct Case {
        int level;
        float distance;
        float hpMax, dmgMax;  // upper ends of the draws
    };
    const Case cases[] = {
        {5, 0.0f, 101.0f, 11.0f},         {5, 3000.0f, 300.0f, 30.0f},  {5, 10000.0f, 1000.0f, 100.0f},
        {5, 15000.0f, 1000.0f, 150.0f},   {5, 90000.0f, 1000.0f, 150.0f}, {1, 5000.0f, 500.0f, 50.0f},
        {1, 90000.0f, 1000.0f, 50.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " distance " << c.distance);
        rec().Level = c.level;
        gm->distance = c.distance;
        float hpHigh = 0.0f, dmgHigh = 0.0f;
        for (int i = 0; i < 150; ++i) {
            ClearEnemies();
            gm->f3ee = 2e9f;
            gm->EnemyWaveSpawn();
            for (auto& e : PlayerController::enemy) {
                if (!e) continue;
                EXPECT_GE(e->Health, 100.0f);
                EXPECT_LE(e->Health, c.hpMax);
                EXPECT_GE(e->Damage, 10.0f);
                EXPECT_LE(e->Damage, c.dmgMax);
                EXPECT_GE(e->ReloadSpeed, 0.6f);
                EXPECT_LE(e->ReloadSpeed, 1.0f);
                EXPECT_GE(e->BulletSpeed, 1.5f);
                EXPECT_LE(e->BulletSpeed, 3.0f);
                const float x = e->transform()->position().x;
                EXPECT_GE(x, gm->DistanceX.x);
                EXPECT_LE(x, gm->DistanceX.y + 1.0f);
                hpHigh = std::max<float>(hpHigh, e->Health);
                dmgHigh = std::max<float>(dmgHigh, e->Damage);
            }
        }
        // The draws reach toward the cap.
        EXPECT_GT(hpHigh, 100.0f + 0.8f * (c.hpMax - 100.0f));
        EXPECT_GT(dmgHigh, 10.0f + 0.8f * (c.dmgMax - 10.0f));
    }
}

TEST_F(Spawner, WarmUpLinesTheTrackAndLeavesTheWorldStill) {
    gm->intensitiTime = 0.6f;
    gm->fds3 = 0.0f;
    gm->spawnobjects = false;  // between runs
    gm->StartCoroutine(gm->IeStartSpawn());
    EXPECT_EQ(PlayerController::SpeedJobects, 12.0f);
    world.Advance(3.0);
    EXPECT_EQ(PlayerController::SpeedJobects, 0.0f);
    EXPECT_GE(CountNamed("BorderLeft"), 3);
    EXPECT_EQ(CountNamed("BorderLeft"), CountNamed("BorderRight"));
    // Spread along the track rather than piled at the spawn point.
    float nearest = 1e9f;
    for (eng::Transform* t : container->children()) nearest = std::min(nearest, t->position().z);
    EXPECT_LT(nearest, 300.0f);
}

} // namespace
