// SPDX-License-Identifier: MIT
#include "engine/tween/TweenState.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// A delay or a round that is less than this short of its end counts as over. Frame times and
// durations are floats, so ten steps of 0.1 s at 25 frames per second would otherwise miss the
// 25th frame by a few billionths of a second and end a frame late.
constexpr double kEndTolerance = 1e-6;

}  // namespace

TweenState::TweenState(TweenTarget target, float duration)
    : target_(target), duration_(duration > 0.0f ? duration : 0.0f) {}

void TweenState::SetEase(Ease ease, float overshoot) {
    ease_ = ease;
    overshoot_ = overshoot;
}

void TweenState::SetDelay(float seconds) {
    if (started_) return;
    delayLeft_ = seconds > 0.0f ? seconds : 0.0;
}

void TweenState::SetLoops(int count, LoopType type) {
    loops_ = count == 0 ? 1 : (count < 0 ? -1 : count);
    loopType_ = type;
}

bool TweenState::EndsAtEnd() const {
    // A yoyo ends where it began after an even number of rounds; endless loops complete at the end.
    return loopType_ == LoopType::Restart || loops_ < 0 || loops_ % 2 == 1;
}

TweenState::StepResult TweenState::Advance(double seconds) {
    StepResult result;
    if (!(seconds > 0.0)) seconds = 0.0;

    if (delayLeft_ > 0.0) {
        if (seconds + kEndTolerance < delayLeft_) {
            delayLeft_ -= seconds;
            return result;
        }
        seconds = std::max(0.0, seconds - delayLeft_);
        delayLeft_ = 0.0;
    }
    if (!started_) {
        started_ = true;
        CaptureStart();
    }
    result.applied = true;

    if (duration_ <= 0.0f) {
        if (loops_ < 0) {
            // Endless rounds of no length: one round per update, or the frame would never end.
            const bool forward = loopType_ == LoopType::Restart || loopsDone_ % 2 == 0;
            loopsDone_ = (loopsDone_ + 1) % 2;
            WriteEdge(forward);
            return result;
        }
        loopsDone_ = loops_;
        WriteEdge(EndsAtEnd());
        result.finished = true;
        result.leftover = seconds;
        return result;
    }

    const double duration = duration_;
    const double total = elapsed_ + seconds;
    const double rounds = std::floor((total + kEndTolerance) / duration);
    if (loops_ >= 0 && rounds >= static_cast<double>(loops_ - loopsDone_)) {
        result.leftover = std::max(0.0, total - static_cast<double>(loops_ - loopsDone_) * duration);
        loopsDone_ = loops_;
        elapsed_ = duration;
        WriteEdge(EndsAtEnd());
        result.finished = true;
        return result;
    }

    if (loops_ < 0) {
        loopsDone_ = (loopsDone_ + static_cast<std::int64_t>(std::fmod(rounds, 2.0))) % 2;
    } else {
        loopsDone_ += static_cast<std::int64_t>(rounds);
    }
    elapsed_ = std::clamp(total - rounds * duration, 0.0, duration);
    const float share = static_cast<float>(elapsed_ / duration);
    const bool forward = loopType_ == LoopType::Restart || loopsDone_ % 2 == 0;
    WriteEased(Evaluate(ease_, forward ? share : 1.0f - share, overshoot_));
    return result;
}

void TweenState::JumpToEnd() {
    delayLeft_ = 0.0;
    if (!started_) {
        started_ = true;
        CaptureStart();
    }
    WriteEdge(EndsAtEnd());
}

}  // namespace engine
