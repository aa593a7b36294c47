#pragma once
// Ref<T> — a reference that knows when its object has been destroyed.
//
//   eng::Ref<eng::GameObject> enemy = world.CreateObject("Enemy");
//   eng::Ref<Health> hp = enemy->AddComponent<Health>();
//   world.Destroy(enemy);            // deferred: still alive until the frame ends
//   world.Advance(1.0 / 60);
//   if (enemy == nullptr) { ... }    // true now; hp is null too
//   if (hp) hp->Damage(5);           // safe: converts to nullptr when dead
//
// A Ref holds an object id and generation (see Object.h), never a raw pointer
// that could dangle. It converts implicitly to T* (nullptr when dead), so it
// can be passed wherever a pointer is expected and tested with if/!/==.
// Works for GameObject, any Component type and interfaces implemented by
// components (the last resolve with a dynamic_cast, done again only when the
// id names another object than at the last resolve).
#include <cassert>
#include <cstddef>
#include <functional>
#include <type_traits>

#include "engine/core/Object.h"

namespace eng {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : id_(IdOf(object)) {}
    template <class U>
        requires(std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>)
    Ref(const Ref<U>& other) : id_(IdOf(other.get())) {}

    // The object, or nullptr when it is gone.
    T* get() const {
        Object* o = ObjectTable::Resolve(id_);
        if (!o) return nullptr;
        if constexpr (std::is_base_of_v<Object, T>) return static_cast<T*>(o);
        else {
            // A live id names one object: the cast found for it holds while it lives.
            if (o != castFrom_) {
                cast_ = const_cast<std::remove_const_t<T>*>(dynamic_cast<T*>(o));
                castFrom_ = o;
            }
            return static_cast<T*>(cast_);
        }
    }
    operator T*() const { return get(); }
    T* operator->() const {
        T* p = get();
        assert(p && "Ref: object has been destroyed");
        return p;
    }
    T& operator*() const { return *operator->(); }

    ObjectId id() const { return id_; }
    void reset() { id_ = {}; }

private:
    static ObjectId IdOf(T* object) {
        if (!object) return {};
        if constexpr (std::is_base_of_v<Object, T>) return object->instanceId();
        else {
            auto* o = dynamic_cast<const Object*>(object);
            return o ? o->instanceId() : ObjectId{};
        }
    }
    ObjectId id_;
    // The last resolve's cast, for interfaces (T may be incomplete here).
    mutable const Object* castFrom_ = nullptr;
    mutable void* cast_ = nullptr;
};

template <class T>
Ref<T> MakeRef(T* object) { return Ref<T>(object); }

} // namespace eng

// Refs compare through their pointers (two dead Refs are both nullptr); to key
// a container by object identity, use ref.id() with this hash.
template <>
struct std::hash<eng::ObjectId> {
    std::size_t operator()(const eng::ObjectId& id) const noexcept {
        return (static_cast<std::size_t>(id.index) << 32) ^ id.generation;
    }
};
