// Damage, armour, obstacles, healing, death, the continue and the squad relay.
#include "CombatFixture.h"

namespace combattest {
namespace {

using dl::PlayerController;

// Uses the common scene unchanged; the tests differ in whether they call TakeOff or set the health
// fields by hand.
class Health : public CombatWorld {};

TEST_F(Health, DamageGoesToArmourFirstAndKillsAtZero) {
    struct Case {
        float shield, health, hit;
        float shieldAfter, healthAfter;
        bool dead;
    };
    // Armour of 10 takes a hit of 30 whole and ends at -20; the excess doesn't pass to health.
    // Health isn't clamped either: 30 - 45 leaves -15 and a dead dragon.
    for (Case c : {Case{0, 100, 30, 0, 70, false}, Case{10, 100, 30, -20, 100, false}, Case{50, 100, 30, 20, 100, false},
                   Case{0, 30, 30, 0, 0, true}, Case{0, 30, 45, 0, -15, true}}) {
        // The flag is static and a lethal case leaves it set, after which the next case's hit
        // would be ignored.
        PlayerController::isDead = false;
        pc->isMove = true;
        gm->currentDragonData = card1;
        gm->ShildDragon = c.shield;
        gm->HealthDragon = c.health;
        pc->TakeDamage(c.hit);
        EXPECT_FLOAT_EQ(gm->ShildDragon, c.shieldAfter) << c.shield << "/" << c.health << " hit " << c.hit;
        EXPECT_FLOAT_EQ(gm->HealthDragon, c.healthAfter) << c.shield << "/" << c.health << " hit " << c.hit;
        EXPECT_EQ(PlayerController::isDead, c.dead) << c.shield << "/" << c.health << " hit " << c.hit;
    }
}

TEST_F(Health, HitsAreIgnoredWhileInvulnerableOrDead) {
    gm->currentDragonData = card1;
    gm->HealthDragon = 50.0f;
    // Each guard is tried alone: Impossible is cleared before isDead is set, so neither can hide
    // the other's effect.
    pc->Impossible = true;
    pc->TakeDamage(10.0f);
    pc->Impossible = false;
    PlayerController::isDead = true;
    pc->TakeDamage(10.0f);
    EXPECT_FLOAT_EQ(gm->HealthDragon, 50.0f);
}

TEST_F(Health, HealingIsCappedAtTheCardAndTheTextNeverNegative) {
    auto* text = world.CreateObject("Hp")->AddComponent<eng::Text>();
    pc->Healtht = text;
    gm->currentDragonData = card1;
    gm->HealthDragon = 95.0f;
    // 95 + 30 would be 125; the card's HP of 100 is the limit.
    pc->AddHealth(30.0f);
    EXPECT_FLOAT_EQ(gm->HealthDragon, 100.0f);
    EXPECT_EQ(text->text, "100");
    gm->HealthDragon = -12.5f;
    // Writing the field doesn't refresh the text, so the update is called by hand. Only the text
    // is held at 0, and 42.5 shows as 42.
    pc->UpdateHealhValue();
    EXPECT_EQ(text->text, "0");
    gm->HealthDragon = 42.5f;
    pc->UpdateHealhValue();
    EXPECT_EQ(text->text, "42");
}

TEST_F(Health, ARockKillsAtFullHealthUnlessInvulnerable) {
    TakeOff();
    pc->ImpossibleVoid(1.0f);
    RockAtDragon();
    world.Advance(0.1);
    EXPECT_FALSE(PlayerController::isDead);
    world.Advance(1.0);  // shield over; the rock still touches (no new contact)
    EXPECT_FALSE(PlayerController::isDead);

    // A second rock is needed because death comes from a new contact, and the first one was used
    // up under the shield.
    RockAtDragon();
    world.Advance(0.05);
    EXPECT_TRUE(PlayerController::isDead);
    // The rock kills without taking health, so a dead dragon may still show full health.
    EXPECT_FLOAT_EQ(gm->HealthDragon, 100.0f);
    EXPECT_FLOAT_EQ(PlayerController::SpeedJobects, 0.0f);
    EXPECT_FALSE(gm->spawnobjects);
    EXPECT_FALSE(pc->isMove);
    EXPECT_TRUE(pc->colliders->isTrigger);
    EXPECT_TRUE(anim->GetBool("Dead"));
    EXPECT_EQ(cam->FollowOffset, pc->MoveTransDead);
    // One frame of 1/60 s is added so that the clock is past the end of the slow fall when the
    // panel is checked.
    world.Advance(dl::GameMeneger::kDeathSlowSeconds + 1.0 / 60.0);  // the slow fall before the panel
    EXPECT_TRUE(gm->fillDead);  // no squad dragon left: the death panel's countdown
    world.Advance(2.0);
    EXPECT_NEAR(DragonPos().y, -35.0f, 1e-3);  // fell at twice speed_moveTarget
}

TEST_F(Health, TwoRocksInOneStepAreOneDeath) {
    gm->SecondDragon = true;
    gm->ThirdDragon = true;
    TakeOff();
    // Two dragons in reserve, so a doubled death would show as 0 instead of 1.
    ASSERT_EQ(pc->Lives, 2);
    RockAtDragon();
    RockAtDragon();
    world.Advance(0.05);
    EXPECT_TRUE(PlayerController::isDead);
    EXPECT_EQ(pc->Lives, 1) << "a second death in the same step would skip a squad dragon";
}

TEST_F(Health, DeathEndsPowerUpsAndStopsTheDragonsRoutines) {
    TakeOff();
    pc->X2ScoreVoid(15.0f);
    pc->RocketVoid(12.0f);
    pc->MaginteVoid(16.0f);
    pc->JumpPlayer();
    pc->DragonDeadVoid();
    EXPECT_FALSE(PlayerController::Rocket || PlayerController::Magnite || pc->X2Score || pc->isJump);
    EXPECT_FLOAT_EQ(gm->scoreMultiple, 1.0f);
    EXPECT_FLOAT_EQ(pc->rockkt, 0.0f);
    // Longer than the 16 s magnet, the longest of the timers started above, so any routine that
    // survived death would have ended by now and left its mark.
    world.Advance(20.0);
    EXPECT_FLOAT_EQ(PlayerController::SpeedJobects, 0.0f) << "no ramp or rocket end writes the speed after death";
}

TEST_F(Health, ContinueRisesRefillsAndGuardsForFourSeconds) {
    TakeOff();
    // By now the ramp has reached 3.03, so finding 1.03 after the continue proves that it started
    // over.
    world.Advance(40.0);  // the ramp is well past its start
    gm->HealthDragon = 10.0f;
    pc->TakeDamage(20.0f);
    ASSERT_TRUE(PlayerController::isDead);
    world.Advance(1.0);
    // Health, speed and spawning come back at once, but isDead stays set for the one second of
    // rising.
    gm->ContineGame();
    EXPECT_FLOAT_EQ(gm->HealthDragon, 100.0f);
    EXPECT_NEAR(PlayerController::SpeedJobects, 1.03f, 1e-4);
    EXPECT_TRUE(gm->spawnobjects);
    EXPECT_TRUE(pc->Impossible);
    world.Advance(0.95);
    EXPECT_TRUE(PlayerController::isDead);  // still rising
    world.Advance(0.1);
    EXPECT_FALSE(PlayerController::isDead);
    EXPECT_TRUE(pc->isMove);
    EXPECT_TRUE(pc->colliders->isTrigger);
    // This makes 4.05 s since the continue. Until the guard ends the collider stays a trigger, and
    // only then do hits count again.
    world.Advance(3.0);
    EXPECT_FALSE(pc->Impossible);
    EXPECT_FALSE(pc->colliders->isTrigger);
    pc->TakeDamage(5.0f);
    EXPECT_FLOAT_EQ(gm->HealthDragon, 95.0f);
}

TEST_F(Health, SquadRelayFliesTheSecondThenTheThirdDragon) {
    gm->SecondDragon = true;
    gm->ThirdDragon = true;
    TakeOff();
    const eng::Vec3 before = DragonPos();

    // 1000 is above the HP of each card, so one hit is enough at every stage of the relay.
    pc->TakeDamage(1000.0f);
    EXPECT_EQ(pc->Lives, 1);
    EXPECT_FALSE(cam->enabled);
    // The relay has two stages. About 1 s after death the dragon is revived with the new look but
    // the old card; about 2 s later card, health, damage and camera follow.
    world.Advance(1.05);
    // Revived below and behind the lane with the second dragon's look, the first card's stats.
    EXPECT_NEAR(DragonPos().z, before.z - 90.0f, 1.0f);
    EXPECT_EQ(pc->Dragon1S->material, Material("body2"));
    EXPECT_EQ(pc->Dragon1EYE->material, Material("eyes2"));
    EXPECT_EQ(gm->currentDragonData, card1);
    EXPECT_FLOAT_EQ(gm->HealthDragon, 100.0f);
    world.Advance(2.0);
    EXPECT_TRUE(cam->enabled);
    EXPECT_EQ(gm->currentDragonData, card2);
    EXPECT_FLOAT_EQ(gm->HealthDragon, 200.0f);
    EXPECT_FLOAT_EQ(gm->DamageDragon, 40.0f);
    EXPECT_FLOAT_EQ(gm->floatSupers, 0.0f);

    // The clock is now 5.05 s after the death. The revive came at about 1 s and guards for 4 s, so
    // an earlier hit would be ignored.
    world.Advance(2.0);  // past the continue's guard
    pc->TakeDamage(1000.0f);
    EXPECT_EQ(pc->Lives, 0);
    world.Advance(1.05);
    EXPECT_EQ(pc->Dragon1S->material, Material("body3"));
    world.Advance(2.0);
    EXPECT_EQ(gm->currentDragonData, card3);
    EXPECT_FLOAT_EQ(gm->HealthDragon, 300.0f);

    world.Advance(2.0);
    pc->TakeDamage(1000.0f);
    world.Advance(dl::GameMeneger::kDeathSlowSeconds + 1.0 / 60.0);  // the slow fall before the panel
    EXPECT_TRUE(gm->fillDead) << "the last squad dragon opens the death panel";
}

// Here Lives 0 brings in the second dragon, while in a squad of three the same value brings in the
// third. The choice therefore depends on the squad's size as well as on Lives.
TEST_F(Health, RelayWithTwoDragonsSwitchesToTheSecondCard) {
    gm->SecondDragon = true;
    TakeOff();
    pc->TakeDamage(1000.0f);
    // Covers both stages, the revive at about 1 s and the card change at about 3 s.
    world.Advance(3.1);
    EXPECT_EQ(pc->Lives, 0);
    EXPECT_EQ(pc->Dragon1S->material, Material("body2"));
    EXPECT_EQ(gm->currentDragonData, card2);
}

} // namespace
} // namespace combattest
