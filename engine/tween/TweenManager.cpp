// SPDX-License-Identifier: MIT
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/log/Log.h"

namespace engine {

TweenManager::TweenManager(World& world) : world_(world) {}

TweenManager::~TweenManager() = default;

void TweenManager::Init(TweenSettings settings) { settings_ = settings; }

Tween TweenManager::Refuse(std::string_view reason) {
    Log(std::string("Tween: ") + std::string(reason) + "; nothing is animated");
    return Tween{};
}

// Links the state to this manager and gives it the defaults before the handle exists, so a SetEase
// chained on the handle wins over them.
Tween TweenManager::Add(std::shared_ptr<TweenState> state) {
    state->manager_ = this;
    state->SetEase(settings_.defaultEase, settings_.defaultOvershoot);
    if (updating_) {
        // A tween made by a completion takes the time its predecessor left over: if a 0.1 s tween
        // ends in a 0.25 s update, the next one runs 0.15 s in the same pass.
        if (spawnDepth_ < kMaxChainPerUpdate) {
            state->arrival_ = TweenState::Arrival::Carry;
            state->carry_ = spawnCarry_;
            state->depth_ = spawnDepth_;
        } else {
            state->arrival_ = TweenState::Arrival::Deferred;
            if (!chainLimitLogged_) {
                chainLimitLogged_ = true;
                Log("Tween: " + std::to_string(kMaxChainPerUpdate) +
                    " tweens ended one after another in one frame; the next waits for the next frame");
            }
        }
    }
    tweens_.push_back(state);
    return Tween(state);
}

void TweenManager::Update(float deltaTime) {
    // A nested pass would advance tweens a second time in the frame and clear the spawn values the
    // outer pass still uses.
    if (updating_) {
        Log("Tween: Update called from inside a tween callback, ignored");
        return;
    }
    // A negative or NaN delta fails the comparison and counts as 0. The pass still runs, so tweens
    // of no length can complete.
    const double seconds = deltaTime > 0.0f ? deltaTime : 0.0;
    updating_ = true;
    chainLimitLogged_ = false;
    ++busy_;
    // Tweens made by callbacks during this pass are appended and reached by the same loop. No
    // tween leaves the list while a pass is under way (busy_), so the pointer stays valid.
    for (std::size_t i = 0; i < tweens_.size(); ++i) {
        TweenState* state = tweens_[i].get();
        if (state->ended_) continue;
        double budget = seconds;
        switch (state->arrival_) {
            // The count of chained completions starts afresh for a tween that has lived into a new
            // update.
            case TweenState::Arrival::NextUpdate: state->depth_ = 0; break;
            case TweenState::Arrival::Carry: budget = state->carry_; break;
            case TweenState::Arrival::Deferred:
                // The tween only changes its mark here and sits this pass out; the next update
                // runs it in full.
                state->arrival_ = TweenState::Arrival::NextUpdate;
                continue;
        }
        // The carry counts once. Resetting the mark before Run makes the next update give this
        // tween its whole delta.
        state->arrival_ = TweenState::Arrival::NextUpdate;
        Run(*state, budget);
    }
    // Compact does nothing while busy_ is above 0, so the count must drop before the call below.
    --busy_;
    updating_ = false;
    spawnCarry_ = 0.0;
    spawnDepth_ = 0;
    Compact();
}

void TweenManager::Run(TweenState& state, double seconds) {
    // Must come before Advance, which reads and writes the value through the target.
    if (!state.target().IsAlive()) {
        state.ended_ = true;
        return;
    }
    const TweenState::StepResult step = state.Advance(seconds);
    // OnUpdate passes on no time: tweens it makes run 0 s in this update. They still count one
    // step deeper, so they fall under the chain limit too.
    if (step.applied && state.onUpdate_) CallOut(state.onUpdate_, 0.0, state.depth_ + 1);
    if (!step.finished || state.ended_) return;  // still running, or OnUpdate killed it
    // Marked before the completion runs, so a Kill from inside that callback passes this tween
    // over and cannot complete it twice.
    state.ended_ = true;
    // Writing the last value or running OnUpdate may have destroyed the target.
    if (!state.target().IsAlive()) return;
    CallOut(state.onComplete_, step.leftover, state.depth_ + 1);
}

void TweenManager::CallOut(const std::function<void()>& action, double carry, int depth) {
    if (!action) return;
    const std::function<void()> call = action;  // the callback may replace or drop the original
    // Calls nest when a callback kills another tween with complete. Restoring the outer values
    // lets tweens the first callback makes afterwards still get its own carry and depth.
    const double savedCarry = spawnCarry_;
    const int savedDepth = spawnDepth_;
    spawnCarry_ = carry;
    spawnDepth_ = depth;
    call();
    spawnCarry_ = savedCarry;
    spawnDepth_ = savedDepth;
}

void TweenManager::End(TweenState& state, bool complete) {
    // Set first, so a completion that kills the same target again does not come back to this
    // tween.
    state.ended_ = true;
    if (!complete || !state.target().IsAlive()) return;
    state.JumpToEnd();
    if (!state.target().IsAlive()) return;
    // Completing happens "now": within an update, tweens it makes share the current moment.
    CallOut(state.onComplete_, spawnCarry_, spawnDepth_ + 1);
}

void TweenManager::KillOne(TweenState& state, bool complete) {
    // Raised so that a Kill inside the completion cannot erase entries while an outer call still
    // works on them; the outermost call compacts.
    ++busy_;
    End(state, complete);
    --busy_;
    Compact();
}

int TweenManager::Kill(TweenTarget target, bool complete) {
    // Tweens made without a target are not matched here; their handle or KillAll stops them.
    if (target.IsNull()) return 0;
    int killed = 0;
    ++busy_;
    // Only the tweens that exist now: those made by the completions below keep running.
    const std::size_t count = tweens_.size();
    // Goes by index because a completion may append to tweens_ and move its storage. Entries below
    // count keep their places while busy_ holds Compact off.
    for (std::size_t i = 0; i < count; ++i) {
        TweenState* state = tweens_[i].get();
        if (state->ended_ || !state->target().IsSameAs(target)) continue;
        ++killed;
        End(*state, complete);
    }
    --busy_;
    Compact();
    return killed;
}

void TweenManager::KillAll() {
    // No callback runs here, so the list cannot change under the loop. Called during a pass, this
    // only marks the tweens and the end of the pass removes them.
    for (const auto& state : tweens_) state->ended_ = true;
    Compact();
}

bool TweenManager::IsTweening(TweenTarget target) const {
    if (target.IsNull() || !target.IsAlive()) return false;
    return std::any_of(tweens_.begin(), tweens_.end(),
                       [&](const auto& state) { return !state->ended_ && state->target().IsSameAs(target); });
}

// Includes tweens still waiting out their delay.
std::size_t TweenManager::ActiveCount() const {
    return static_cast<std::size_t>(std::count_if(tweens_.begin(), tweens_.end(), [](const auto& state) {
        return !state->ended_ && state->target().IsAlive();
    }));
}

double TweenManager::SecondsUntilMotion() const {
    double soonest = std::numeric_limits<double>::infinity();
    for (const auto& state : tweens_) {
        if (state->ended_ || !state->target().IsAlive()) continue;
        // A started tween, one with no delay left, or one whose mark the next update must still
        // handle allows no sleep. Otherwise delays of 0.5 and 0.2 give 0.2.
        if (state->started_ || state->arrival_ != TweenState::Arrival::NextUpdate || !(state->delayLeft_ > 0.0))
            return 0.0;
        soonest = std::min(soonest, state->delayLeft_);
    }
    return soonest;
}

void TweenManager::Skip(double seconds) {
    if (!(seconds > 0.0)) return;
    for (const auto& state : tweens_) {
        // Only tweens still waiting are counted down: 0.5 s left becomes 0.3 after skipping 0.2.
        if (state->ended_ || state->started_ || state->arrival_ != TweenState::Arrival::NextUpdate) continue;
        state->delayLeft_ = std::max(0.0, state->delayLeft_ - seconds);
    }
}

// The one place where entries leave tweens_. The order of the rest is kept, which keeps tweens
// running in the order they were made.
void TweenManager::Compact() {
    if (busy_ != 0) return;
    std::erase_if(tweens_, [](const auto& state) { return state->ended_; });
}

}  // namespace engine
