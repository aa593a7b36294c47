/*
 * Gives each object a table slot on construction and frees it on release, reusing freed slots
 * before growing the table. An id pairs the slot with its generation, so stale ids stop matching
 * once the slot is released.
 */
#include "engine/core/Object.h"

namespace eng {

Object::Object() : id_(ObjectTable::Register(this)) {}

Object::~Object() { ObjectTable::Release(id_); }

bool Object::isAlive() const { return ObjectTable::Resolve(id_) == this; }

ObjectId ObjectTable::Register(Object* object) {
    Storage& st = S();
    std::uint32_t index;
    if (!st.free.empty()) {
        index = st.free.back();
        st.free.pop_back();
    } else {
        index = static_cast<std::uint32_t>(st.slots.size());
        st.slots.push_back(Slot{nullptr, 1});
    }
    st.slots[index].object = object;
    ++st.live;
    return ObjectId{index, st.slots[index].generation};
}

// Releasing {5, 1} moves slot 5 to generation 2, and the next Register returns {5, 2}. A second
// release of {5, 1} does nothing, so the slot cannot enter the free list twice.
void ObjectTable::Release(ObjectId id) {
    Storage& st = S();
    if (id.index == 0 || id.index >= st.slots.size()) return;
    Slot& s = st.slots[id.index];
    if (s.generation != id.generation) return; // already released
    s.object = nullptr;
    if (++s.generation == 0) s.generation = 1; // 0 would make a default id look valid
    st.free.push_back(id.index);
    --st.live;
}

void ObjectTable::Rebind(ObjectId id, Object* object) {
    Storage& st = S();
    if (id.index == 0 || id.index >= st.slots.size()) return;
    Slot& s = st.slots[id.index];
    if (s.generation == id.generation) s.object = object;
}

} // namespace eng
