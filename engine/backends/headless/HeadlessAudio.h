// SPDX-License-Identifier: MIT
#pragma once

// The headless audio device: plays nothing and records everything that would have been heard,
// with the game time of the last Tick. It knows each clip's length from the file's header, so a
// voice that does not loop stops "playing" once its clip's time is over (paused time does not
// count). Loading the same path again gives the same clip.

#include <map>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"

namespace engine {

class HeadlessAudio final : public IAudioDevice {
public:
    // Without `recordEvents` the device only keeps time (a real device that could not be opened
    // uses it so, for a whole session, without a growing record).
    explicit HeadlessAudio(bool recordEvents = true);

    ClipId LoadClip(const std::string& path) override;
    std::string ClipName(ClipId clip) const override;
    double ClipLength(ClipId clip) const override;

    VoiceId AllocateVoice() override;
    void FreeVoice(VoiceId voice) override;
    void Play(VoiceId voice, ClipId clip, float volume, bool loop) override;
    void Stop(VoiceId voice) override;
    void Pause(VoiceId voice) override;
    void Resume(VoiceId voice) override;
    void SetVolume(VoiceId voice, float volume) override;
    bool IsPlaying(VoiceId voice) const override;

    void Tick(double time) override;
    const std::vector<AudioEvent>& Recorded() const override { return recorded_; }

    void ClearRecorded() { recorded_.clear(); }
    std::size_t allocatedVoiceCount() const;
    double time() const { return now_; }

private:
    struct Clip {
        std::string name;
        double length = 0.0;
    };
    enum class State { Stopped, Playing, Paused };
    struct Voice {
        bool allocated = false;
        ClipId clip;
        float volume = 1.0f;
        bool loop = false;
        State state = State::Stopped;
        double runStartedAt = 0.0;  // game time the current unpaused run began
        double playedBefore = 0.0;  // seconds of the clip heard before that run
    };

    Voice* Find(VoiceId voice);
    const Voice* Find(VoiceId voice) const;
    const Clip* FindClip(ClipId clip) const;
    bool Over(const Voice& v) const;  // a one-shot that has reached its clip's end
    void Record(AudioEvent::Kind kind, VoiceId voice, const Voice& v);

    bool recordEvents_;
    double now_ = 0.0;
    std::vector<Clip> clips_;  // ClipId value - 1
    std::map<std::string, ClipId> clipsByPath_;
    std::vector<Voice> voices_;  // VoiceId value
    std::vector<AudioEvent> recorded_;
};

}  // namespace engine
