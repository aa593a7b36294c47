// The ability gauge's use and the ten ability numbers.
#include "CombatFixture.h"

#include "game/combat/Abilities.h"

namespace combattest {
namespace {

using dl::Abilities;
using dl::PlayerController;

// Runs one ability at a time through a throwaway card, so a number and its strength can be tried
// without touching the three squad cards.
class Ability : public CombatWorld {
protected:
    // Replaces the flying card and sets the gauge to exactly full, so calls can be chained in one
    // test. Health and DamageDragon keep their values from before the call.
    void Use(int number, float strength) {
        gm->currentDragonData = MakeCard(100, 20, number, strength);
        gm->floatSupers = 1.0f;
        Abilities::SuperSpecialUse(*gm);
    }
    // Counts shots without regard to pending destruction, so callers compare the number before and
    // after a use.
    int Shots() {
        int n = 0;
        for (auto* b : world.FindObjectsOfType<dl::Bullet>()) n += b->fraction == dl::Fraction::Dragons ? 1 : 0;
        return n;
    }
};

TEST_F(Ability, NothingBelowAFullGaugeAndEachUseEmptiesIt) {
    TakeOff();
    auto* button = world.CreateObject("SuperGame");
    gm->SuperGame = button;
    // Strength 30 on a health of 50 gives 80, below the card's 100, so the cap doesn't hide part
    // of the heal.
    gm->currentDragonData = MakeCard(100, 20, 3, 30);
    gm->HealthDragon = 50.0f;
    gm->floatSupers = 0.99f;
    Abilities::SuperSpecialUse(*gm);
    EXPECT_FLOAT_EQ(gm->HealthDragon, 50.0f);
    EXPECT_FLOAT_EQ(gm->floatSupers, 0.99f);
    gm->floatSupers = 1.02f;  // the gauge may pass 1 by one step
    Abilities::SuperSpecialUse(*gm);
    EXPECT_FLOAT_EQ(gm->HealthDragon, 80.0f);
    EXPECT_FLOAT_EQ(gm->floatSupers, 0.0f);
    EXPECT_FALSE(button->activeSelf());
}

TEST_F(Ability, ShotsHealStormAndNone) {
    TakeOff();
    PlayerController::SpeedJobects = 0.0f;
    dl::Enemy* a = SpawnEnemy(0, 250);
    dl::Enemy* b = SpawnEnemy(6, 250);
    b->DeadEnemy();  // the storm also hits a falling enemy

    // The strength is the damage dealt to each enemy: 100 - 35 = 65, already visible without
    // advancing the clock.
    Use(2, 35);
    EXPECT_FLOAT_EQ(a->Health, 65.0f);
    EXPECT_FLOAT_EQ(b->Health, 65.0f);

    for (int n : {1, 9}) {
        // Read again for each ability, so the first one's shot isn't credited to the second.
        const int before = Shots();
        Use(n, 50);
        world.Advance(0.2);
        EXPECT_EQ(Shots(), before + 1) << "ability " << n << " fires one shot";
    }
    gm->HealthDragon = 10.0f;
    gm->currentDragonData = card1;
    Use(3, 25);
    EXPECT_FLOAT_EQ(gm->HealthDragon, 35.0f);

    // These numbers leave health at 10 but still drain the gauge: a use is spent even when nothing
    // is healed.
    for (int n : {5, 11, 0}) {
        gm->HealthDragon = 10.0f;
        Use(n, 25);
        EXPECT_FLOAT_EQ(gm->HealthDragon, 10.0f) << n;
        EXPECT_FLOAT_EQ(gm->floatSupers, 0.0f) << n;
    }
}

TEST_F(Ability, TimedAbilitiesEndOnTheirOwnTimers) {
    TakeOff();
    // For the timed abilities the strength is a duration in seconds; the check comes 0.1 s after
    // it runs out.
    Use(4, 3);
    EXPECT_TRUE(pc->DoubleShoot);
    world.Advance(3.1);
    EXPECT_FALSE(pc->DoubleShoot);

    Use(10, 4);
    EXPECT_TRUE(PlayerController::Rocket);
    world.Advance(4.1);
    EXPECT_FALSE(PlayerController::Rocket);

    // Armour stands 10 s however much is left, and takes a bigger hit whole.
    Use(8, 20);
    EXPECT_FLOAT_EQ(gm->ShildDragon, 20.0f);
    EXPECT_TRUE(pc->ShildSuper->isPlaying());
    // The armour drops to 20 - 50 = -30 and health stays whole; the timer's end then writes 0 over
    // that debt.
    pc->TakeDamage(50.0f);
    EXPECT_FLOAT_EQ(gm->HealthDragon, 100.0f);
    world.Advance(10.1);
    EXPECT_FLOAT_EQ(gm->ShildDragon, 0.0f);
    EXPECT_FALSE(pc->ShildSuper->isPlaying());
}

TEST_F(Ability, DominationDoublesDamageAndTheFirstEndRestoresTheCard) {
    TakeOff();
    gm->currentDragonData = MakeCard(100, 20, 6, 4);
    gm->DamageDragon = 20.0f;
    gm->floatSupers = 1.0f;
    Abilities::SuperSpecialUse(*gm);
    EXPECT_FLOAT_EQ(gm->DamageDragon, 40.0f);
    EXPECT_TRUE(PlayerController::Rage);
    world.Advance(2.0);
    gm->floatSupers = 1.0f;
    Abilities::SuperSpecialUse(*gm);
    EXPECT_FLOAT_EQ(gm->DamageDragon, 80.0f);
    // Now 4.1 s after the first use and 2.1 s after the second. The first end writes the card's 20
    // back instead of halving 80 to 40.
    world.Advance(2.1);
    EXPECT_FLOAT_EQ(gm->DamageDragon, 20.0f) << "the first one's end";
    EXPECT_TRUE(PlayerController::Rage) << "the second rage still runs";
}

TEST_F(Ability, RandomAbilityStartsOnePowerUpForSixSeconds) {
    TakeOff();
    // Any of the six flags will do, because the pick is random. Strength 0 shows that the six
    // seconds don't come from the card.
    const auto anyOn = [&] {
        return pc->Impossible || PlayerController::Rocket || pc->X2Score || PlayerController::Rage ||
               PlayerController::Invisible || PlayerController::Magnite;
    };
    for (int i = 0; i < 8; ++i) {
        Use(7, 0);
        EXPECT_TRUE(anyOn());
        world.Advance(6.1);
        EXPECT_FALSE(anyOn());
    }
}

TEST_F(Ability, AbilitiesOutliveTheDragonsDeath) {
    TakeOff();
    Use(4, 2);
    // Death stops the dragon's own routines, so a timer kept there would be cut off before
    // clearing DoubleShoot.
    pc->DragonDeadVoid();
    world.Advance(2.1 + dl::GameMeneger::kDeathSlowSeconds);  // the slow fall runs the game clock slower
    EXPECT_FALSE(pc->DoubleShoot) << "the director's timer still ended it";
}

} // namespace
} // namespace combattest
