// SPDX-License-Identifier: MIT
#pragma once

// The world's tweens. The world calls Update once a frame, after the components' Update, the
// routines and the delayed calls, and KillAll when it shuts down.
//
// Timing rules:
// - A tween made between two updates runs the whole of the next update: its delay counts from
//   there, and when the delay is over it reads its start value (unless given one with From).
// - A tween that ends in the middle of an update hands the unused part of that update to the
//   tweens its completion makes, which run it at once. A chain of short steps therefore ends
//   after the sum of their durations at any frame rate, without drifting a frame per step.
// - A duration of 0 writes the end value at the next update (after any delay) and completes then,
//   so that the completion set on the handle after making the tween is still called.
// - A tween whose target is destroyed ends silently: no more writes, no completion.
// - Tweens run in the order they were made; a tween made during an update runs after the others.
// - Tweens keep running while their object is inactive.

#include <cstddef>
#include <functional>
#include <memory>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenTarget.h"
#include "engine/tween/ValueTween.h"

namespace engine {

class World;

struct TweenSettings {
    Ease defaultEase = Ease::OutQuad;
    float defaultOvershoot = kDefaultOvershoot;
};

class TweenManager {
public:
    explicit TweenManager(World& world);
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    World& world() const { return world_; }

    // Sets the defaults that tweens made from now on take; running tweens keep theirs.
    void Init(TweenSettings settings = {});
    const TweenSettings& settings() const { return settings_; }

    // Animates the value behind getter/setter from its current value to `end` over `duration`
    // seconds. The tween belongs to `target` (Kill(target) stops it; destroying it ends it).
    template <TweenValueType T>
    Tween To(TweenTarget target, std::type_identity_t<std::function<T()>> getter,
             std::type_identity_t<std::function<void(T)>> setter, T end, float duration) {
        if (!getter || !setter) return Refuse("a tween needs both a getter and a setter");
        return Add(std::make_shared<ValueTween<T>>(target, std::move(getter), std::move(setter), end, duration));
    }

    void Update(float deltaTime);

    // Stops every tween of `target`, returning how many. With `complete` each first jumps to
    // its final value and runs its completion. Tweens those completions make keep running.
    int Kill(TweenTarget target, bool complete = false);
    // Stops every tween without completing any.
    void KillAll();

    bool IsTweening(TweenTarget target) const;
    std::size_t ActiveCount() const;

    // Seconds until a tween next writes a value: 0 when one is under way (or must run at the next
    // update), the shortest delay left when every running tween still waits out its delay,
    // infinity when none runs. The world sleeps through a wait instead of running empty frames.
    double SecondsUntilMotion() const;
    // `seconds` passed in which no tween moved (the world skipped them): the delays count them
    // down. No delay may end inside them (SecondsUntilMotion bounds what the world skips).
    void Skip(double seconds);

private:
    friend class Tween;

    // After this many completions in a row within one update, further tweens wait for the next
    // update, so that tweens of no length that restart each other cannot hang a frame.
    static constexpr int kMaxChainPerUpdate = 1000;

    Tween Add(std::shared_ptr<TweenState> state);
    static Tween Refuse(std::string_view reason);
    void Run(TweenState& state, double seconds);
    void End(TweenState& state, bool complete);
    void KillOne(TweenState& state, bool complete);
    void CallOut(const std::function<void()>& action, double carry, int depth);
    void Compact();

    World& world_;
    TweenSettings settings_;
    std::vector<std::shared_ptr<TweenState>> tweens_;
    int busy_ = 0;             // passes over tweens_ under way; ended tweens are dropped after them
    bool updating_ = false;
    double spawnCarry_ = 0.0;  // what a tween made right now runs in this update
    int spawnDepth_ = 0;
    bool chainLimitLogged_ = false;
};

}  // namespace engine
