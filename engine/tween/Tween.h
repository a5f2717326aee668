// SPDX-License-Identifier: MIT
#pragma once

// A handle to one tween, returned by every tween constructor so that the settings read as one
// chain:
//
//   engine::tween::Scale(transform, 1.0f, 0.3f).SetDelay(0.15f).SetEase(engine::Ease::OutBack)
//       .OnComplete([this] { ShowDone(); });
//
// The handle is weak: once the tween has ended (finished, killed, or its target destroyed) every
// call on it does nothing and IsActive() is false. An empty handle behaves the same way.

#include <functional>
#include <memory>

#include "engine/core/Math.h"
#include "engine/tween/Ease.h"
#include "engine/tween/LoopType.h"

namespace engine {

class TweenState;

class Tween {
public:
    Tween() = default;

    // The curve; the overshoot (Back curves only) stays as it was unless given.
    Tween& SetEase(Ease ease);
    Tween& SetEase(Ease ease, float overshoot);
    // Seconds to wait before starting; only before the tween has started.
    Tween& SetDelay(float seconds);
    // Rounds to play, < 0 for ever; a yoyo plays every second round backwards.
    Tween& SetLoops(int count, LoopType type = LoopType::Restart);
    // Starts from this value instead of reading the current one when the delay ends. Only
    // before the tween has started; a value of another kind than the tween's is refused.
    Tween& From(float value);
    Tween& From(Vector2 value);
    Tween& From(Vector3 value);
    Tween& From(Color value);
    // Runs once when the last round ends (not when killed, unless killed with complete).
    Tween& OnComplete(std::function<void()> action);
    // Runs after every update that wrote a value.
    Tween& OnUpdate(std::function<void()> action);

    // Stops the tween. With `complete` it first jumps to its final value and runs its completion.
    void Kill(bool complete = false);
    bool IsActive() const;

private:
    friend class TweenManager;
    explicit Tween(std::weak_ptr<TweenState> state) : state_(std::move(state)) {}
    std::shared_ptr<TweenState> Live() const;

    std::weak_ptr<TweenState> state_;
};

}  // namespace engine
