// The enemy table, pairing, enemy fire and the homing projectiles of both sides.
#include "CombatFixture.h"

namespace combattest {
namespace {

using dl::PlayerController;

// Adds a count of live shots per side to the common scene.
class Enemies : public CombatWorld {
protected:
    // Leaves out bullets already marked for destruction, which the search may still return. An
    // exploded bullet counts until it is marked.
    int ShotsOf(dl::Fraction f) {
        int n = 0;
        for (auto* b : world.FindObjectsOfType<dl::Bullet>())
            if (b->fraction == f && !b->gameObject()->isPendingDestroy()) ++n;
        return n;
    }
};

// The table has two slots. FreeIndexEnemy gives 0 both for an empty and for a full table, so only
// EnemyCount tells the two apart. EnemyRandom picks the lowest occupied slot: a from slot 0, then
// b from slot 1 once a is gone.
TEST_F(Enemies, TableCountsFreeSlotsAndTheFirstOccupied) {
    EXPECT_EQ(PlayerController::EnemyCount(), 0);
    EXPECT_EQ(PlayerController::FreeIndexEnemy(), 0);
    EXPECT_EQ(PlayerController::EnemyRandom(), nullptr);
    dl::Enemy* a = SpawnEnemy(0, 400);
    EXPECT_EQ(PlayerController::FreeIndexEnemy(), 1);
    dl::Enemy* b = SpawnEnemy(5, 400);
    EXPECT_EQ(PlayerController::EnemyCount(), 2);
    EXPECT_EQ(PlayerController::FreeIndexEnemy(), 0) << "full table";
    EXPECT_EQ(PlayerController::EnemyRandom(), a);
    a->DeadEnemy();
    world.Advance(4.1);  // destroyed: its slot is empty
    EXPECT_EQ(PlayerController::EnemyCount(), 1);
    EXPECT_EQ(PlayerController::FreeIndexEnemy(), 0);
    EXPECT_EQ(PlayerController::EnemyRandom(), b);
}

TEST_F(Enemies, TheSidewaysCloserEnemyLeadsAndTiesGoToTheOther) {
    TakeOff();  // dragon at x 0
    struct Case {
        float firstX, secondX;
        bool secondLeads;
    };
    // What counts is the sideways distance without its sign. At 10 against 2 the newcomer leads,
    // at 2 against 10 it doesn't, and at -6 against 6 the tie leaves the lead with the enemy
    // already there.
    for (Case c : {Case{10, 2, true}, Case{2, 10, false}, Case{-6, 6, false}}) {
        dl::Enemy* a = SpawnEnemy(c.firstX, 400);
        dl::Enemy* b = SpawnEnemy(c.secondX, 400);
        EXPECT_EQ(b->PrioritiMove, c.secondLeads) << c.firstX << " then " << c.secondX;
        EXPECT_EQ(a->PrioritiMove, !c.secondLeads) << c.firstX << " then " << c.secondX;
        // The leader holds depth 250 and its partner 240, which keeps the pair 10 units apart.
        EXPECT_FLOAT_EQ(b->zorder, c.secondLeads ? 250.0f : 240.0f);
        // Both slots must be empty before the next case, or its first enemy would pair with a
        // leftover.
        world.DestroyImmediate(a->gameObject());
        world.DestroyImmediate(b->gameObject());
        world.Frames(1);
    }
}

TEST_F(Enemies, AShotDownPartnerHandsTheLeadOver) {
    TakeOff();
    dl::Enemy* a = SpawnEnemy(1, 400);
    dl::Enemy* b = SpawnEnemy(10, 400);
    world.Advance(0.1);  // a pairs with b in its own step and keeps the lead
    ASSERT_TRUE(a->PrioritiMove);
    ASSERT_FALSE(b->PrioritiMove);
    // 500 is far above the 100 health, so a is dead at once; b then gets 0.05 s to take over.
    a->TakeDamage(500.0f);
    EXPECT_TRUE(a->isDead);
    world.Advance(0.05);
    EXPECT_TRUE(b->PrioritiMove);
}

TEST_F(Enemies, EnemiesFireOnlyWhenCloseAndTheDragonIsVisible) {
    TakeOff();
    pc->timeReload = 1000.0f;  // the dragon holds its fire
    dl::Enemy* e = SpawnEnemy(0, 600);
    e->ReloadSpeed = 0.5f;
    // Six reload periods of 0.5 s pass, so the missing shots are due to the distance and not to
    // the reload.
    world.Advance(3.0);
    ASSERT_GT(e->transform()->position().z, 260.0f);
    EXPECT_EQ(ShotsOf(dl::Fraction::Enemys), 0) << "too far";

    // Depth 255 is inside the firing range, which leaves invisibility as the only thing holding
    // the fire.
    e->transform()->SetPosition({0, 12, 255});
    PlayerController::Invisible = true;
    world.Advance(3.0);
    EXPECT_EQ(ShotsOf(dl::Fraction::Enemys), 0) << "the dragon is invisible";

    PlayerController::Invisible = false;
    // One and a half reload periods, enough for at least one shot.
    world.Advance(0.75);
    EXPECT_GE(ShotsOf(dl::Fraction::Enemys), 1);
}

TEST_F(Enemies, EnemyShotsHomeOnTheDragonAndHurtIt) {
    TakeOff();
    pc->timeReload = 1000.0f;  // the dragon holds its fire
    dl::Enemy* e = SpawnEnemy(0, 255);
    e->Damage = 7.0f;
    e->BulletSpeed = 3.0f;
    // With a 100 s reload no second shot falls within the test, so the dragon loses exactly one
    // hit: 100 - 7 = 93.
    e->ReloadSpeed = 100.0f;
    e->f = 101.0f;  // fire on the next step
    // Lane number and target point have to be changed together; lane 4 is T_Points[3].
    pc->currentTransform = 4;
    pc->currentT = pc->T_Points[3];  // move aside: the shot follows while it is far
    world.Advance(3.0);
    EXPECT_FLOAT_EQ(gm->HealthDragon, 93.0f);
    world.Advance(3.0);
    EXPECT_EQ(ShotsOf(dl::Fraction::Enemys), 0) << "exploded and gone after 2 s";
}

TEST_F(Enemies, DragonFiresAtTheFirstEnemyAndItsShotsHome) {
    TakeOff();
    gm->DamageDragon = 30.0f;
    dl::Enemy* e = SpawnEnemy(12, 250);
    PlayerController::SpeedJobects = 0.0f;
    e->ReloadSpeed = 1000.0f;
    world.Advance(0.7);
    EXPECT_EQ(ShotsOf(dl::Fraction::Dragons), 1);
    world.Advance(0.8);  // the first shots have flown the 150 units
    EXPECT_GT(e->Health, 0.0f);
    EXPECT_LE(e->Health, 70.0f);
    // Health may be 70, 40 or 10 here. The check accepts any whole number of 30-point hits, so it
    // doesn't depend on how many shots have landed.
    EXPECT_FLOAT_EQ(std::fmod(100.0f - e->Health, 30.0f), 0.0f) << "each hit deals DamageDragon";

    // No fire during a rocket flight (shots already flying still land).
    pc->RocketVoid(4.0f);
    // Gives shots already in the air time to land before health is noted. With the next 2 s that
    // makes 3.2 s, still inside the 4 s rocket.
    world.Advance(1.2);
    const float before = e->Health;
    world.Advance(2.0);
    EXPECT_FLOAT_EQ(e->Health, before);
    EXPECT_EQ(ShotsOf(dl::Fraction::Dragons), 0);
}

TEST_F(Enemies, DeadEnemiesStillTakeHitsAndCountAgain) {
    dl::Enemy* e = SpawnEnemy(0, 250, 10.0f);
    // 10 - 15 is stored as 0: enemy health stops at zero, while the dragon's may go negative.
    e->TakeDamage(15.0f);
    EXPECT_TRUE(e->isDead);
    EXPECT_FLOAT_EQ(e->Health, 0.0f);
    e->TakeDamage(5.0f);  // runs DeadEnemy again
    EXPECT_TRUE(e->isDead);
    PlayerController::SpeedJobects = 1.0f;
    world.Advance(1.0);
    EXPECT_LT(e->transform()->position().y, 12.0f) << "falls";
}

TEST_F(Enemies, ObstaclesStopProjectiles) {
    // Shot and rock share the same spot, so they overlap from the first physics step and the shot
    // needs no flight time.
    eng::GameObject* shot = world.Instantiate(ShotTemplate(dl::Fraction::Enemys, 2.0f), {0, 12, 200}, eng::QuatIdentity(),
                                              container);
    auto* b = shot->GetComponent<dl::Bullet>();
    {
        eng::World::BuildScope scope(world);
        auto* rock = world.CreateObject("Rock", container);
        rock->layer = dl::CombatLayers::Obstacle;
        rock->transform()->SetPosition({0, 12, 200});
        rock->AddComponent<eng::BoxCollider>()->size = {3, 3, 3};
    }
    world.Advance(0.05);
    EXPECT_TRUE(b->exploded);
    EXPECT_FLOAT_EQ(b->speed, 0.0f);
}

} // namespace
} // namespace combattest
