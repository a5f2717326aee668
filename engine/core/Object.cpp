// SPDX-License-Identifier: MIT
#include "engine/core/Object.h"

namespace engine {

// Gives each Object a slot in one shared table and tells whether a handle still names it. Retiring
// empties the slot and advances its generation, so old handles stay dead when the slot is reused.
// The destructor retires too; after an earlier Retire the generations differ and nothing happens.
Object::Object() : handle_(ObjectTable::Instance().Register(this)) {}

Object::~Object() { ObjectTable::Instance().Release(this); }

bool Object::IsAlive() const { return ObjectTable::Instance().Resolve(handle_) == this; }

ObjectTable& ObjectTable::Instance() {
    static ObjectTable table;
    return table;
}

Handle ObjectTable::Register(Object* o) {
    std::uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    slots_[index].object = o;
    ++live_;
    return Handle{index, slots_[index].generation};
}

Object* ObjectTable::Resolve(Handle h) const {
    if (h.index == 0 || h.index >= slots_.size()) return nullptr;
    const Slot& s = slots_[h.index];
    return s.generation == h.generation ? s.object : nullptr;
}

void ObjectTable::Retire(Object* o) {
    const Handle h = o->handle_;
    if (h.index == 0 || h.index >= slots_.size()) return;
    Slot& s = slots_[h.index];
    if (s.generation != h.generation || s.object != o) return;  // already retired
    s.object = nullptr;
    // Zero is skipped on wrap-around, so no slot takes the generation of a default Handle.
    if (++s.generation == 0) s.generation = 1;
    free_.push_back(h.index);
    --live_;
}

void ObjectTable::Release(Object* o) { Retire(o); }

}  // namespace engine
