// SPDX-License-Identifier: MIT
#pragma once

// The audio interface between the engine and a backend: clips by file, voices (one mixer channel
// per audio source). The headless backend records what would have been heard.

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct ClipId {
    std::uint32_t value = 0;
    constexpr bool IsNull() const { return value == 0; }
    constexpr bool operator==(const ClipId&) const = default;
};

struct VoiceId {
    std::int32_t value = -1;
    constexpr bool IsNull() const { return value < 0; }
    constexpr bool operator==(const VoiceId&) const = default;
};

// One thing that happened to a voice, as the headless backend records it.
struct AudioEvent {
    enum class Kind { Play, Stop, Pause, Resume, Volume };
    Kind kind = Kind::Play;
    double time = 0.0;      // game time
    int voice = -1;
    std::string clip;       // clip name (file stem) for Play
    float volume = 1.0f;
    bool loop = false;
};

class IAudioDevice {
public:
    virtual ~IAudioDevice() = default;

    // Loads a WAV/OGG file; a missing or unreadable file gives a null id with one log line.
    virtual ClipId LoadClip(const std::string& path) = 0;
    virtual std::string ClipName(ClipId clip) const = 0;
    virtual double ClipLength(ClipId clip) const = 0;  // seconds; 0 when unknown

    virtual VoiceId AllocateVoice() = 0;
    virtual void FreeVoice(VoiceId voice) = 0;
    virtual void Play(VoiceId voice, ClipId clip, float volume, bool loop) = 0;
    virtual void Stop(VoiceId voice) = 0;
    virtual void Pause(VoiceId voice) = 0;
    virtual void Resume(VoiceId voice) = 0;
    virtual void SetVolume(VoiceId voice, float volume) = 0;
    virtual bool IsPlaying(VoiceId voice) const = 0;  // playing and not paused

    // Called once per frame with the game time (the headless device ends clips by it).
    virtual void Tick(double time) = 0;
    // What was played (headless); empty for a real device.
    virtual const std::vector<AudioEvent>& Recorded() const = 0;
};

}  // namespace engine
