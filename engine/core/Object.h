// SPDX-License-Identifier: MIT
#pragma once

// Every scene thing (a GameObject or a Component) is an Object with a generational handle.
// Ref<T> holds the handle, never the pointer, so it reads as empty the moment its object is
// destroyed, even though the memory is only released at the end of the frame.

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct Handle {
    std::uint32_t index = 0;       // slot in the object table; 0 is never used
    std::uint32_t generation = 0;  // bumped every time the slot is released
    constexpr bool operator==(const Handle&) const = default;
    constexpr bool IsNull() const { return index == 0; }
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    Handle GetHandle() const { return handle_; }
    // False from the moment Destroy takes the object out, even before it is freed.
    bool IsAlive() const;

private:
    Handle handle_;
    friend class ObjectTable;
};

// Process-wide table of live objects. Lookups are O(1) and never touch freed memory.
class ObjectTable {
public:
    static ObjectTable& Instance();

    Object* Resolve(Handle h) const;
    // Takes the object out of the table at once: its handle no longer resolves.
    void Retire(Object* o);
    std::size_t LiveCount() const { return live_; }

private:
    friend class Object;
    Handle Register(Object* o);
    void Release(Object* o);

    struct Slot {
        Object* object = nullptr;
        std::uint32_t generation = 1;
    };
    std::vector<Slot> slots_ = std::vector<Slot>(1);  // slot 0 stays empty
    std::vector<std::uint32_t> free_;
    std::size_t live_ = 0;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}  // NOLINT: reads like a pointer
    Ref(T* p) : handle_(p ? static_cast<const Object*>(p)->GetHandle() : Handle{}) {}  // NOLINT
    template <class U>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.Get())) {}  // NOLINT: upcast

    T* Get() const {
        if (handle_.IsNull()) return nullptr;
        return static_cast<T*>(ObjectTable::Instance().Resolve(handle_));
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return handle_ == o.handle_; }
    bool operator==(const T* p) const { return Get() == p; }
    Handle GetHandle() const { return handle_; }
    void Reset() { handle_ = {}; }

private:
    Handle handle_;
};

}  // namespace engine
