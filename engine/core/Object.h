#pragma once
// Object — the base of everything a World owns (GameObject and every Component),
// and the process-wide table that lets Ref<T> handles know when an object died.
//
//   eng::ObjectId id = obj->instanceId();          // index + generation
//   eng::Object* o = eng::ObjectTable::Resolve(id);  // nullptr once destroyed
//
// Every live Object has one slot in the table. Destroying an object releases
// its slot and bumps the slot's generation, so every id (and every Ref<T>)
// that still names it resolves to nullptr from that instant, even if the
// memory is reclaimed a little later. The table is the engine's one
// process-wide registry besides Services::world() and the log sink; it is
// main-thread only, like the rest of the object model.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace eng {

struct ObjectId {
    std::uint32_t index = 0;      // 0 is never a live slot
    std::uint32_t generation = 0;

    constexpr bool operator==(const ObjectId&) const = default;
    constexpr explicit operator bool() const { return index != 0; }
};

class Object {
public:
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Stable for the object's life; never reused for another object.
    ObjectId instanceId() const { return id_; }
    // False from the moment the object is destroyed (its Refs are null).
    bool isAlive() const;

protected:
    Object();

private:
    friend class ObjectTable;
    friend class GameObject; // hands a replaced Transform's id to its successor
    ObjectId id_;
};

class ObjectTable {
public:
    // The live object behind id, or nullptr when it was destroyed (or never existed).
    static Object* Resolve(ObjectId id) {
        const Storage& st = S();
        if (id.index == 0 || id.index >= st.slots.size()) return nullptr;
        const Slot& s = st.slots[id.index];
        return s.generation == id.generation ? s.object : nullptr;
    }
    // Number of live objects in the process (all worlds), for tests and leak checks.
    static std::size_t LiveCount() { return S().live; }

    // Engine internals: Object's constructor registers, World releases on destroy.
    static ObjectId Register(Object* object);
    static void Release(ObjectId id);
    // Points an existing id at another object (a Transform replaced by a subclass keeps its id).
    static void Rebind(ObjectId id, Object* object);

private:
    struct Slot {
        Object* object;
        std::uint32_t generation;
    };
    struct Storage {
        std::vector<Slot> slots{Slot{nullptr, 1}}; // slot 0 reserved for "null"
        std::vector<std::uint32_t> free;
        std::size_t live = 0;
    };
    // A function-local static: ready even for objects made during static initialisation.
    static Storage& S() {
        static Storage storage;
        return storage;
    }
};

} // namespace eng
