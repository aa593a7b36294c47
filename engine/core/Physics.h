#pragma once
// Physics — box and sphere colliders, triggers and contacts on numbered layers.
//
//   auto* box = rock->AddComponent<eng::BoxCollider>();
//   box->size = {4, 4, 4};
//   auto* orb = gem->AddComponent<eng::SphereCollider>();
//   orb->radius = 1.0f;  orb->isTrigger = true;
//   gem->layer = 9;
//   eng::Physics::IgnoreLayerCollision(9, 9);     // gems never touch each other
//   // components on both objects get OnTriggerEnter(other) once per new overlap
//
// There is no dynamics: objects move only when game code moves them. On every
// fixed step, after FixedUpdate, the world finds the overlapping pairs of
// enabled colliders on objects active in the hierarchy whose layers collide
// (a 32 × 32 matrix, all pairs on by default), compares them with the
// previous step's pairs and reports each new pair once: OnTriggerEnter when
// either collider is a trigger at that moment, OnCollisionEnter otherwise.
// A pair that stays in contact is not reported again, so a collider turned
// into a trigger mid-flight changes the kind of its next new contact only.
// OnTriggerExit / OnCollisionExit report a pair that stopped touching (or lost
// a collider). Both objects get the callback, each with the other's collider;
// when an object has no Rigidbody but an ancestor does, the ancestor's object
// gets it too. Two colliders of the same object never touch.
//
// Shapes: boxes are tested by their world-space bounding box (a rotated box
// is enclosed by its axis-aligned bounds), spheres exactly, sphere against
// box by the closest point of the box's bounds. Broad phase: sort and sweep
// along the axis with the widest spread, each pair of colliding layers on its
// own (colliders on layers that ignore each other are never compared); a few
// thousand colliders are cheap.
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {

class World;

struct Bounds {
    Vec3 min{0.0f};
    Vec3 max{0.0f};
    Vec3 center() const { return (min + max) * 0.5f; }
    Vec3 size() const { return max - min; }
    Vec3 extents() const { return (max - min) * 0.5f; }
    bool Intersects(const Bounds& o) const {
        return min.x <= o.max.x && max.x >= o.min.x && min.y <= o.max.y && max.y >= o.min.y &&
               min.z <= o.max.z && max.z >= o.min.z;
    }
    bool Contains(const Vec3& p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y && p.z >= min.z && p.z <= max.z;
    }
};

class Rigidbody;

class Collider : public Component {
public:
    bool isTrigger = false;
    Vec3 center{0.0f}; // in the object's local space

    // World-space axis-aligned bounds of the shape.
    virtual Bounds worldBounds() const = 0;
    // The Rigidbody on this object or the nearest ancestor, or nullptr.
    Rigidbody* attachedRigidbody() const;

protected:
    bool WantsFrameCalls() const override { return false; }

protected:
    enum class Shape : std::uint8_t { Box, Sphere };
    explicit Collider(Shape shape) : shape_(shape) { collider_ = true; }

private:
    friend class PhysicsWorld;
    std::uint32_t physicsSlot_ = 0; // index in the physics list + 1
    Shape shape_;
};

class BoxCollider : public Collider {
public:
    BoxCollider() : Collider(Shape::Box) {}
    Vec3 size{1.0f};
    Bounds worldBounds() const override;
};

class SphereCollider : public Collider {
public:
    SphereCollider() : Collider(Shape::Sphere) {}
    float radius = 0.5f;
    Bounds worldBounds() const override;
    // World-space centre and radius (radius times the largest absolute scale).
    Vec3 worldCenter() const;
    float worldRadius() const;
};

// A marker: the object (and its collider children) is one body for contact
// callbacks. Always kinematic here; velocity is there for game code that
// wants to keep one.
class Rigidbody : public Component {
public:
    bool isKinematic = true;
    bool useGravity = false;
    Vec3 velocity{0.0f};

protected:
    bool WantsFrameCalls() const override { return false; }
};

class PhysicsWorld {
public:
    explicit PhysicsWorld(World& world);

    void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    bool GetIgnoreLayerCollision(int layerA, int layerB) const;
    // Do the two layers collide? (the matrix, symmetric)
    bool LayersCollide(int layerA, int layerB) const;

    // Colliders whose bounds overlap the sphere, on layers in layerMask (bit per layer).
    std::vector<Collider*> OverlapSphere(const Vec3& center, float radius, std::uint32_t layerMask = ~0u) const;

    // Runs one contact pass and delivers its events (the frame loop calls it).
    void Step();
    // Pairs in contact after the last step.
    std::size_t contactCount() const { return contacts_.size(); }

    // Engine internals: colliders register while enabled and active.
    void Add(Collider* collider);
    void Remove(Collider* collider);

private:
    struct Entry {
        Collider* collider;
        const GameObject* object;
        Bounds bounds;
        float lo, hi;        // along the sweep axis
        std::uint32_t mask;  // the layers this one collides with
        int layer;
        bool sphere;
    };
    struct Pair {
        std::uint64_t key;   // slot indices of the two colliders, lower first
        ObjectId a, b;
        bool trigger;        // the kind it was reported as
        bool operator<(const Pair& o) const { return key < o.key; }
    };
    bool Touching(const Entry& a, const Entry& b) const;
    void TestPair(const Entry& a, const Entry& b);
    // The touching pairs between two layers' lists (or within one), both in sweep order.
    void SweepLayers(const std::vector<std::uint32_t>& as, const std::vector<std::uint32_t>& bs, bool same);
    void Deliver(Collider& self, Collider& other, bool trigger, bool enter);

    World* world_;
    std::uint32_t matrix_[32];
    std::vector<Collider*> colliders_;
    std::vector<Entry> entries_;
    std::vector<std::pair<float, std::uint32_t>> sweep_;
    std::vector<std::uint32_t> byLayer_[32];  // entry indices of each layer, in sweep order
    std::vector<Pair> contacts_;  // sorted
    std::vector<Pair> scratch_;
    struct Event {
        ObjectId a, b;
        bool trigger;
        bool enter;
    };
    std::vector<Event> events_;
    int lastAxis_ = -1;
};

// The current world's physics, for game code.
class Physics {
public:
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);
    static std::vector<Collider*> OverlapSphere(const Vec3& center, float radius, std::uint32_t layerMask = ~0u);
};

} // namespace eng
