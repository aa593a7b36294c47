#include "engine/core/Physics.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/services/Services.h"

namespace eng {

namespace {
Vec3 AbsScale(const Vec3& s) { return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)}; }

float DistanceSqToBox(const Vec3& p, const Bounds& b) {
    const Vec3 q = glm::clamp(p, b.min, b.max);
    const Vec3 d = p - q;
    return glm::dot(d, d);
}

Collider* ColliderOf(ObjectId id) { return static_cast<Collider*>(ObjectTable::Resolve(id)); }
} // namespace

// ---- shapes -----------------------------------------------------------------------

Rigidbody* Collider::attachedRigidbody() const {
    for (const Transform* t = transform(); t; t = t->parent())
        if (auto* rb = t->gameObject()->GetComponent<Rigidbody>()) return rb;
    return nullptr;
}

Bounds BoxCollider::worldBounds() const {
    const Transform* t = transform();
    const Vec3 half = size * 0.5f;
    if (!t->parent() && t->localRotation() == QuatIdentity()) {
        // The common case on the track: a root object that only moves.
        const Vec3 s = t->localScale();
        const Vec3 c = t->localPosition() + center * s;
        const Vec3 e = half * AbsScale(s);
        return {c - e, c + e};
    }
    // Under an identity parent (the containers that objects are spawned
    // into) the world matrix is the local one: the same numbers, without
    // keeping a copy that the next move drops again.
    const Transform* p = t->parent();
    const Mat4 m = p && p->HasIdentityMatrix() ? t->localMatrix() : t->localToWorldMatrix();
    const Vec3 c = Vec3(m * Vec4(center, 1.0f));
    // The bounds of a transformed box: |M| applied to the half extents.
    Vec3 e;
    for (int row = 0; row < 3; ++row)
        e[row] = std::fabs(m[0][row]) * half.x + std::fabs(m[1][row]) * half.y + std::fabs(m[2][row]) * half.z;
    return {c - e, c + e};
}

Vec3 SphereCollider::worldCenter() const { return transform()->TransformPoint(center); }

float SphereCollider::worldRadius() const {
    const Vec3 s = AbsScale(transform()->lossyScale());
    return radius * std::max(s.x, std::max(s.y, s.z));
}

Bounds SphereCollider::worldBounds() const {
    const Transform* t = transform();
    Vec3 c;
    float r;
    if (!t->parent()) {
        const Vec3 s = t->localScale();
        c = t->localPosition() + t->localRotation() * (center * s);
        const Vec3 a = AbsScale(s);
        r = radius * std::max(a.x, std::max(a.y, a.z));
    } else {
        // Under parents that only move, a centred sphere sits at its object's
        // position, which the transform keeps between moves (the same numbers
        // as transforming the origin), and the scale is the object's own (the
        // parents' scales are exactly 1).
        const bool flat = t->parent()->TranslatesOnly();
        c = center == Vec3(0.0f) && flat ? t->position() : worldCenter();
        const Vec3 a = AbsScale(flat ? t->localScale() : t->lossyScale());
        r = radius * std::max(a.x, std::max(a.y, a.z));
    }
    return {c - Vec3(r), c + Vec3(r)};
}

// ---- world -----------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(World& world) : world_(&world) {
    for (auto& row : matrix_) row = ~0u;
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        Log::Error("IgnoreLayerCollision: layers are 0..31");
        return;
    }
    if (ignore) {
        matrix_[a] &= ~(1u << b);
        matrix_[b] &= ~(1u << a);
    } else {
        matrix_[a] |= 1u << b;
        matrix_[b] |= 1u << a;
    }
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const { return !LayersCollide(a, b); }

bool PhysicsWorld::LayersCollide(int a, int b) const { return (matrix_[a & 31] >> (b & 31)) & 1u; }

void PhysicsWorld::Add(Collider* c) {
    if (c->physicsSlot_) return;
    colliders_.push_back(c);
    c->physicsSlot_ = static_cast<std::uint32_t>(colliders_.size());
}

void PhysicsWorld::Remove(Collider* c) {
    if (!c->physicsSlot_) return;
    const std::uint32_t i = c->physicsSlot_ - 1;
    colliders_[i] = colliders_.back();
    colliders_[i]->physicsSlot_ = i + 1;
    colliders_.pop_back();
    c->physicsSlot_ = 0;
}

bool PhysicsWorld::Touching(const Entry& ea, const Entry& eb) const {
    if (ea.object == eb.object) return false;
    if (!((ea.mask >> eb.layer) & 1u)) return false;
    if (!ea.bounds.Intersects(eb.bounds)) return false;
    if (ea.sphere && eb.sphere) {
        const Vec3 d = ea.bounds.center() - eb.bounds.center();
        const float r = ea.bounds.extents().x + eb.bounds.extents().x;
        return glm::dot(d, d) <= r * r;
    }
    if (ea.sphere) {
        const float r = ea.bounds.extents().x;
        return DistanceSqToBox(ea.bounds.center(), eb.bounds) <= r * r;
    }
    if (eb.sphere) {
        const float r = eb.bounds.extents().x;
        return DistanceSqToBox(eb.bounds.center(), ea.bounds) <= r * r;
    }
    return true; // two boxes: their bounds overlap
}

void PhysicsWorld::Step() {
    // 1. bounds of every live collider
    entries_.clear();
    entries_.reserve(colliders_.size());
    Vec3 sum{0.0f}, sumSq{0.0f};
    for (Collider* c : colliders_) {
        const GameObject* g = c->gameObject();
        const int layer = g->layer & 31;
        Entry e{c, g, c->worldBounds(), 0.0f, 0.0f, matrix_[layer], layer, c->shape_ == Collider::Shape::Sphere};
        const Vec3 m = e.bounds.center();
        sum += m;
        sumSq += m * m;
        entries_.push_back(e);
    }
    // 2. sweep along the axis where the colliders are most spread out
    const float n = entries_.empty() ? 1.0f : static_cast<float>(entries_.size());
    const Vec3 var = sumSq / n - (sum / n) * (sum / n);
    int axis = 0;
    if (var.y > var[axis]) axis = 1;
    if (var.z > var[axis]) axis = 2;
    for (Entry& e : entries_) {
        e.lo = e.bounds.min[axis];
        e.hi = e.bounds.max[axis];
    }
    // Sort small (position, index) records rather than the entries. The list
    // stays in last step's order, so it is nearly sorted and insertion sort is
    // close to linear; a change of axis pays for one full sort.
    sweep_.resize(entries_.size());
    for (std::size_t k = 0; k < entries_.size(); ++k) sweep_[k] = {entries_[k].lo, static_cast<std::uint32_t>(k)};
    if (axis != lastAxis_) {
        std::sort(sweep_.begin(), sweep_.end());
        lastAxis_ = axis;
    } else {
        for (std::size_t k = 1; k < sweep_.size(); ++k) {
            const auto e = sweep_[k];
            std::size_t m = k;
            while (m > 0 && sweep_[m - 1].first > e.first) {
                sweep_[m] = sweep_[m - 1];
                --m;
            }
            sweep_[m] = e;
        }
    }
    for (std::size_t k = 0; k < sweep_.size(); ++k) {
        colliders_[k] = entries_[sweep_[k].second].collider;
        colliders_[k]->physicsSlot_ = static_cast<std::uint32_t>(k + 1);
    }

    // 3. pairs touching now. Only layers that collide are swept against each
    // other: the track's many obstacles and pickups never test one another,
    // only against the dragon and the shots. Each layer's list keeps the
    // sweep order, so two lists merge in one pass.
    scratch_.clear();
    std::uint32_t present = 0;
    for (auto& list : byLayer_) list.clear();
    for (const auto& [lo, index] : sweep_) {
        const int layer = entries_[index].layer;
        byLayer_[layer].push_back(index);
        present |= 1u << layer;
    }
    for (int la = 0; la < 32; ++la) {
        if (!((present >> la) & 1u)) continue;
        const std::uint32_t partners = matrix_[la] & present & ~((1u << la) - 1u);  // la itself and above
        for (int lb = la; lb < 32; ++lb)
            if ((partners >> lb) & 1u) SweepLayers(byLayer_[la], byLayer_[lb], la == lb);
    }
    std::sort(scratch_.begin(), scratch_.end());

    // 4. compare with the last step: new pairs enter, missing pairs exit
    // Slot indices are reused after a destroy, so a matching key with other
    // generations is a different pair: the old one exits, the new one enters.
    events_.clear();
    std::size_t i = 0, j = 0;
    while (i < scratch_.size() || j < contacts_.size()) {
        if (j == contacts_.size() || (i < scratch_.size() && scratch_[i].key < contacts_[j].key)) {
            events_.push_back({scratch_[i].a, scratch_[i].b, scratch_[i].trigger, true});
            ++i;
        } else if (i == scratch_.size() || contacts_[j].key < scratch_[i].key) {
            events_.push_back({contacts_[j].a, contacts_[j].b, contacts_[j].trigger, false});
            ++j;
        } else {
            if (scratch_[i].a == contacts_[j].a && scratch_[i].b == contacts_[j].b) {
                scratch_[i].trigger = contacts_[j].trigger; // an ongoing contact keeps its kind
            } else {
                events_.push_back({contacts_[j].a, contacts_[j].b, contacts_[j].trigger, false});
                events_.push_back({scratch_[i].a, scratch_[i].b, scratch_[i].trigger, true});
            }
            ++i;
            ++j;
        }
    }
    contacts_.swap(scratch_);
    if (events_.empty()) return;
    const std::vector<Event> events = events_; // callbacks may run another step's bookkeeping

    // 5. deliver; callbacks may move, disable or destroy anything
    for (const Event& e : events) {
        Collider* a = ColliderOf(e.a);
        Collider* b = ColliderOf(e.b);
        if (!a || !b) continue;
        Deliver(*a, *b, e.trigger, e.enter);
        a = ColliderOf(e.a);
        b = ColliderOf(e.b);
        if (!a || !b) continue;
        Deliver(*b, *a, e.trigger, e.enter);
    }
}

void PhysicsWorld::TestPair(const Entry& a, const Entry& b) {
    if (!Touching(a, b)) return;
    ObjectId ia = a.collider->instanceId(), ib = b.collider->instanceId();
    if (ib.index < ia.index) std::swap(ia, ib);
    const std::uint64_t key = (static_cast<std::uint64_t>(ia.index) << 32) | ib.index;
    scratch_.push_back(Pair{key, ia, ib, a.collider->isTrigger || b.collider->isTrigger});
}

void PhysicsWorld::SweepLayers(const std::vector<std::uint32_t>& as, const std::vector<std::uint32_t>& bs, bool same) {
    if (same) {
        for (std::size_t k = 0; k < as.size(); ++k) {
            const Entry& a = entries_[as[k]];
            for (std::size_t m = k + 1; m < as.size() && entries_[as[m]].lo <= a.hi; ++m) TestPair(a, entries_[as[m]]);
        }
        return;
    }
    // Two sorted lists: the one whose next entry starts first tests the other
    // list's entries from there on that start before it ends.
    std::size_t i = 0, j = 0;
    while (i < as.size() && j < bs.size()) {
        if (entries_[as[i]].lo <= entries_[bs[j]].lo) {
            const Entry& a = entries_[as[i++]];
            for (std::size_t m = j; m < bs.size() && entries_[bs[m]].lo <= a.hi; ++m) TestPair(a, entries_[bs[m]]);
        } else {
            const Entry& b = entries_[bs[j++]];
            for (std::size_t m = i; m < as.size() && entries_[as[m]].lo <= b.hi; ++m) TestPair(b, entries_[as[m]]);
        }
    }
}

void PhysicsWorld::Deliver(Collider& self, Collider& other, bool trigger, bool enter) {
    GameObject* receivers[2] = {self.gameObject(), nullptr};
    if (!receivers[0]->GetComponent<Rigidbody>())
        if (Rigidbody* rb = self.attachedRigidbody()) receivers[1] = rb->gameObject();
    const ObjectId otherId = other.instanceId();
    for (GameObject* g : receivers) {
        if (!g) continue;
        std::vector<Ref<Component>> comps(g->components().begin(), g->components().end());
        for (auto& r : comps) {
            Component* c = r.get();
            Collider* o = ColliderOf(otherId);
            if (!c || !o) continue;
            try {
                if (trigger) enter ? c->OnTriggerEnter(*o) : c->OnTriggerExit(*o);
                else enter ? c->OnCollisionEnter(*o) : c->OnCollisionExit(*o);
            } catch (const std::exception& ex) {
                Log::Error(std::string("Exception in a contact callback of '") + c->name() + "': " + ex.what());
            } catch (...) {
                Log::Error("Exception in a contact callback of '" + c->name() + "'");
            }
        }
    }
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vec3& center, float radius, std::uint32_t layerMask) const {
    std::vector<Collider*> out;
    for (Collider* c : colliders_) {
        if (!((layerMask >> (c->gameObject()->layer & 31)) & 1u)) continue;
        const Bounds b = c->worldBounds();
        if (dynamic_cast<SphereCollider*>(c)) {
            const float r = b.extents().x + radius;
            const Vec3 d = b.center() - center;
            if (glm::dot(d, d) <= r * r) out.push_back(c);
        } else if (DistanceSqToBox(center, b) <= radius * radius) {
            out.push_back(c);
        }
    }
    return out;
}

// ---- current-world facade ----------------------------------------------------------

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (World* w = Services::world()) w->physics().IgnoreLayerCollision(a, b, ignore);
}
bool Physics::GetIgnoreLayerCollision(int a, int b) {
    World* w = Services::world();
    return w ? w->physics().GetIgnoreLayerCollision(a, b) : false;
}
std::vector<Collider*> Physics::OverlapSphere(const Vec3& center, float radius, std::uint32_t layerMask) {
    World* w = Services::world();
    return w ? w->physics().OverlapSphere(center, radius, layerMask) : std::vector<Collider*>{};
}

} // namespace eng
