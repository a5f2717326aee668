// SPDX-License-Identifier: MIT
#pragma once

// Event<Args...>: a multicast list of listeners, called in subscription order. Removing a
// listener (by the token Add returned) during a call is safe; a listener added during a call is
// first called on the next one. Calling an empty event does nothing.

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

struct Subscription {
    std::uint64_t id = 0;
    constexpr bool IsNull() const { return id == 0; }
    constexpr bool operator==(const Subscription&) const = default;
};

template <class... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;

    Subscription Add(Listener listener) {
        Subscription s{nextId_++};
        listeners_.push_back({s, std::move(listener)});
        return s;
    }
    void Remove(Subscription s) {
        for (auto& e : listeners_)
            if (e.sub == s) e.listener = nullptr;  // compacted after the current call
        if (depth_ == 0) Compact();
    }
    void RemoveAll() {
        for (auto& e : listeners_) e.listener = nullptr;
        if (depth_ == 0) Compact();
    }
    bool Empty() const {
        for (const auto& e : listeners_)
            if (e.listener) return false;
        return true;
    }

    void operator()(Args... args) {
        const std::size_t count = listeners_.size();  // listeners added during the call wait
        ++depth_;
        for (std::size_t i = 0; i < count && i < listeners_.size(); ++i) {
            if (!listeners_[i].listener) continue;
            auto copy = listeners_[i].listener;  // the listener may remove itself
            copy(args...);
        }
        if (--depth_ == 0) Compact();
    }
    void Invoke(Args... args) { (*this)(args...); }

private:
    struct Entry {
        Subscription sub;
        Listener listener;
    };
    void Compact() {
        std::erase_if(listeners_, [](const Entry& e) { return !e.listener; });
    }
    std::vector<Entry> listeners_;
    std::uint64_t nextId_ = 1;
    int depth_ = 0;
};

}  // namespace engine
