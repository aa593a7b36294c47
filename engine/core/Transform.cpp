/*
 * Stores local position, rotation and scale, and derives world values by walking up the parent
 * chain. Matrix, position and two shortcut flags are kept in mutable fields on first read, whereas
 * world rotation and scale are recomputed on each call. World setters convert into the parent's
 * space, write the local value and call Touch, which drops what this node and its subtree kept.
 * Hierarchy changes edit either the parent's child list or the world's root list, so a node
 * without a parent is expected in the latter.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace eng {

Transform::Transform() = default;
Transform::~Transform() = default;

// Builds translation * rotation * scale without matrix products: scaling a rotation column equals
// multiplying by a scale matrix on the right. A scale of (2, 1, 1) just doubles column 0.
Mat4 Transform::localMatrix() const {
    Mat4 m = glm::mat4_cast(localRotation_);
    m[0] *= localScale_.x;
    m[1] *= localScale_.y;
    m[2] *= localScale_.z;
    m[3] = Vec4(localPosition_, 1.0f);
    return m;
}

// The early return is valid only because a node keeps something only while its parent does. Any
// new kept value must therefore make the parent keep one first, or stale values would survive
// below.
void Transform::Invalidate() {
    if (!kept_) return;  // nothing kept here, so nothing below either
    kept_ = 0;
    for (Transform* c : children_) c->Invalidate();
}

Mat4 Transform::localToWorldMatrix() const {
    if (kept_ & kKeptMatrix) return keptMatrix_;
    keptMatrix_ = localMatrix();
    // Under an identity parent (the containers that objects are spawned into)
    // the product would give the same numbers.
    if (parent_ && !parent_->HasIdentityMatrix()) keptMatrix_ = parent_->localToWorldMatrix() * keptMatrix_;
    // The value bit needs no clearing here, since Invalidate resets all bits together.
    kept_ |= kKeptMatrix | (keptMatrix_ == Mat4(1.0f) ? kIdentityValue : 0);
    return keptMatrix_;
}

bool Transform::HasIdentityMatrix() const {
    // Called for its side effect of filling in the identity bit.
    if (!(kept_ & kKeptMatrix)) localToWorldMatrix();
    return kept_ & kIdentityValue;
}

Mat4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

bool Transform::TranslatesOnly() const {
    if (!(kept_ & kKeptTranslatesOnly)) {
        // The parent is asked first, so it keeps a value whenever this node does.
        const bool above = !parent_ || parent_->TranslatesOnly();
        // The comparison is exact, and the equivalent quaternion (-1, 0, 0, 0) fails it. That only
        // costs the shortcut, as callers then take the general matrix path.
        const bool only = above && localRotation_ == Quat(1.0f, 0.0f, 0.0f, 0.0f) && localScale_ == Vec3(1.0f);
        kept_ |= kKeptTranslatesOnly | (only ? kTranslatesOnlyValue : 0);
    }
    return kept_ & kTranslatesOnlyValue;
}

Vec3 Transform::position() const {
    if (!parent_) return localPosition_;
    if (kept_ & kKeptPosition) return keptPosition_;
    // Asking the parent here also makes it keep a value, as Invalidate requires.
    if (parent_->TranslatesOnly()) keptPosition_ = parent_->position() + localPosition_;
    else keptPosition_ = Vec3(parent_->localToWorldMatrix() * Vec4(localPosition_, 1.0f));
    kept_ |= kKeptPosition;
    return keptPosition_;
}

// Inverse of position(), with the same three cases. Only the parent's values are used, so this
// node's own rotation and scale don't matter.
void Transform::SetPosition(const Vec3& p) {
    if (!parent_) localPosition_ = p;
    else if (parent_->TranslatesOnly()) localPosition_ = p - parent_->position();
    else localPosition_ = Vec3(glm::inverse(parent_->localToWorldMatrix()) * Vec4(p, 1.0f));
    Touch();
}

Quat Transform::rotation() const {
    return parent_ ? glm::normalize(parent_->rotation() * localRotation_) : localRotation_;
}

void Transform::SetRotation(const Quat& r) {
    localRotation_ = parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * r) : glm::normalize(r);
    Touch();
}

// Multiplies scales per axis and ignores rotations between levels, so it can't express the skew
// that a rotated child gets under an unevenly scaled parent.
Vec3 Transform::lossyScale() const { return parent_ ? parent_->lossyScale() * localScale_ : localScale_; }

void Transform::SetPositionAndRotation(const Vec3& p, const Quat& r) {
    SetPosition(p);
    SetRotation(r);
}

// In Self space the offset is rotated but not scaled, so a length of 1 moves one world unit
// whatever the scale.
void Transform::Translate(const Vec3& translation, Space relativeTo) {
    if (relativeTo == Space::World) SetPosition(position() + translation);
    else SetPosition(position() + rotation() * translation);
}

void Transform::Rotate(const Vec3& eulerDegrees, Space relativeTo) {
    const Quat q = Euler(eulerDegrees);
    // Multiplying on the right turns about the node's own axes, on the left about the world's.
    if (relativeTo == Space::Self) SetLocalRotation(localRotation_ * q);
    else SetRotation(q * rotation());
}

void Transform::Rotate(const Vec3& axis, float degrees, Space relativeTo) {
    const Quat q = AngleAxis(degrees, axis);
    if (relativeTo == Space::Self) SetLocalRotation(localRotation_ * q);
    else SetRotation(q * rotation());
}

void Transform::LookAt(const Vec3& worldPosition, const Vec3& worldUp) {
    const Vec3 dir = worldPosition - position();
    // Compares the squared length, so targets closer than 1e-6 units leave the rotation as it is.
    if (glm::dot(dir, dir) < 1e-12f) return;
    SetRotation(LookRotation(dir, worldUp));
}

void Transform::LookAt(const Transform* target, const Vec3& worldUp) {
    if (target) LookAt(target->position(), worldUp);
}

Vec3 Transform::TransformPoint(const Vec3& p) const { return Vec3(localToWorldMatrix() * Vec4(p, 1.0f)); }
Vec3 Transform::InverseTransformPoint(const Vec3& p) const {
    return Vec3(glm::inverse(localToWorldMatrix()) * Vec4(p, 1.0f));
}
Vec3 Transform::TransformDirection(const Vec3& d) const { return rotation() * d; }
Vec3 Transform::InverseTransformDirection(const Vec3& d) const { return glm::inverse(rotation()) * d; }
// The w of 0 leaves out the translation, unlike the 1 used for points.
Vec3 Transform::TransformVector(const Vec3& v) const { return Vec3(localToWorldMatrix() * Vec4(v, 0.0f)); }

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    GameObject* go = gameObject();
    if (!go) return;
    // Returning here also keeps the place among the siblings, which a removal and re-insertion
    // would move to the end.
    if (newParent == parent_) return;
    if (newParent) {
        if (&newParent->gameObject()->world() != &go->world()) {
            Log::Error("SetParent: '" + go->name + "' and its new parent live in different worlds");
            return;
        }
        // IsChildOf is true for the node itself, so this refuses self-parenting as well as cycles.
        if (newParent->IsChildOf(this)) {
            Log::Error("SetParent: '" + newParent->name() + "' is inside '" + go->name + "'; refused");
            return;
        }
        if (newParent->gameObject()->destroyed_) {
            Log::Warning("SetParent: the new parent of '" + go->name + "' is destroyed; refused");
            return;
        }
    }
    // World values must be read before the links change, while they still go through the old
    // parent.
    Vec3 wp{}, ws{};
    Quat wr{};
    if (worldPositionStays) {
        wp = position();
        wr = rotation();
        ws = lossyScale();
    }
    World& world = go->world();
    if (parent_) {
        auto& sib = parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    } else {
        world.RemoveRoot(this);
    }
    parent_ = newParent;
    if (parent_) parent_->children_.push_back(this);
    else world.AddRoot(this);
    if (worldPositionStays) {
        SetPosition(wp);
        SetRotation(wr);
        const Vec3 ps = parent_ ? parent_->lossyScale() : Vec3(1.0f);
        // World scale 3 under a parent scale of 2 gives a local 1.5. A parent axis near zero can't
        // be divided out, so the world scale is taken over unchanged.
        auto div = [](float a, float b) { return std::fabs(b) > 1e-8f ? a / b : a; };
        localScale_ = Vec3(div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z));
    }
    // Needed in both modes: it drops values computed under the old parent and covers the direct
    // write to localScale_.
    Touch();
    world.RefreshActive(go);
}

int Transform::GetSiblingIndex() const {
    const std::vector<Transform*>* sib = parent_ ? &parent_->children_ : nullptr;
    if (!sib) {
        GameObject* go = gameObject();
        if (!go) return 0;
        sib = &go->world().roots_;
    }
    // A node missing from the list reports 0, the same as the first sibling.
    auto it = std::find(sib->begin(), sib->end(), this);
    return it == sib->end() ? 0 : static_cast<int>(it - sib->begin());
}

void Transform::SetSiblingIndex(int index) {
    GameObject* go = gameObject();
    if (!go) return;
    std::vector<Transform*>& sib = parent_ ? parent_->children_ : go->world().roots_;
    auto it = std::find(sib.begin(), sib.end(), this);
    if (it == sib.end()) return;
    sib.erase(it);
    // The size is taken after the erase, so it equals the last valid index. Moving A to 2 in [A,
    // B, C] leaves [B, C] and inserts at 2, giving [B, C, A].
    const int clamped = Clamp(index, 0, static_cast<int>(sib.size()));
    sib.insert(sib.begin() + clamped, this);
    Touch();
}

// Relies on SetSiblingIndex clamping the huge index to the end.
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

// Takes the first child with a matching name at each level and never backtracks: with two children
// named "Body", only the first is searched for "Gun".
Transform* Transform::Find(std::string_view path) const {
    if (path.empty()) return nullptr;
    const Transform* at = this;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        // Skips empty parts, so "/Body//Gun" equals "Body/Gun". A path of slashes alone never
        // leaves this node and yields nullptr at the end.
        if (part.empty()) continue;
        const Transform* next = nullptr;
        for (const Transform* c : at->children_)
            if (c->gameObject()->name == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        at = next;
    }
    return at == this ? nullptr : const_cast<Transform*>(at);
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->parent_) t = t->parent_;
    return const_cast<Transform*>(t);
}

// A null ancestor gives false, because the loop ends before comparing against null.
bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == ancestor) return true;
    return false;
}

void Transform::DetachChildren() {
    // Iterates over a copy because SetParent erases each child from children_.
    const std::vector<Transform*> kids = children_;
    for (Transform* c : kids) c->SetParent(nullptr, true);
}

} // namespace eng
