#pragma once
// Transform — position, rotation and scale in a parent/child hierarchy.
//
//   Transform* t = obj->transform();
//   t->SetLocalPosition({0, 1, 0});            // relative to the parent
//   t->SetPosition({10, 0, 5});                // world space
//   t->SetParent(container, /*worldPositionStays=*/false);
//   t->Translate({0, 0, -speed});              // in its own axes by default
//   t->LookAt(target->position());
//   Transform* gun = t->Find("Body/Gun");      // by child names, inactive children too
//
// Every GameObject has exactly one Transform, made with it and destroyed with
// it; it is the object's first component. A Transform subclass (the UI's
// RectTransform) replaces it through AddComponent<Subclass>() and keeps its
// place, children and Refs. Rotations are quaternions; Euler angles are
// degrees applied about Z, then X, then Y. World values are computed from the
// parent chain on demand and kept until this transform or an ancestor changes
// (a change clears the kept values of its whole subtree, stopping at nodes that
// hold none), so objects that do not move cost no matrix products.
#include <cstddef>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {

enum class Space { World, Self };

class RectTransform;

class Transform : public Component {
public:
    Transform();
    ~Transform() override;

    // This transform as a widget's, else null (a cheap dynamic_cast).
    virtual RectTransform* asRect() { return nullptr; }
    virtual const RectTransform* asRect() const { return nullptr; }

    // Local (relative to the parent).
    Vec3 localPosition() const { return localPosition_; }
    void SetLocalPosition(const Vec3& p) { localPosition_ = p; Touch(); }
    Quat localRotation() const { return localRotation_; }
    void SetLocalRotation(const Quat& r) { localRotation_ = glm::normalize(r); Touch(); }
    Vec3 localScale() const { return localScale_; }
    void SetLocalScale(const Vec3& s) { localScale_ = s; Touch(); }
    Vec3 localEulerAngles() const { return ToEuler(localRotation_); }
    void SetLocalEulerAngles(const Vec3& degrees) { SetLocalRotation(Euler(degrees)); }

    // World.
    Vec3 position() const;
    void SetPosition(const Vec3& p);
    Quat rotation() const;
    void SetRotation(const Quat& r);
    Vec3 eulerAngles() const { return ToEuler(rotation()); }
    void SetEulerAngles(const Vec3& degrees) { SetRotation(Euler(degrees)); }
    Vec3 lossyScale() const;
    // Sets local position and rotation from world values in one go.
    void SetPositionAndRotation(const Vec3& p, const Quat& r);

    Vec3 forward() const { return rotation() * kVec3Forward; }
    Vec3 right() const { return rotation() * kVec3Right; }
    Vec3 up() const { return rotation() * kVec3Up; }

    // Moves by translation in the given space (Self: along its own axes).
    void Translate(const Vec3& translation, Space relativeTo = Space::Self);
    // Rotates by Euler degrees in the given space.
    void Rotate(const Vec3& eulerDegrees, Space relativeTo = Space::Self);
    void Rotate(const Vec3& axis, float degrees, Space relativeTo = Space::Self);
    // Turns so that forward points at worldPosition (nothing when it is here).
    void LookAt(const Vec3& worldPosition, const Vec3& worldUp = kVec3Up);
    void LookAt(const Transform* target, const Vec3& worldUp = kVec3Up);

    Vec3 TransformPoint(const Vec3& localPoint) const;
    Vec3 InverseTransformPoint(const Vec3& worldPoint) const;
    Vec3 TransformDirection(const Vec3& localDir) const;       // rotation only
    Vec3 InverseTransformDirection(const Vec3& worldDir) const;
    Vec3 TransformVector(const Vec3& localVector) const;       // rotation and scale
    Mat4 localToWorldMatrix() const;
    Mat4 worldToLocalMatrix() const;
    Mat4 localMatrix() const;

    // Hierarchy.
    Transform* parent() const { return parent_; }
    // worldPositionStays: keep the world position, rotation and scale (true) or
    // the local ones (false). Refused (logged) for a parent inside this subtree
    // or in another world.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    std::size_t childCount() const { return children_.size(); }
    Transform* GetChild(std::size_t index) const { return index < children_.size() ? children_[index] : nullptr; }
    const std::vector<Transform*>& children() const { return children_; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    // A descendant by a slash path of child names ("Body/Gun"); nullptr if none.
    Transform* Find(std::string_view path) const;
    Transform* root() const;
    bool IsChildOf(const Transform* ancestor) const; // true for itself too
    void DetachChildren();

    // Bumped on every local change; lets caches (render, UI layout) notice moves.
    std::uint64_t version() const { return version_; }

    // No rotation and a scale of 1 here and in every parent: positions then
    // only add up, and the matrices give the very same numbers.
    bool TranslatesOnly() const;
    // The world matrix is exactly the identity (kept like the matrix): under
    // such a parent the world matrix is the local one.
    bool HasIdentityMatrix() const;

protected:
    bool WantsFrameCalls() const override { return false; }

private:
    friend class GameObject;
    friend class World;
    void Touch() {
        ++version_;
        Invalidate();
    }
    // Drops the kept world values here and below.
    void Invalidate();
    enum Kept : std::uint8_t {
        kKeptTranslatesOnly = 1,
        kKeptPosition = 2,
        kKeptMatrix = 4,
        kTranslatesOnlyValue = 8,  // with kKeptTranslatesOnly
        kIdentityValue = 16,       // with kKeptMatrix: the world matrix is the identity
    };

    Vec3 localPosition_{0.0f};
    Quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 localScale_{1.0f};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    std::uint64_t version_ = 0;
    // World values kept from the last computation (the Kept bits say which).
    // A node keeps something only while its parent does.
    mutable std::uint8_t kept_ = 0;
    mutable Vec3 keptPosition_{0.0f};
    mutable Mat4 keptMatrix_{1.0f};
};

} // namespace eng

#include "engine/core/GameObject.h"
