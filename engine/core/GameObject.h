#pragma once
// GameObject — a named node of the world: a Transform plus components.
//
//   eng::GameObject* ship = world.CreateObject("Ship");      // active, with a Transform
//   auto* mover = ship->AddComponent<Mover>(3.0f);           // ctor args forwarded
//   ship->tag = "Player"; ship->layer = 8;                   // plain fields
//   ship->SetActive(false);                                  // OnDisable down the tree
//   Mover* m = ship->GetComponent<Mover>();                  // first match (dynamic type)
//   auto guns = ship->GetComponentsInChildren<Gun>(true);    // self first, depth first
//
// Objects are made and destroyed by their World (World.h): CreateObject,
// Instantiate(template, ...), Destroy (deferred to the end of the frame),
// DestroyImmediate. `activeInHierarchy()` is activeSelf() of the object and of
// every ancestor; an object built by a template or a scene builder is not yet
// active in the hierarchy while it is being built.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace eng {

class World;

class GameObject final : public Object {
public:
    ~GameObject() override;

    std::string name;
    std::string tag = "Untagged";
    int layer = 0; // 0..31, the physics layer (see Physics.h)

    Transform* transform() const { return transform_; }
    World& world() const { return *world_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Cascades: objects below that become (in)active in the hierarchy get
    // Awake/OnEnable or OnDisable (and their routines stop).
    void SetActive(bool active);
    bool CompareTag(std::string_view t) const { return tag == t; }
    // Destroy() was called and the end of the frame has not come yet.
    bool isPendingDestroy() const { return pendingDestroy_; }
    // Survives SceneManager scene replacement (applies to the whole root tree).
    bool isDontDestroyOnLoad() const;

    template <class T, class... Args>
    T* AddComponent(Args&&... args);

    template <class T>
    T* GetComponent() const;
    template <class T>
    bool TryGetComponent(T*& out) const {
        out = GetComponent<T>();
        return out != nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const;
    // Self first, then children depth first. Inactive objects are skipped
    // (self included) unless includeInactive.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // Self, then each ancestor.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;

    // All components, the Transform first, in the order they were added.
    const std::vector<Component*>& components() const { return componentView_; }
    // Changes whenever a component joins or leaves: a component found by a
    // lookup stays this object's while the stamp is the same.
    std::uint32_t componentStamp() const { return componentStamp_; }

private:
    friend class World;
    friend class Transform;
    friend class Component;
    GameObject(World& world, std::string objectName);

    Component* Attach(std::unique_ptr<Component> component, std::type_index type);
    Transform* ReplaceTransform(std::unique_ptr<Transform> replacement, std::type_index type);
    template <class T, class F>
    static bool Walk(const GameObject* obj, bool includeInactive, F&& visit);

    World* world_;
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<Component*> componentView_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool dormant_ = false;        // being built (template / scene builder)
    bool pendingDestroy_ = false;
    bool destroyed_ = false;
    bool dontDestroyOnLoad_ = false;
    std::uint32_t worldSlot_ = 0;
    std::uint32_t componentStamp_ = 1;
};

// ---- templates ---------------------------------------------------------------

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent<T>: T must derive from eng::Component");
    if constexpr (std::is_base_of_v<Transform, T>) {
        auto t = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = t.get();
        ReplaceTransform(std::move(t), std::type_index(typeid(T)));
        return raw;
    } else {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        Attach(std::move(c), std::type_index(typeid(T)));
        return raw;
    }
}

template <class T>
T* GameObject::GetComponent() const {
    if constexpr (std::is_same_v<T, Transform>) {
        return transform_;
    } else {
        for (Component* c : componentView_)
            if (auto* p = dynamic_cast<T*>(c)) return p;
        return nullptr;
    }
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (Component* c : componentView_)
        if (auto* p = dynamic_cast<T*>(c)) out.push_back(p);
    return out;
}

template <class T, class F>
bool GameObject::Walk(const GameObject* obj, bool includeInactive, F&& visit) {
    if (!includeInactive && !obj->activeSelf_) return true;
    for (Component* c : obj->componentView_)
        if (auto* p = dynamic_cast<T*>(c))
            if (!visit(p)) return false;
    for (Transform* child : obj->transform_->children())
        if (!Walk<T>(child->gameObject(), includeInactive, visit)) return false;
    return true;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    T* found = nullptr;
    Walk<T>(this, includeInactive, [&](T* p) {
        found = p;
        return false;
    });
    return found;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy_) return out;
    Walk<T>(this, includeInactive, [&](T* p) {
        out.push_back(p);
        return true;
    });
    return out;
}

template <class T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
    for (const Transform* t = transform_; t; t = t->parent()) {
        const GameObject* o = t->gameObject();
        if (!includeInactive && !o->activeInHierarchy_) continue;
        if (T* p = o->GetComponent<T>()) return p;
    }
    return nullptr;
}

template <class T>
T* Component::GetComponent() const { return gameObject_->GetComponent<T>(); }
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return gameObject_->GetComponentsInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
    return gameObject_->GetComponentInParent<T>(includeInactive);
}

} // namespace eng
