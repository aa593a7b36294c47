// Pickups on contact and the six power-ups with their durations.
#include "CombatFixture.h"

#include "game/combat/RunState.h"

namespace combattest {
namespace {

using dl::PlayerController;

// Puts the pickups and the timed power-ups through the fixture's dragon (pc) and director (gm),
// then reads flags, health, score multiplier, speed and material as world time advances. Two tests
// place pickup objects at the dragon and let contact apply them; others call the controller's own
// methods with durations chosen for the check. Time moves only by Advance, so each expectation
// depends on the sum of the advances before it.
class PowerUps : public CombatWorld {};

TEST_F(PowerUps, EachPickupStartsItsPowerUpForItsDuration) {
    TakeOff();
    struct Case {
        int id;
        const char* flag;
        float seconds;
    };
    // Reads the flag through the run state's JSON, so the table's names are its keys; at() throws
    // if one is absent.
    const auto flagOf = [&](const std::string& name) {
        const nlohmann::json s = dl::RunStateJson(gm, pc);
        return s.at(name).get<bool>();
    };
    for (Case c : {Case{2, "Impossible", 4}, Case{3, "Rocket", 12}, Case{4, "X2Score", 15}, Case{5, "Rage", 6},
                   Case{6, "Invisible", 10}, Case{7, "Magnite", 16}}) {
        eng::GameObject* p = PickupAtDragon(c.id);
        // The Ref reads null once its object is destroyed, while the raw pointer p would dangle.
        eng::Ref<eng::GameObject> ref = p;
        world.Advance(0.05);
        EXPECT_EQ(ref.get(), nullptr) << "picked up and destroyed: " << c.id;
        EXPECT_TRUE(flagOf(c.flag)) << c.flag;
        EXPECT_TRUE(gm->reset);
        // Cleared by hand so that the next case proves its own pickup sets it again.
        gm->reset = false;
        // With the 0.05 s above, the checks fall 0.15 s either side of the end: for the 4 s shield
        // at 3.85 s and 4.15 s.
        world.Advance(c.seconds - 0.2);
        EXPECT_TRUE(flagOf(c.flag)) << c.flag << " still on before " << c.seconds << " s";
        world.Advance(0.3);
        EXPECT_FALSE(flagOf(c.flag)) << c.flag << " off after " << c.seconds << " s";
    }
}

TEST_F(PowerUps, CrystalsHealAndStarsAndUnknownKinds) {
    TakeOff();
    auto* counter = world.CreateObject("Crystals")->AddComponent<eng::Text>();
    pc->Dimondt = counter;
    for (int i = 0; i < 3; ++i) {
        PickupAtDragon(dl::PowerUpObject::Crystal);
        world.Advance(0.05);
    }
    EXPECT_EQ(static_cast<int>(gm->DiamondCollected), 3);
    EXPECT_EQ(counter->text, "3");

    // Lowered first so that the heal has room to show: 50 + 10 = 60.
    gm->HealthDragon = 50.0f;
    PickupAtDragon(dl::PowerUpObject::Heal);
    world.Advance(0.05);
    EXPECT_FLOAT_EQ(gm->HealthDragon, 60.0f);  // a tenth of the card's 100

    PickupAtDragon(dl::PowerUpObject::ChestStar);
    world.Advance(0.05);
    EXPECT_EQ(static_cast<int>(dl::DataPlayer::dataPlayer->ChestStarts), 1);

    // An id of no known kind is still consumed on contact, but the crystal count stays at 3.
    eng::Ref<eng::GameObject> odd = PickupAtDragon(42);
    world.Advance(0.05);
    EXPECT_EQ(odd.get(), nullptr);
    EXPECT_EQ(static_cast<int>(gm->DiamondCollected), 3);
}

TEST_F(PowerUps, ARestartLastsItsTimeFromTheNewPickup) {
    TakeOff();
    pc->X2ScoreVoid(15.0f);
    world.Advance(10.0);
    // The first timer would end at 15 s, the second ends at 10 + 15 = 25 s. The checks at 24.8 s
    // and 25.1 s show that the older timer does not cut the new one short.
    pc->X2ScoreVoid(15.0f);
    world.Advance(14.8);
    EXPECT_TRUE(pc->X2Score);
    EXPECT_FLOAT_EQ(gm->scoreMultiple, 2.0f);
    world.Advance(0.3);
    EXPECT_FALSE(pc->X2Score);
    EXPECT_FLOAT_EQ(gm->scoreMultiple, 1.0f);
}

TEST_F(PowerUps, RocketIsFastHighAndOnlyBrieflyInvulnerable) {
    TakeOff();
    pc->ImpossibleVoid(4.0f);
    // The 4 s shield has run out by now, so Impossible being set after the launch comes from the
    // rocket.
    world.Advance(7.0);  // ramp at 2.03
    pc->RocketVoid(5.0f);
    EXPECT_TRUE(pc->Impossible);
    EXPECT_FLOAT_EQ(PlayerController::SpeedJobects, 10.0f);
    world.Advance(0.5);
    EXPECT_NEAR(DragonPos().y, kLaneY + 30.0f, 0.5f * pc->speed_X);
    world.Advance(0.6);
    EXPECT_FALSE(pc->Impossible) << "the rocket ends the shield's invulnerability after 1 s";
    // 0.5 + 0.6 + 3.95 = 5.05 s since launch, just past the rocket's 5 s.
    world.Advance(3.95);
    EXPECT_FALSE(PlayerController::Rocket);
    EXPECT_NEAR(PlayerController::SpeedJobects, pc->i_sSpeed + 1.0f, 1e-4);
    EXPECT_LT(PlayerController::SpeedJobects, 10.0f);
    EXPECT_FLOAT_EQ(pc->rockkt, 0.0f);
}

TEST_F(PowerUps, RageShortensTheFiringIntervalAndInvisibilitySwapsTheBody) {
    gm->currentDragonData = card1;
    pc->RageVoid(2.0f);
    EXPECT_FLOAT_EQ(pc->ieragefloat, 0.45f);
    pc->InvisibleVoid(1.0f);
    EXPECT_EQ(pc->Dragon1S->material, Material("ghost"));
    // Invisibility (1 s) ends first; at 2.1 s in all the rage (2 s) has ended too and the interval
    // is back to 1.
    world.Advance(1.1);
    EXPECT_EQ(pc->Dragon1S->material, Material("body"));
    world.Advance(1.0);
    EXPECT_FLOAT_EQ(pc->ieragefloat, 1.0f);
}

TEST_F(PowerUps, RunStateListsTheRunForTheDriver) {
    TakeOff();
    const nlohmann::json s = dl::RunStateJson(gm, pc);
    for (const char* key : {"distance", "SpeedJobects", "currentTransform", "HealthDragon", "DamageDragon", "ShildDragon",
                            "floatSupers", "DiamondCollected", "spawnobjects", "MainMenu", "isDead", "Lives", "timeScale",
                            "Impossible", "Rocket", "X2Score", "Rage", "Invisible", "Magnite", "enemies", "spawnedObjects",
                            "floatPowerUp"})
        EXPECT_TRUE(s.contains(key)) << key;
    EXPECT_EQ(s["floatPowerUp"].size(), 6u);
    EXPECT_EQ(s["currentTransform"], 3);
}

} // namespace
} // namespace combattest
