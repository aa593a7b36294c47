/*
 * Joins components to an object and keeps the owning list, the raw view and the world's registry
 * in step. Attach appends a component and wakes it if the object is already active;
 * ReplaceTransform swaps the Transform in place, because each object has one and others point to
 * it. Components that leave go to the world's graveyard rather than being freed at once.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace eng {

GameObject::GameObject(World& world, std::string objectName) : name(std::move(objectName)), world_(&world) {}

GameObject::~GameObject() = default;

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    world_->RefreshActive(this);
}

bool GameObject::isDontDestroyOnLoad() const {
    const Transform* r = transform_->root();
    return r->gameObject()->dontDestroyOnLoad_;
}

Component* GameObject::Attach(std::unique_ptr<Component> component, std::type_index type) {
    Component* c = component.get();
    c->gameObject_ = this;
    if (destroyed_) {
        // The object is already gone: the component never joins the world.
        Log::Warning("AddComponent on destroyed object '" + name + "' ignored");
        c->destroyed_ = true;
        ObjectTable::Release(c->instanceId());
        // AddComponent still hands out the raw pointer, so the graveyard takes ownership instead
        // of letting the component die here.
        world_->graveyard_.push_back(std::move(component));
        return c;
    }
    components_.push_back(std::move(component));
    componentView_.push_back(c);
    // Bumped before waking, so lookups cached under the old stamp are already stale when Awake
    // runs.
    ++componentStamp_;
    world_->Register(c, type);
    if (activeInHierarchy_) world_->WakeComponent(c);
    return c;
}

Transform* GameObject::ReplaceTransform(std::unique_ptr<Transform> replacement, std::type_index type) {
    Transform* old = transform_;
    Transform* t = replacement.get();
    t->localPosition_ = old->localPosition_;
    t->localRotation_ = old->localRotation_;
    t->localScale_ = old->localScale_;
    t->parent_ = old->parent_;
    t->children_ = std::move(old->children_);
    old->children_.clear();
    for (Transform* child : t->children_) {
        // Children hold a raw parent pointer, which would otherwise still lead to the retired
        // Transform.
        child->parent_ = t;
        child->Invalidate();
    }
    std::vector<Transform*>& siblings = t->parent_ ? t->parent_->children_ : world_->roots_;
    // Overwriting the entry keeps the sibling order, which depth-first lookups follow.
    for (Transform*& s : siblings)
        if (s == old) s = t;
    t->gameObject_ = this;

    // The successor takes over the old Transform's id, so Refs keep working.
    const ObjectId oldId = old->id_;
    // The new Transform gives up its own id first; clearing the old one's id afterwards leaves a
    // single holder of the inherited id.
    ObjectTable::Release(t->id_);
    ObjectTable::Rebind(oldId, t);
    t->id_ = oldId;
    old->id_ = ObjectId{};

    world_->Unregister(old);
    old->destroyed_ = true;
    old->live_ = false;
    for (auto& owned : components_)
        if (owned.get() == old) {
            world_->graveyard_.push_back(std::move(owned));
            // Reusing the same slot keeps the Transform first, as the write to componentView_[0]
            // expects.
            owned = std::move(replacement);
            break;
        }
    componentView_[0] = t;
    ++componentStamp_;
    transform_ = t;
    world_->Register(t, type);
    if (activeInHierarchy_) world_->WakeComponent(t);
    return t;
}

} // namespace eng
