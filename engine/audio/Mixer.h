// SPDX-License-Identifier: MIT
#pragma once

// The game's software mixer: sums the voices with their volumes in floating point, where sounds
// that overlap cannot clip, then passes the sum through the output limiter and turns it into
// 16-bit samples. The SDL device runs it on its audio thread; an offline render of a recorded run
// runs the same code, so a test hears exactly what a player would.
//
// A voice plays one clip at a time (Pcm at the mixer's rate; a mono clip feeds every output
// channel). Volume changes glide over a few milliseconds instead of stepping, so a fade made of
// per-frame volume changes has no zipper, and Stop and Pause fade the last milliseconds out
// instead of cutting into a sample. The mixer is not thread-safe: its owner locks around it.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/audio/Limiter.h"
#include "engine/audio/Pcm.h"

namespace engine {

class Mixer {
public:
    // The time a volume change, a stop or a pause takes to glide.
    static constexpr double kGlideSeconds = 0.005;
    // The most frames Render handles in one pass (longer blocks are done in passes).
    static constexpr std::size_t kBlockFrames = 2048;

    Mixer(int rate, int channels, double ceilingDb = Limiter::kDefaultCeilingDb);

    int rate() const { return rate_; }
    int channels() const { return channels_; }

    // Voices are numbered from 0 by the owner; a voice not seen before is added.
    void Play(int voice, std::shared_ptr<const Pcm> clip, float volume, bool loop);
    void Stop(int voice);
    void Pause(int voice);
    void Resume(int voice);
    void SetVolume(int voice, float volume);
    // Playing and not paused; a clip that does not loop stops at its end.
    bool IsPlaying(int voice) const;

    // Adds the next `frames` frames of the voices that `include` accepts (all when empty) to
    // `out` (interleaved), before limiting, and moves those voices on.
    void MixInto(float* out, std::size_t frames, const std::function<bool(int voice)>& include = {});
    // The next `frames` frames of every voice, limited, as 16-bit samples.
    void Render(std::int16_t* out, std::size_t frames);

    Limiter& limiter() { return limiter_; }

    // A limited sample as a 16-bit one (saturating, should a ceiling ever be set at full scale).
    static std::int16_t ToInt16(float sample) {
        return static_cast<std::int16_t>(std::lround(std::clamp(sample, -1.0f, 1.0f) * 32767.0f));
    }

private:
    enum class State { Stopped, Playing, Paused };
    struct Voice {
        std::shared_ptr<const Pcm> clip;
        State state = State::Stopped;
        bool loop = false;
        bool audible = false;  // still sounding: playing, or gliding out after a stop or pause
        float volume = 1.0f;   // where the gain glides to while playing
        float gain = 0.0f;
        std::size_t position = 0;  // next frame of the clip
    };
    Voice* Find(int voice);
    const Voice* Find(int voice) const;
    void MixVoice(Voice& v, float* out, std::size_t frames);

    int rate_;
    int channels_;
    float glideStep_;  // gain change per frame
    std::vector<Voice> voices_;
    Limiter limiter_;
    std::vector<float> scratch_;
};

}  // namespace engine
