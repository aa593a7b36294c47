// What the world shows of a run's moments: the camera's lean into a lane
// change, the crystal sparkle, the power-up glow, the shot-down enemy's blast
// and the wind of the speed ramp — and none of it in a world nobody draws.
#include "CombatFixture.h"

#include "engine/core/Time.h"
#include "game/combat/RunLook.h"

namespace combattest {
namespace {

// Checks what RunLook shows in the world: camera lean, particles, lights and wind. SetUp installs
// a render hook, builds the look on the fixture's dragon and camera, and puts the dragon in flight
// in the middle lane without a take-off. The tests then change lanes, emit events, start a
// power-up or set the world speed, and read the look's effects after some frames. The last test
// removes the hook and expects no effect.
class Look : public CombatWorld {
protected:
    dl::RunLook* look = nullptr;
    eng::Quat rest{1, 0, 0, 0};

    void SetUp() override {
        CombatWorld::SetUp();
        world.SetRenderHook([](eng::World&) {});  // someone draws this world
        // A pitched camera makes the resting rotation differ from identity, so a look that reset
        // the camera to identity would fail.
        cam->transform()->SetRotation(eng::Euler({12.0f, 0.0f, 0.0f}));
        rest = cam->transform()->rotation();
        look = dl::RunLook::Build(world, *pc, cam->transform());
        // Lanes count from 1 while T_Points counts from 0, so lane 3 is T_Points[2].
        pc->currentTransform = 3;
        pc->currentT = pc->T_Points[2];
        pc->transform()->SetPosition(pc->T_Points[2]->position());
        pc->isMove = true;
        world.Frames(1);
    }
    // Roll of the camera about its own forward axis, degrees.
    float Roll() const {
        // Pitch leaves the right axis level, so its height shows only the roll: a roll of 1 degree
        // gives y = 0.0175. The clamp keeps rounding errors inside the range of asin.
        const eng::Vec3 right = cam->transform()->rotation() * eng::Vec3(1, 0, 0);
        return glm::degrees(std::asin(std::clamp(right.y, -1.0f, 1.0f)));
    }
};

TEST_F(Look, TheCameraLeansIntoALaneChangeAndComesBackLevel) {
    EXPECT_NEAR(Roll(), 0.0f, 1e-3f);
    pc->Right();
    float right = 0.0f;
    for (int i = 0; i < 8; ++i) {
        world.Frames(1);
        right = std::max(right, std::fabs(Roll()));
    }
    EXPECT_GT(right, 1.0f) << "the camera leans while the dragon crosses the lane";
    // Only the sign matters: a later roll multiplied by it is negative when the camera leans the
    // other way.
    const float rightSign = Roll();
    world.Advance(1.0);
    EXPECT_NEAR(Roll(), 0.0f, 0.05f) << "level again once the dragon is in its lane";
    // Two moves, from lane 4 past the middle to lane 2.
    pc->Left();
    pc->Left();
    world.Frames(6);
    EXPECT_LT(Roll() * rightSign, 0.0f) << "the other way for a move to the left";
    world.Advance(1.5);
    const eng::Quat now = cam->transform()->rotation();
    // A quaternion and its negative are the same rotation, hence the absolute value of the dot
    // product.
    EXPECT_NEAR(std::fabs(glm::dot(now, rest)), 1.0f, 1e-4f) << "the rig's own rotation is given back";
}

TEST_F(Look, EachMomentShowsItsEffect) {
    dl::RunEvents::Emit({dl::RunEventKind::CrystalPicked});
    // No frame has run since the event, so the particles must be emitted during Emit itself.
    EXPECT_EQ(look->sparkle->particleCount(), dl::RunLook::kSparkleCount);

    const eng::Vec3 at{8.0f, 12.0f, 180.0f};
    dl::RunEvents::Emit({dl::RunEventKind::EnemyKilled, 1, dl::PowerUpKind::None, at});
    EXPECT_GT(look->blast->particleCount(), 0);
    EXPECT_GT(look->debris->particleCount(), 0);
    EXPECT_EQ(look->blast->transform()->position(), at) << "the blast is where the enemy was";
    world.Frames(1);
    EXPECT_TRUE(look->blastLight->enabled);
    world.Advance(2.0);
    EXPECT_FALSE(look->blastLight->enabled);
    EXPECT_EQ(look->debris->particleCount(), 0) << "the debris falls and is gone";

    EXPECT_FALSE(look->glow->enabled);
    pc->RageVoid(1.0f);
    world.Frames(2);
    EXPECT_EQ(look->glowing, dl::PowerUpKind::Rage);
    EXPECT_TRUE(look->glow->enabled);
    EXPECT_EQ(look->glow->color, dl::RunLook::GlowColor(dl::PowerUpKind::Rage));
    EXPECT_GT(look->halo->particleCount(), 0);
    world.Advance(1.5);
    EXPECT_EQ(look->glowing, dl::PowerUpKind::None) << "the glow lasts as long as the power-up";
    EXPECT_FALSE(look->glow->enabled);
}

TEST_F(Look, TheWindGrowsWithTheWorldsSpeed) {
    auto rateAt = [&](float speed) {
        dl::PlayerController::SpeedJobects = speed;
        world.Frames(1);
        return look->wind->rateOverTime;
    };
    const float slow = rateAt(1.03f), fast = rateAt(4.0f);
    EXPECT_GT(slow, 0.0f);
    // The speed grows about 3.9 times (4 / 1.03), and the wind's rate must grow more than
    // threefold.
    EXPECT_GT(fast, 3.0f * slow);
    EXPECT_GT(look->wind->startSpeed.min, 28.0f);
    world.Advance(0.5);
    EXPECT_GT(look->wind->particleCount(), 0);
    pc->isMove = false;  // fallen, or back in the lobby
    EXPECT_EQ(rateAt(4.0f), 0.0f);
}

TEST_F(Look, AWorldNobodyDrawsShowsNothingAndKeepsTheCameraStill) {
    world.SetRenderHook(nullptr);
    // SetUp ran a frame with the hook in place, so the wind is stopped here to make its count
    // below speak for the undrawn frames.
    look->wind->Stop(true);
    pc->Right();
    dl::RunEvents::Emit({dl::RunEventKind::CrystalPicked});
    dl::RunEvents::Emit({dl::RunEventKind::EnemyKilled});
    dl::PlayerController::SpeedJobects = 4.0f;
    world.Frames(10);
    EXPECT_EQ(cam->transform()->rotation(), rest);
    EXPECT_EQ(look->sparkle->particleCount(), 0);
    EXPECT_EQ(look->blast->particleCount(), 0);
    EXPECT_EQ(look->wind->particleCount(), 0);
}

} // namespace
} // namespace combattest
