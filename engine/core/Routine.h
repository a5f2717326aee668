// SPDX-License-Identifier: MIT
#pragma once

// Routines: timed sequences written as C++20 coroutines.
//
//   engine::Routine Blink(SpriteRenderer* r) {
//       for (int i = 0; i < 3; ++i) {
//           r->SetEnabled(false);
//           co_await engine::WaitForSeconds{0.2f};
//           r->SetEnabled(true);
//           co_await engine::NextFrame{};
//       }
//   }
//   component->StartRoutine(Blink(renderer));
//
// A routine may co_await another Routine: the inner one runs to its end, then the outer goes on.
// The world's scheduler resumes a waiting routine in the frame's routine phase once its wait is
// over; a routine is dropped, without resuming, when its owner is destroyed or deactivated.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

struct RoutineWait {
    enum class Kind { None, Seconds, Frame, Until };
    Kind kind = Kind::None;
    double resumeAt = 0.0;             // Seconds: game time at which to resume
    std::uint64_t resumeFrame = 0;     // Frame: frame count at which to resume
    std::function<bool()> condition;   // Until: resume once this returns true
    std::uint64_t fromFrame = 0;       // the frame the wait began; never over in that frame
};

class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        std::coroutine_handle<promise_type> child;   // routine this one awaits, if any
        std::coroutine_handle<promise_type> parent;  // routine awaiting this one, if any

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    // The scheduler takes the coroutine over; this object becomes empty.
    Handle Release() { return std::exchange(handle_, {}); }
    bool Valid() const { return static_cast<bool>(handle_); }

    // co_await of a nested routine.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    template <class P>
    void await_suspend(std::coroutine_handle<P> outer) noexcept {
        auto& op = outer.promise();
        op.child = handle_;
        handle_.promise().parent = Handle::from_address(outer.address());
        op.wait = {};  // the scheduler drives the child first
        handle_ = {};  // owned through the parent chain from now on
    }
    void await_resume() const noexcept {}

private:
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// Identifies a started routine so that it can be stopped.
struct RoutineHandle {
    std::uint64_t id = 0;
    constexpr bool operator==(const RoutineHandle&) const = default;
    constexpr bool IsNull() const { return id == 0; }
};

namespace detail {
// Wait helpers need the current game time and frame without pulling in the world header.
double CurrentTime();
std::uint64_t CurrentFrame();
}  // namespace detail

// Resumes in the first frame whose game time is at or past now + seconds.
struct WaitForSeconds {
    float seconds = 0.0f;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
        h.promise().wait = {RoutineWait::Kind::Seconds, detail::CurrentTime() + seconds, 0, {}, detail::CurrentFrame()};
    }
    void await_resume() const noexcept {}
};

// Resumes in the routine phase of the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
        h.promise().wait = {RoutineWait::Kind::Frame, 0.0, detail::CurrentFrame() + 1, {}, detail::CurrentFrame()};
    }
    void await_resume() const noexcept {}
};

// Resumes in the first routine phase in which the condition holds (checked from the next frame).
struct WaitUntil {
    std::function<bool()> condition;
    bool await_ready() const { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) {
        h.promise().wait = {RoutineWait::Kind::Until, 0.0, 0, std::move(condition), detail::CurrentFrame()};
    }
    void await_resume() const noexcept {}
};

}  // namespace engine
