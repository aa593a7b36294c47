#include <gtest/gtest.h>

#include <algorithm>

#include "TestSupport.h"

using namespace eng;
using namespace enginetest;

namespace {
// Which of the two objects hears of a contact first is not specified.
Events Sorted(Events e) {
    std::sort(e.begin(), e.end());
    return e;
}

struct Scene {
    Events log; // outlives the world: teardown still logs
    World world;

    GameObject* Box(const std::string& name, Vec3 pos, Vec3 size = Vec3(1), bool trigger = false, int layer = 0) {
        GameObject* o = world.CreateObject(name);
        o->transform()->SetPosition(pos);
        o->layer = layer;
        auto* b = o->AddComponent<BoxCollider>();
        b->size = size;
        b->isTrigger = trigger;
        o->AddComponent<Probe>(&log, name);
        return o;
    }
    GameObject* Ball(const std::string& name, Vec3 pos, float r = 0.5f, bool trigger = false, int layer = 0) {
        GameObject* o = world.CreateObject(name);
        o->transform()->SetPosition(pos);
        o->layer = layer;
        auto* s = o->AddComponent<SphereCollider>();
        s->radius = r;
        s->isTrigger = trigger;
        o->AddComponent<Probe>(&log, name);
        return o;
    }
    void Step(int n = 1) { world.Advance(0.02 * n, 0.02); } // one fixed step per frame
};
} // namespace

TEST(Physics, TriggerFiresOncePerNewOverlap) {
    Scene s;
    GameObject* a = s.Box("a", {0, 0, 10}, Vec3(1), /*trigger=*/true);
    s.Ball("b", {0, 0, 0});
    s.Step();
    EXPECT_TRUE(Only(s.log, {"a.Trigger", "b.Trigger"}).empty());

    a->transform()->SetPosition({0, 0, 0.5f});
    s.Step(5); // overlapping for five steps: one enter each
    EXPECT_EQ(Sorted(Only(s.log, {"a.Trigger", "b.Trigger"})), (Events{"a.TriggerEnter:b", "b.TriggerEnter:a"}));

    s.log.clear();
    a->transform()->SetPosition({0, 0, 5});
    s.Step();
    EXPECT_EQ(Sorted(Only(s.log, {"a.Trigger", "b.Trigger"})), (Events{"a.TriggerExit:b", "b.TriggerExit:a"}));

    s.log.clear();
    a->transform()->SetPosition({0, 0, 0});
    s.Step(); // a new overlap: a new enter
    EXPECT_EQ(Only(s.log, {"a.Trigger"}), (Events{"a.TriggerEnter:b"}));
    EXPECT_EQ(s.world.physics().contactCount(), 1u);
}

TEST(Physics, TriggerOrSolidByEitherSide) {
    struct Case {
        bool aTrigger, bTrigger;
        const char* expected;
    } cases[] = {{true, false, "a.TriggerEnter:b"},
                 {false, true, "a.TriggerEnter:b"},
                 {true, true, "a.TriggerEnter:b"},
                 {false, false, "a.CollisionEnter:b"}};
    for (const auto& c : cases) {
        Scene s;
        s.Box("a", {0, 0, 0}, Vec3(1), c.aTrigger);
        s.Box("b", {0.5f, 0, 0}, Vec3(1), c.bTrigger);
        s.Step();
        EXPECT_EQ(Only(s.log, {"a.Trigger", "a.Collision"}), (Events{c.expected}))
            << c.aTrigger << " " << c.bTrigger;
    }
}

TEST(Physics, LayersFilterContacts) {
    Scene s;
    s.Box("a", {0, 0, 0}, Vec3(1), true, /*layer=*/3);
    GameObject* b = s.Box("b", {0, 0, 0}, Vec3(1), false, /*layer=*/5);
    s.world.physics().IgnoreLayerCollision(3, 5);
    EXPECT_TRUE(s.world.physics().GetIgnoreLayerCollision(5, 3)); // symmetric
    s.Step(2);
    EXPECT_TRUE(Only(s.log, {"a.Trigger", "b.Trigger"}).empty());

    b->layer = 4; // layers are read each step
    s.Step();
    EXPECT_EQ(Only(s.log, {"a.Trigger"}), (Events{"a.TriggerEnter:b"}));

    Physics::IgnoreLayerCollision(3, 4, true); // through the current world
    s.Step();
    EXPECT_EQ(Only(s.log, {"a.Trigger"}), (Events{"a.TriggerEnter:b", "a.TriggerExit:b"}));
}

TEST(Physics, TriggerFlagChangedMidFlightAffectsOnlyTheNextNewContact) {
    Scene s;
    GameObject* a = s.Box("a", {0, 0, 0});
    s.Box("b", {0, 0, 0.8f});
    s.Step();
    a->GetComponent<BoxCollider>()->isTrigger = true;
    s.Step(3); // still the same contact: nothing new
    EXPECT_EQ(Only(s.log, {"a.Trigger", "a.Collision"}), (Events{"a.CollisionEnter:b"}));
    a->transform()->SetPosition({0, 0, -5});
    s.Step(); // the solid contact ends as it began
    a->transform()->SetPosition({0, 0, 0});
    s.Step(); // the next contact is a trigger one
    EXPECT_EQ(Only(s.log, {"a.Trigger", "a.Collision"}),
              (Events{"a.CollisionEnter:b", "a.CollisionExit:b", "a.TriggerEnter:b"}));
}

TEST(Physics, DisabledInactiveAndSameObjectCollidersDoNotTouch) {
    Scene s;
    GameObject* a = s.Box("a", {0, 0, 0}, Vec3(1), true);
    a->AddComponent<SphereCollider>()->isTrigger = true; // two colliders of one object never touch
    GameObject* b = s.Box("b", {0, 0, 0});
    b->GetComponent<BoxCollider>()->enabled = false;
    s.Step();
    EXPECT_TRUE(Only(s.log, {"a.Trigger", "b.Trigger"}).empty());
    b->GetComponent<BoxCollider>()->enabled = true;
    b->SetActive(false);
    s.Step();
    EXPECT_TRUE(Only(s.log, {"a.Trigger", "b.Trigger"}).empty());
    b->SetActive(true);
    s.Step();
    // Both colliders of a touch b: b hears of each, a's components of both.
    EXPECT_EQ(CountOf(s.log, "b.TriggerEnter:a"), 2);
}

TEST(Physics, ShapesAreTestedExactlyEnough) {
    struct Case {
        Vec3 ball;
        float radius;
        bool touches;
    } cases[] = {
        {{0, 0, 1.4f}, 1.0f, true},    // face: 0.5 + 1 > 1.4
        {{0, 0, 1.6f}, 1.0f, false},
        {{1.25f, 1.25f, 0}, 1.0f, false}, // off the corner: bounds overlap, the sphere does not
        {{1.1f, 1.1f, 0}, 1.0f, true},
    };
    for (const auto& c : cases) {
        Scene s;
        s.Box("a", {0, 0, 0}, Vec3(1), true);
        s.Ball("b", c.ball, c.radius);
        s.Step();
        EXPECT_EQ(CountOf(s.log, "a.TriggerEnter:b"), c.touches ? 1 : 0)
            << c.ball.x << "," << c.ball.y << "," << c.ball.z;
    }
    Scene s; // spheres against spheres, scaled
    GameObject* p = s.Ball("a", {0, 0, 0}, 0.5f, true);
    p->transform()->SetLocalScale({4, 4, 4}); // radius 2
    s.Ball("b", {0, 0, 2.4f}, 0.5f);
    s.Ball("c", {0, 0, 2.6f}, 0.5f);
    s.Step();
    EXPECT_EQ(Only(s.log, {"a.Trigger"}), (Events{"a.TriggerEnter:b"}));
}

TEST(Physics, RotatedAndParentedBoxesUseWorldBounds) {
    Scene s;
    GameObject* holder = s.world.CreateObject("holder");
    holder->transform()->SetPosition({10, 0, 0});
    GameObject* a = s.Box("a", {0, 0, 0}, Vec3(4, 0.2f, 0.2f), true);
    a->transform()->SetParent(holder->transform(), false);
    a->transform()->SetLocalRotation(Euler({0, 90, 0})); // the long side now runs along z
    s.Ball("b", {10, 0, 1.8f}, 0.2f);
    s.Ball("c", {11.8f, 0, 0}, 0.2f);
    s.Step();
    EXPECT_EQ(Only(s.log, {"a.Trigger"}), (Events{"a.TriggerEnter:b"}));
}

TEST(Physics, ContactsReachTheRigidbodyOwnerAndSurviveDestruction) {
    Scene s;
    GameObject* body = s.world.CreateObject("p");
    body->AddComponent<Rigidbody>();
    body->AddComponent<Probe>(&s.log, "p");
    GameObject* part = s.Box("a", {0, 0, 0}, Vec3(1), true);
    part->transform()->SetParent(body->transform());
    s.Ball("b", {0, 0, 0});
    s.Step();
    EXPECT_EQ(CountOf(s.log, "p.TriggerEnter:b"), 1);
    EXPECT_EQ(CountOf(s.log, "a.TriggerEnter:b"), 1);

    // Destroying one side in a callback must not upset the other deliveries.
    struct Killer : Component {
        void OnTriggerEnter(Collider& other) override { world().DestroyImmediate(other.gameObject()); }
    };
    Scene k;
    k.Box("a", {0, 0, 0}, Vec3(1), true)->AddComponent<Killer>();
    Ref<GameObject> victim = k.Ball("b", {0, 0, 0});
    k.Step(3);
    EXPECT_FALSE(victim);
    EXPECT_EQ(k.world.physics().contactCount(), 0u);
}

TEST(Physics, OverlapSphereHonoursTheLayerMask) {
    Scene s;
    s.Box("a", {0, 0, 0}, Vec3(1), false, 1);
    s.Ball("b", {3, 0, 0}, 0.5f, false, 2);
    s.Step();
    EXPECT_EQ(s.world.physics().OverlapSphere({0, 0, 0}, 3.0f).size(), 2u);
    EXPECT_EQ(s.world.physics().OverlapSphere({0, 0, 0}, 3.0f, 1u << 1).size(), 1u);
    EXPECT_EQ(s.world.physics().OverlapSphere({0, 0, 0}, 1.0f).size(), 1u);
}

// Only layers that meet are compared: pairs inside a colliding layer, across
// two that collide, and none across or inside ignored ones, however many pile up.
TEST(Physics, EveryPairOfMeetingLayersIsFoundAndNoOther) {
    Scene s;
    s.world.physics().IgnoreLayerCollision(1, 3);
    s.world.physics().IgnoreLayerCollision(3, 3);
    s.world.physics().IgnoreLayerCollision(2, 2);
    // Overlapping stacks along z on layers 1, 2 and 3, interleaved in sweep order.
    int n = 0;
    for (int k = 0; k < 4; ++k)
        for (int layer = 1; layer <= 3; ++layer)
            s.Box("L" + std::to_string(layer) + "_" + std::to_string(n++), {0, 0, k * 0.3f + layer * 0.05f}, Vec3(1), true,
                  layer);
    s.Step();
    // 4 per layer: 1-1 gives 6 pairs, 1-2 16, 2-3 16; 1-3, 2-2 and 3-3 none.
    EXPECT_EQ(s.world.physics().contactCount(), 6u + 16u + 16u);
    EXPECT_EQ(CountOf(s.log, "L1_0.TriggerEnter:L3_2"), 0);
    EXPECT_EQ(CountOf(s.log, "L2_1.TriggerEnter:L2_4"), 0);
    EXPECT_EQ(CountOf(s.log, "L1_0.TriggerEnter:L1_3"), 1);
    EXPECT_EQ(CountOf(s.log, "L3_11.TriggerEnter:L2_1"), 1);
}

// A centred sphere under a parent that only moves (as pickups sit in the
// track's container) follows the parent's moves.
TEST(Physics, SphereUnderAMovingParentFollowsIt) {
    Scene s;
    GameObject* container = s.world.CreateObject("Container");
    GameObject* ball = s.Ball("ball", {0, 0, 0}, 0.5f, true);
    ball->transform()->SetParent(container->transform(), false);
    ball->transform()->SetLocalPosition({0, 0, 20});
    s.Box("wall", {0, 0, 0});
    s.Step();
    EXPECT_TRUE(Only(s.log, {"ball.Trigger"}).empty());
    container->transform()->SetPosition({0, 0, -19.6f});
    s.Step();
    EXPECT_EQ(Only(s.log, {"ball.Trigger"}), (Events{"ball.TriggerEnter:wall"}));
}
