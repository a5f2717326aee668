// SPDX-License-Identifier: MIT
#pragma once

// The state of one tween: its target, its timeline (delay, duration, loops, ease) and its
// callbacks. What the tween reads and writes is added by ValueTween<T>. The TweenManager owns the
// states, advances them and runs their callbacks; game code reaches one through a Tween handle.

#include <cstdint>
#include <functional>
#include <variant>

#include "engine/core/Math.h"
#include "engine/tween/Ease.h"
#include "engine/tween/LoopType.h"
#include "engine/tween/TweenTarget.h"

namespace engine {

class TweenManager;

// The kinds of value a tween can animate.
using TweenValue = std::variant<float, Vector2, Vector3, Color>;

class TweenState {
public:
    struct StepResult {
        bool applied = false;   // a value was written
        bool finished = false;  // the last round is over
        double leftover = 0.0;  // seconds of the step that were left after the end
    };

    TweenState(TweenTarget target, float duration);
    virtual ~TweenState() = default;
    TweenState(const TweenState&) = delete;
    TweenState& operator=(const TweenState&) = delete;

    const TweenTarget& target() const { return target_; }
    TweenManager* manager() const { return manager_; }
    bool ended() const { return ended_; }
    bool started() const { return started_; }
    float duration() const { return duration_; }
    Ease ease() const { return ease_; }
    float overshoot() const { return overshoot_; }

    void SetEase(Ease ease, float overshoot);
    void SetDelay(float seconds);  // only before the tween has started
    // count < 0 loops for ever; 0 counts as 1.
    void SetLoops(int count, LoopType type);
    // The value to start from instead of the one read when the delay ends; false when the
    // tween animates another kind of value.
    virtual bool SetFrom(const TweenValue& value) = 0;

    // Runs `seconds` of the tween's time: the delay first, then the rounds. The start value is
    // read when the delay is over.
    StepResult Advance(double seconds);
    // Writes the value the tween would end on (reading the start first if it had not begun).
    void JumpToEnd();

protected:
    virtual void CaptureStart() = 0;
    virtual void WriteEased(float eased) = 0;  // start + (end - start) * eased
    virtual void WriteEdge(bool atEnd) = 0;    // exactly the end value, or exactly the start

private:
    friend class TweenManager;
    friend class Tween;

    // How a tween made while the manager is updating takes part in that same update.
    enum class Arrival {
        NextUpdate,  // made between updates: runs the whole of the next one
        Carry,       // made during an update: runs the time left over where it was made
        Deferred,    // made during an update but held back: waits for the next one
    };

    bool EndsAtEnd() const;  // whether the final value is the end value (not the start)

    TweenTarget target_;
    TweenManager* manager_ = nullptr;
    float duration_ = 0.0f;
    Ease ease_ = Ease::OutQuad;
    float overshoot_ = kDefaultOvershoot;
    double delayLeft_ = 0.0;
    double elapsed_ = 0.0;  // in the current round
    int loops_ = 1;
    std::int64_t loopsDone_ = 0;  // endless loops keep only its parity
    LoopType loopType_ = LoopType::Restart;
    bool started_ = false;
    bool ended_ = false;

    std::function<void()> onComplete_;
    std::function<void()> onUpdate_;

    Arrival arrival_ = Arrival::NextUpdate;
    double carry_ = 0.0;  // Carry: seconds to run in the update it was made in
    int depth_ = 0;       // Carry: how many completions in a row led to it within the update
};

}  // namespace engine
