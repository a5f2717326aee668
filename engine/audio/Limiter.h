// SPDX-License-Identifier: MIT
#pragma once

// A look-ahead peak limiter for the final mix: no sample leaves it above the ceiling, and the gain
// never jumps (it glides down over the look-ahead before a peak and recovers slowly after it).
//
// The gain a sample needs (ceiling / |peak of the frame|, at most 1) is held as the minimum over
// the look-ahead window, recovers exponentially (the release), and is then averaged over the same
// window; the signal is delayed by the window less one frame. Every gain averaged for a frame then
// comes from a window that contains that frame, so the average is never above what the frame
// needs: a true brickwall with a smooth gain. All channels of a frame share the gain, so the
// stereo image stays put. Works in blocks of any size with no allocation after construction.

#include <cstddef>
#include <vector>

namespace engine {

class Limiter {
public:
    static constexpr double kDefaultCeilingDb = -1.0;
    static constexpr double kLookAheadSeconds = 0.0015;
    static constexpr double kReleaseSeconds = 0.08;

    Limiter(int rate, int channels, double ceilingDb = kDefaultCeilingDb);

    // Limits `frames` interleaved frames in place. The output lags the input by latency() frames
    // (the first ones out are silence).
    void Process(float* samples, std::size_t frames);

    std::size_t latency() const { return window_ - 1; }
    float ceiling() const { return ceiling_; }
    // The lowest gain applied since the last call (1 when nothing was limited).
    float TakeLowestGain();

private:
    int channels_;
    float ceiling_;
    std::size_t window_;  // look-ahead in frames
    double release_;      // per-frame recovery towards 1
    // Ring buffers of `window_` entries: delayed samples (interleaved), the frames' needed gain,
    // the held-and-released gain the average runs over.
    std::vector<float> delay_;
    std::vector<float> need_;
    std::vector<double> held_;
    std::size_t at_ = 0;
    double released_ = 1.0;
    double sum_;  // of held_
    std::size_t sinceResum_ = 0;
    float lowest_ = 1.0f;
};

}  // namespace engine
