// SPDX-License-Identifier: MIT
#pragma once

// What a run would have sounded like: the audio events a headless device recorded, played again
// through the game's software mixer and output limiter, sample by sample, at the times they were
// recorded. A voice that played a looping clip counts as music, every other voice as effects; the
// two are also given apart, before the limiter, so that their levels can be measured.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/Pcm.h"

namespace engine {

struct RenderedRun {
    int rate = 0;
    std::vector<float> music;          // mono, before the limiter
    std::vector<float> effects;        // mono, before the limiter
    std::vector<std::int16_t> output;  // both through the limiter, as the device plays them
    float lowestGain = 1.0f;           // the limiter's deepest gain reduction
};

// The decoded clip for a clip name of the record (a file stem); null for one that cannot be had,
// whose plays then stay silent. Every clip must be at `rate`.
using ClipSource = std::function<std::shared_ptr<const Pcm>(const std::string& name)>;

RenderedRun RenderEvents(const std::vector<AudioEvent>& events, double seconds, int rate, const ClipSource& clips);

}  // namespace engine
