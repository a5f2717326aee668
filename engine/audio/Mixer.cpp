// SPDX-License-Identifier: MIT
#include "engine/audio/Mixer.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {

// Adds up the sounding voices block by block in floating point, limits the sum and turns it into
// 16-bit output. The control calls only change a voice's state, target volume or position; the
// sound follows when MixVoice next walks that voice and moves its gain one step per frame. Render
// clears the scratch buffer, has MixInto add the audible voices, runs the limiter over the sum and
// converts it. Voices and limiter keep their state between calls, so blocks must be rendered in
// playing order.
Mixer::Mixer(int rate, int channels, double ceilingDb)
    : rate_(rate),
      channels_(std::max(1, channels)),
      glideStep_(static_cast<float>(1.0 / (kGlideSeconds * rate))),
      limiter_(rate, std::max(1, channels), ceilingDb),
      scratch_(kBlockFrames * static_cast<std::size_t>(std::max(1, channels))) {}

Mixer::Voice* Mixer::Find(int voice) {
    return const_cast<Voice*>(std::as_const(*this).Find(voice));
}

const Mixer::Voice* Mixer::Find(int voice) const {
    if (voice < 0 || static_cast<std::size_t>(voice) >= voices_.size()) return nullptr;
    return &voices_[static_cast<std::size_t>(voice)];
}

void Mixer::Play(int voice, std::shared_ptr<const Pcm> clip, float volume, bool loop) {
    if (voice < 0 || !clip || clip->frames() == 0) return;
    // Growing the vector can move all the voices, so the reference is taken only afterwards, and
    // none may be held across a Play.
    if (static_cast<std::size_t>(voice) >= voices_.size()) voices_.resize(static_cast<std::size_t>(voice) + 1);
    Voice& v = voices_[static_cast<std::size_t>(voice)];
    v.clip = std::move(clip);
    v.state = State::Playing;
    v.loop = loop;
    v.audible = true;
    v.volume = std::clamp(volume, 0.0f, 1.0f);
    v.gain = v.volume;  // a clip starts from its own silence: no glide in
    v.position = 0;
}

void Mixer::Stop(int voice) {
    if (Voice* v = Find(voice)) v->state = State::Stopped;  // glides out, then goes quiet
}

void Mixer::Pause(int voice) {
    if (Voice* v = Find(voice); v && v->state == State::Playing) v->state = State::Paused;
}

// The gain goes on from wherever the pause's glide left it, so a quick pause and resume makes no
// jump. A stopped voice is not brought back.
void Mixer::Resume(int voice) {
    if (Voice* v = Find(voice); v && v->state == State::Paused) {
        v->state = State::Playing;
        v->audible = true;
    }
}

void Mixer::SetVolume(int voice, float volume) {
    if (Voice* v = Find(voice)) v->volume = std::clamp(volume, 0.0f, 1.0f);
}

bool Mixer::IsPlaying(int voice) const {
    const Voice* v = Find(voice);
    return v && v->state == State::Playing;
}

void Mixer::MixVoice(Voice& v, float* out, std::size_t frames) {
    const Pcm& clip = *v.clip;
    const std::size_t length = clip.frames();
    const auto in = static_cast<std::size_t>(clip.channels);
    const auto outChannels = static_cast<std::size_t>(channels_);
    constexpr float kScale = 1.0f / 32768.0f;
    for (std::size_t f = 0; f < frames; ++f) {
        // Any state but Playing glides to zero. At 48000 frames a second one step is 1/240, so a
        // stop from volume 0.5 takes 120 frames, or 2.5 ms.
        const float target = v.state == State::Playing ? v.volume : 0.0f;
        if (v.gain < target) v.gain = std::min(target, v.gain + glideStep_);
        else if (v.gain > target) v.gain = std::max(target, v.gain - glideStep_);
        if (v.state != State::Playing && v.gain <= 0.0f) {
            v.audible = false;  // glided out: a paused voice keeps its place
            return;
        }
        if (v.position >= length) {
            if (!v.loop) {
                v.state = State::Stopped;
                v.audible = false;
                return;
            }
            v.position = 0;
        }
        const std::int16_t* frame = clip.samples.data() + v.position * in;
        float* o = out + f * outChannels;
        if (in == 1) {
            const float s = frame[0] * kScale * v.gain;
            for (std::size_t c = 0; c < outChannels; ++c) o[c] += s;
        } else if (outChannels == 1) {
            // Averaging keeps the downmix within the 16-bit range: channels of 30000 and 20000
            // give 25000.
            float sum = 0.0f;
            for (std::size_t c = 0; c < in; ++c) sum += frame[c];
            o[0] += sum / static_cast<float>(in) * kScale * v.gain;
        } else {
            // With more outputs than clip channels the clip's channels repeat: stereo into four
            // outputs goes out as 0, 1, 0, 1.
            for (std::size_t c = 0; c < outChannels; ++c) o[c] += frame[c % in] * kScale * v.gain;
        }
        ++v.position;
    }
    // Without this check IsPlaying would stay true until the next block found the clip used up.
    if (!v.loop && v.position >= length && v.state == State::Playing) {
        v.state = State::Stopped;  // ended exactly at the block's end
        v.audible = false;
    }
}

void Mixer::MixInto(float* out, std::size_t frames, const std::function<bool(int voice)>& include) {
    for (std::size_t i = 0; i < voices_.size(); ++i) {
        Voice& v = voices_[i];
        if (!v.audible || !v.clip) continue;
        if (include && !include(static_cast<int>(i))) continue;
        MixVoice(v, out, frames);
    }
}

void Mixer::Render(std::int16_t* out, std::size_t frames) {
    const auto channels = static_cast<std::size_t>(channels_);
    while (frames > 0) {
        // A request for 5000 frames takes passes of 2048, 2048 and 904, so scratch_ never has to
        // grow.
        const std::size_t n = std::min(frames, kBlockFrames);
        float* mix = scratch_.data();
        std::fill(mix, mix + n * channels, 0.0f);
        MixInto(mix, n);
        limiter_.Process(mix, n);
        for (std::size_t i = 0; i < n * channels; ++i)
            out[i] = ToInt16(mix[i]);
        out += n * channels;
        frames -= n;
    }
}

}  // namespace engine
