// SPDX-License-Identifier: MIT
#include "engine/audio/Limiter.h"

#include <algorithm>
#include <cmath>

namespace engine {

Limiter::Limiter(int rate, int channels, double ceilingDb)
    : channels_(std::max(1, channels)),
      ceiling_(static_cast<float>(std::pow(10.0, ceilingDb / 20.0))),
      window_(std::max<std::size_t>(2, static_cast<std::size_t>(std::lround(kLookAheadSeconds * rate)))),
      release_(1.0 - std::exp(-1.0 / (kReleaseSeconds * rate))),
      delay_(window_ * static_cast<std::size_t>(channels_), 0.0f),
      need_(window_, 1.0f),
      held_(window_, 1.0),
      sum_(static_cast<double>(window_)) {}

void Limiter::Process(float* samples, std::size_t frames) {
    const auto channels = static_cast<std::size_t>(channels_);
    for (std::size_t f = 0; f < frames; ++f) {
        float* frame = samples + f * channels;
        float peak = 0.0f;
        for (std::size_t c = 0; c < channels; ++c) peak = std::max(peak, std::fabs(frame[c]));
        need_[at_] = peak > ceiling_ ? ceiling_ / peak : 1.0f;

        // The least gain any frame in the window needs (the window is short: a plain scan is as
        // quick as a monotonic queue here and has no branches to mispredict).
        float hold = 1.0f;
        for (float n : need_) hold = std::min(hold, n);
        released_ = std::min<double>(hold, released_ + (1.0 - released_) * release_);

        sum_ += released_ - held_[at_];
        held_[at_] = released_;
        // The running sum drifts by rounding; sum the window afresh now and then.
        if (++sinceResum_ >= 4096) {
            sinceResum_ = 0;
            sum_ = 0.0;
            for (double h : held_) sum_ += h;
        }
        const float gain = std::min(1.0f, static_cast<float>(sum_ / static_cast<double>(window_)));
        lowest_ = std::min(lowest_, gain);

        // The oldest frame in the delay line (the one after at_) goes out with the averaged gain;
        // this frame goes in at at_.
        float* slot = delay_.data() + at_ * channels;
        const std::size_t oldest = (at_ + 1) % window_;
        const float* out = delay_.data() + oldest * channels;
        for (std::size_t c = 0; c < channels; ++c) {
            slot[c] = frame[c];
            frame[c] = out[c] * gain;
        }
        at_ = oldest;
    }
}

float Limiter::TakeLowestGain() {
    const float lowest = lowest_;
    lowest_ = 1.0f;
    return lowest;
}

}  // namespace engine
