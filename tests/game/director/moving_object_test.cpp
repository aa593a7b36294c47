// MovingObject: travel by the world speed per physics step, settling to its
// resting height, removal behind the dragon, the magnet and the rocket.
#include <gtest/gtest.h>

#include "DirectorFixture.h"

namespace {

using dl::MovingObject;
using dl::PlayerController;

// Drives single MovingObject instances by calling Step with an explicit world speed and comparing
// positions before and after. Make puts an object under the director's container with its resting
// height and gem flag set. The magnet, the rocket, the dragon's transform and the world speed are
// static members of PlayerController, shared by every object, so a test sets those it depends on
// before stepping.
class Moving : public directortest::DirectorTest {
protected:
    MovingObject* Make(eng::Vec3 at, float restY, bool gem = false) {
        eng::GameObject* o = world.CreateObject(gem ? "Crystal" : "Rock", container);
        o->transform()->SetPosition(at);
        auto* m = o->AddComponent<MovingObject>();
        m->y = restY;
        m->Gem = gem;
        return m;
    }
};

TEST_F(Moving, TravelsBySpeedPerStepAndStandsStillAtZero) {
    MovingObject* m = Make({0, 2, 500}, 2);
    // The speed is taken off z once per step, with no time factor: 500 - 3 = 497.
    m->Step(3.0f);
    EXPECT_FLOAT_EQ(m->transform()->position().z, 497.0f);
    m->Step(0.0f);
    EXPECT_FLOAT_EQ(m->transform()->position().z, 497.0f);
    EXPECT_FLOAT_EQ(m->transform()->position().y, 2.0f);
}

TEST_F(Moving, ClimbsToItsRestingHeight) {
    MovingObject* m = Make({4, -6, 590}, 5);
    float last = -6.0f;
    for (int i = 0; i < 200; ++i) {
        m->Step(1.0f);
        EXPECT_GE(m->transform()->position().y, last - 1e-4f);  // never sinks on the way up
        last = m->transform()->position().y;
    }
    // The climb need not land exactly on 5, hence the wide tolerance. The 200 steps only bring z
    // from 590 to 390, still far ahead of the dragon.
    EXPECT_NEAR(m->transform()->position().y, 5.0f, 0.15f);
    EXPECT_FLOAT_EQ(m->transform()->position().x, 4.0f);
}

TEST_F(Moving, PickupsClimbFaster) {
    MovingObject* rock = Make({0, 0, 500}, 10);
    MovingObject* item = Make({5, 0, 500}, 10);
    item->ItemObject = true;
    item->speedsprite = 2.0f;
    rock->Step(1.0f);
    item->Step(1.0f);
    // The same travel; the pickup rises a further 0.1 × s × speedsprite.
    EXPECT_NEAR(item->transform()->position().y - rock->transform()->position().y, 0.2f, 1e-4f);
}

TEST_F(Moving, RemovedOncePastTheDragon) {
    PlayerController::SpeedJobects = 0.0f;  // only the explicit step moves
    struct Case {
        float z, speed;
        bool removed;
    };
    // The limit is z 77, tested after the travel: 80 - 2 = 78 stays, 78 - 2 = 76 goes, and exactly
    // 77 stays. The 76.9 case shows that the test also runs at speed 0.
    for (Case c : {Case{80, 2, false}, Case{78, 2, true}, Case{77, 0, false}, Case{76.9f, 0, true}}) {
        SCOPED_TRACE(c.z);
        // The Ref reads null once its object is destroyed. A plain pointer would dangle after the
        // frame below.
        eng::Ref<MovingObject> m = Make({0, 0, c.z}, 0);
        m->Step(c.speed);
        EXPECT_NE(m.get(), nullptr);  // the step completes; removal comes at the end of the frame
        world.Frames(1);
        EXPECT_EQ(m.get() == nullptr, c.removed);
    }
}

TEST_F(Moving, MagnetPullsNearCrystalsTowardTheDragon) {
    PlayerController::transformThis->SetPosition({8, 5, 100});
    PlayerController::Magnite = true;
    MovingObject* near = Make({0, 5, 140}, 5, true);
    // At z 160 this crystal is out of the magnet's reach, while the one at 140 is inside it. The
    // rock shares the near crystal's position, so only the gem flag can tell them apart.
    MovingObject* far = Make({0, 5, 160}, 5, true);
    MovingObject* rock = Make({0, 5, 140}, 5, false);
    for (MovingObject* m : {near, far, rock}) m->Step(1.0f);
    // 2 units straight toward (8, 8, 100), after the step's travel to z 139.
    const eng::Vec3 moved = near->transform()->position() - eng::Vec3(0, 5, 139);
    EXPECT_NEAR(glm::length(moved), 2.0f, 1e-3f);
    // The pull aims 3 above the dragon's own height of 5. From (0, 5, 139) to (8, 8, 100) that
    // gives the direction (8, 3, -39).
    EXPECT_NEAR(glm::dot(glm::normalize(moved), glm::normalize(eng::Vec3(8, 3, -39))), 1.0f, 1e-4f);
    // Travel changes only z and the dragon is at x 8, so an x still at 0 proves there was no pull.
    EXPECT_FLOAT_EQ(far->transform()->position().x, 0.0f);
    EXPECT_FLOAT_EQ(rock->transform()->position().x, 0.0f);

    PlayerController::Magnite = false;
    MovingObject* off = Make({0, 5, 140}, 5, true);
    off->Step(1.0f);
    EXPECT_FLOAT_EQ(off->transform()->position().x, 0.0f);
}

TEST_F(Moving, RocketLiftsEverythingOutOfTheWay) {
    PlayerController::Rocket = true;
    MovingObject* close = Make({0, 0, 95}, 0);
    MovingObject* ahead = Make({0, 0, 300}, 0);
    close->Step(2.0f);
    ahead->Step(2.0f);
    // An object this near jumps to the full height in one step, while the one at 300 rises
    // gradually, by no more than 2 / 10 = 0.2.
    EXPECT_FLOAT_EQ(close->transform()->position().y, MovingObject::kRocketHeight);
    EXPECT_GT(ahead->transform()->position().y, 0.0f);
    EXPECT_LE(ahead->transform()->position().y, 0.2f + 1e-4f);  // at most s / 10 per step
    PlayerController::Rocket = false;
}

TEST_F(Moving, TurnedAtCreationUnlessAPickup) {
    auto make = [&](bool item, bool fixed) {
        eng::GameObject* o = world.CreateObject("T", container);
        // The object stays inactive while its fields are set, so the turn happens on activation,
        // when ItemObject, StartRotate and fr already hold their values.
        o->SetActive(false);
        auto* m = o->AddComponent<MovingObject>();
        m->ItemObject = item;
        m->StartRotate = fixed;
        m->fr = 90.0f;
        o->SetActive(true);
        return o->transform()->rotation();
    };
    const eng::Quat fixed = make(false, true);
    EXPECT_NEAR(eng::ToEuler(fixed).y, 90.0f, 1e-3f);
    const eng::Quat item = make(true, true);
    // A w of 1 or -1 means no rotation, as a quaternion and its negative are the same turn. The
    // pickup flag therefore wins over StartRotate.
    EXPECT_NEAR(std::abs(item.w), 1.0f, 1e-6f);
}

} // namespace
