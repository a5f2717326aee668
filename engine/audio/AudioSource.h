// SPDX-License-Identifier: MIT
#pragma once

// Plays one clip at a time on its own voice (a mixer channel of the backend's audio device). The
// voice is taken when the source first plays and given back when the source is destroyed.
//
// Play starts the clip from its beginning; Pause keeps the place and UnPause goes on from it;
// isPlaying is false while paused, after Stop, and once a clip that does not loop has ended.
// A source that is disabled (or whose object is deactivated) stops.

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Component.h"

namespace engine {

class AudioSource : public Component {
public:
    AudioSource() = default;
    ~AudioSource() override;

    const std::shared_ptr<AudioClip>& clip() const { return clip_; }
    // Another clip stops what the source is playing.
    void SetClip(std::shared_ptr<AudioClip> clip);
    float volume() const { return volume_; }
    void SetVolume(float volume);  // 0 to 1; takes effect at once, also while playing
    bool loop() const { return loop_; }
    void SetLoop(bool loop);       // for the next Play
    // Plays the clip when the source starts (before its first Update) and when it is enabled
    // again later. Off unless set.
    bool playOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool value) { playOnAwake_ = value; }

    void Play();
    void Stop();
    void Pause();
    void UnPause();
    bool isPlaying() const;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void ReleaseVoice();
    void CatchUpClock() const;

    std::shared_ptr<AudioClip> clip_;
    float volume_ = 1.0f;
    bool loop_ = false;
    bool playOnAwake_ = false;
    bool started_ = false;
    IAudioDevice* device_ = nullptr;  // the device that gave the voice
    VoiceId voice_;
};

}  // namespace engine
