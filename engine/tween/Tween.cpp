// SPDX-License-Identifier: MIT
#include "engine/tween/Tween.h"

#include <string>

#include "engine/log/Log.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenState.h"

namespace engine {
namespace {

// A null state, which Live() gives for an empty handle or an ended tween, and a started tween are
// passed over without a log line. Only a value of the wrong kind is reported.
void ApplyFrom(TweenState* state, const TweenValue& value) {
    if (state == nullptr || state->started()) return;
    if (!state->SetFrom(value)) Log("Tween: From value of the wrong kind for this tween, ignored");
}

}  // namespace

// The returned pointer keeps the state alive for the caller's whole statement. The ended() check
// is needed because an ended state can stay in the manager's list until the pass under way is
// over.
std::shared_ptr<TweenState> Tween::Live() const {
    std::shared_ptr<TweenState> state = state_.lock();
    if (!state || state->ended()) return nullptr;
    return state;
}

Tween& Tween::SetEase(Ease ease) {
    // The state's SetEase overwrites both settings, so the present overshoot is handed back in.
    if (auto state = Live()) state->SetEase(ease, state->overshoot());
    return *this;
}

Tween& Tween::SetEase(Ease ease, float overshoot) {
    if (auto state = Live()) state->SetEase(ease, overshoot);
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (auto state = Live()) state->SetDelay(seconds);
    return *this;
}

Tween& Tween::SetLoops(int count, LoopType type) {
    if (auto state = Live()) state->SetLoops(count, type);
    return *this;
}

Tween& Tween::From(float value) {
    ApplyFrom(Live().get(), value);
    return *this;
}

Tween& Tween::From(Vector2 value) {
    ApplyFrom(Live().get(), value);
    return *this;
}

Tween& Tween::From(Vector3 value) {
    ApplyFrom(Live().get(), value);
    return *this;
}

Tween& Tween::From(Color value) {
    ApplyFrom(Live().get(), value);
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> action) {
    if (auto state = Live()) state->onComplete_ = std::move(action);
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> action) {
    if (auto state = Live()) state->onUpdate_ = std::move(action);
    return *this;
}

void Tween::Kill(bool complete) {
    // Live() holds a reference here because KillOne may drop the manager's own one before it
    // returns.
    if (auto state = Live()) state->manager()->KillOne(*state, complete);
}

// The target check covers a tween whose target is gone but which no update has marked as ended
// yet.
bool Tween::IsActive() const {
    const std::shared_ptr<TweenState> state = Live();
    return state != nullptr && state->target().IsAlive();
}

}  // namespace engine
