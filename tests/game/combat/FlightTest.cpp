// Take-off, lanes, jump, the depth hold, the distance counter and the speed ramp.
#include "CombatFixture.h"

namespace combattest {
namespace {

using dl::PlayerController;

// Adds nothing to the scene; it only gives the flight tests their own suite name.
class Flight : public CombatWorld {};

TEST_F(Flight, TakeOffTakesTheLeadCardAndEntersLaneFlightAfterTwoSeconds) {
    // Set before StartMove, which works out Lives from the squad. Lives counts the dragons in
    // reserve, not the one flying, so a squad of two gives 1.
    gm->SecondDragon = true;
    pc->StartMove();
    EXPECT_TRUE(pc->isMoveTarget);
    EXPECT_TRUE(gm->spawnobjects);
    EXPECT_FLOAT_EQ(gm->HealthDragon, 100.0f);
    EXPECT_FLOAT_EQ(gm->DamageDragon, 20.0f);
    EXPECT_EQ(gm->currentDragonData, card1);
    EXPECT_EQ(pc->Lives, 1);
    EXPECT_TRUE(pc->colliders->isTrigger);
    // 1.9 s and then 2.1 s enclose the 2 s take-off from both sides.
    world.Advance(1.9);
    EXPECT_FALSE(pc->isMove);
    world.Advance(0.2);
    EXPECT_TRUE(pc->isMove);
    EXPECT_FALSE(pc->colliders->isTrigger);  // collisions count from now on
    EXPECT_FLOAT_EQ(PlayerController::SpeedJobects, 1.03f);
    world.Advance(1.0);
    // Held at depth 100, on lane 3.
    EXPECT_NEAR(DragonPos().x, kLaneX[2], 1e-3);
    EXPECT_NEAR(DragonPos().y, kLaneY, 1e-3);
    EXPECT_NEAR(DragonPos().z, 100.0f, 1e-3);
}

TEST_F(Flight, LaneChangesStopAtTheOuterLanesButStillBank) {
    TakeOff();
    struct Case {
        int start;
        int rights;  // negative: lefts
        int expected;
    };
    // Five rights from lane 3 stop at 5 after two moves, and two lefts reach 1. The last two cases
    // push outward from an outer lane and stay there.
    for (Case c : {Case{3, 1, 4}, Case{3, 2, 5}, Case{3, 5, 5}, Case{3, -2, 1}, Case{1, -1, 1}, Case{5, 1, 5}}) {
        pc->currentTransform = c.start;
        // The target point is set along with the number, so each case starts from a consistent
        // lane.
        pc->currentT = pc->T_Points[static_cast<std::size_t>(c.start - 1)];
        for (int i = 0; i < std::abs(c.rights); ++i) c.rights > 0 ? pc->Right() : pc->Left();
        EXPECT_EQ(pc->currentTransform, c.expected) << "from " << c.start << " by " << c.rights;
        EXPECT_TRUE(pc->isSlide) << "the bank plays even where the lane stays";
        EXPECT_EQ(pc->currentT.get(), pc->T_Points[static_cast<std::size_t>(c.expected - 1)].get());
    }
    // The approach is a straight move at speed_X: 8 units at 45/s take 0.18 s.
    pc->currentTransform = 3;
    pc->Right();
    // After 0.1 s the dragon has covered 4.5 of the 8 units, strictly between the lanes; after 0.3
    // s it has arrived.
    world.Advance(0.1);
    EXPECT_GT(DragonPos().x, kLaneX[2]);
    EXPECT_LT(DragonPos().x, kLaneX[3]);
    world.Advance(0.2);
    EXPECT_NEAR(DragonPos().x, kLaneX[3], 1e-3);
    world.Advance(0.1);
    EXPECT_FALSE(pc->isSlide);  // the bank lasts 0.26 s
}

TEST_F(Flight, JumpLiftsForOneSecondAndCannotRestartOrRunDuringARocket) {
    TakeOff();
    pc->JumpPlayer();
    EXPECT_TRUE(pc->isJump);
    world.Advance(0.5);
    // Halfway through the jump the dragon is already at full height, which is speed_Jump above the
    // lane.
    EXPECT_NEAR(DragonPos().y, kLaneY + pc->speed_Jump, 1e-3);
    pc->JumpPlayer();  // refused while running: the first jump's end stands
    // Now 1.05 s after the first press. Had the second press at 0.5 s restarted the jump, it would
    // run until 1.5 s.
    world.Advance(0.55);
    EXPECT_FALSE(pc->isJump);
    world.Advance(0.5);
    EXPECT_NEAR(DragonPos().y, kLaneY, 1e-3);

    pc->RocketVoid(3.0f);
    pc->JumpPlayer();
    EXPECT_FALSE(pc->isJump);
}

TEST_F(Flight, DistanceGrowsBySeventeenTimesSpeedTimesMultiplier) {
    // Lane flight without the ramp: the speed is held where the test puts it.
    pc->isMove = true;
    pc->currentT = pc->T_Points[2];
    struct Case {
        float speed, multiple, seconds;
    };
    // At speed 3 with multiplier 2, one second adds 17 * 3 * 2 = 102. The case at speed 0 must add
    // nothing, whatever the multiplier.
    for (Case c : {Case{1.0f, 1.0f, 2.0f}, Case{3.0f, 1.0f, 1.0f}, Case{3.0f, 2.0f, 1.0f}, Case{10.0f, 1.0f, 0.5f},
                   Case{0.0f, 2.0f, 1.0f}}) {
        gm->distance = 0.0f;
        gm->scoreMultiple = c.multiple;
        PlayerController::SpeedJobects = c.speed;
        world.Advance(c.seconds);
        // The tolerance grows with the rate and amounts to about 1.2 ms of flight. The constant
        // part keeps it above zero when the speed is 0.
        EXPECT_NEAR(gm->distance, c.seconds * 17.0f * c.speed * c.multiple, 0.02f * c.speed * c.multiple + 1e-3f)
            << "speed " << c.speed << " x" << c.multiple;
    }
}

TEST_F(Flight, DistanceTextIsRoundedHalfEvenAndYellowUnderX2) {
    auto* text = world.CreateObject("Distance")->AddComponent<eng::Text>();
    gm->DictanceText = text;
    pc->isMove = true;
    pc->currentT = pc->T_Points[2];
    // With no speed the distance stays at exactly 12.5, the tie that tells half-even rounding (12)
    // from rounding up (13).
    PlayerController::SpeedJobects = 0.0f;
    gm->distance = 12.5f;
    world.Frames(1);
    EXPECT_EQ(text->text, "12");
    EXPECT_EQ(text->color, eng::Color::white);
    pc->X2ScoreVoid(5.0f);
    world.Frames(1);
    EXPECT_EQ(text->color, eng::Color::yellow);
}

TEST_F(Flight, SpeedRampFollowsItsSchedule) {
    struct Case {
        float v, wait;
    };
    // The pairs 1.93 and 2.03, and 2.93 and 3.03, sit on either side of a band's edge, where the
    // wait changes.
    for (Case c : {Case{1.03f, 0.65f}, Case{1.93f, 0.65f}, Case{2.03f, 2.7f}, Case{2.93f, 2.7f}, Case{3.03f, 10.0f},
                   Case{3.53f, 30.0f}, Case{4.03f, 180.0f}, Case{5.03f, 360.0f}})
        EXPECT_FLOAT_EQ(PlayerController::WindWait(c.v), c.wait) << c.v;

    TakeOff();
    EXPECT_NEAR(PlayerController::SpeedJobects, 1.03f, 1e-4);
    // The speed climbs in steps of 0.1. At 6.45 s of flight nine steps of 0.65 s are done, giving
    // 1.93; the tenth falls at 6.5 s.
    world.Advance(6.4);
    EXPECT_NEAR(PlayerController::SpeedJobects, 1.93f, 1e-4);
    world.Advance(0.2);  // 6.5 s of flight
    EXPECT_NEAR(PlayerController::SpeedJobects, 2.03f, 1e-4);
    // Ten steps of 2.7 s take 27 s and lead from 2.03 to 3.03.
    world.Advance(27.0);
    EXPECT_NEAR(PlayerController::SpeedJobects, 3.03f, 1e-4);
    // Five steps of 10 s lead from 3.03 to 3.53.
    world.Advance(50.0);
    EXPECT_NEAR(PlayerController::SpeedJobects, 3.53f, 1e-4);
}

TEST_F(Flight, WingmenAreHiddenSixSecondsIntoTheRun) {
    auto* w2 = world.CreateObject("W2");
    auto* w3 = world.CreateObject("W3");
    // SetUp doesn't assign these two objects, so the test supplies its own to watch them being
    // hidden.
    pc->Dragon2G = w2;
    pc->Dragon3G = w3;
    TakeOff();
    EXPECT_TRUE(pc->dragons2Fly);
    // Together with the 2.05 s of TakeOff this is 6.05 s after StartMove, so the six seconds count
    // from the start of take-off.
    world.Advance(4.0);
    EXPECT_FALSE(pc->dragons2Fly);
    EXPECT_FALSE(w2->activeSelf());
    EXPECT_FALSE(w3->activeSelf());
}

} // namespace
} // namespace combattest
