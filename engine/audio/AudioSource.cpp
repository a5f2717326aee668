// SPDX-License-Identifier: MIT
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/core/World.h"

namespace engine {

AudioSource::~AudioSource() { ReleaseVoice(); }

void AudioSource::ReleaseVoice() {
    if (device_ && !voice_.IsNull()) device_->FreeVoice(voice_);
    voice_ = {};
    device_ = nullptr;
}

void AudioSource::CatchUpClock() const {
    // The device is ticked once per frame, wherever the frame does that; bring its clock to this
    // frame's time first, so that what the source does is stamped, and ends, at the right time.
    if (device_ && World::HasCurrent()) device_->Tick(World::Current().time());
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    if (clip == clip_) return;
    Stop();
    clip_ = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    if (!device_) return;
    CatchUpClock();
    device_->SetVolume(voice_, volume_);
}

void AudioSource::SetLoop(bool loop) { loop_ = loop; }

void AudioSource::Play() {
    if (!clip_) return;
    if (!device_) {
        // The first sound of this source: take a voice of its own.
        IAudioDevice& device = World::Current().backend().audio();
        const VoiceId voice = device.AllocateVoice();
        if (voice.IsNull()) return;
        device_ = &device;
        voice_ = voice;
    }
    CatchUpClock();
    device_->Play(voice_, clip_->id(), volume_, loop_);
}

void AudioSource::Stop() {
    if (!device_) return;
    CatchUpClock();
    device_->Stop(voice_);
}

void AudioSource::Pause() {
    if (!device_) return;
    CatchUpClock();
    device_->Pause(voice_);
}

void AudioSource::UnPause() {
    if (!device_) return;
    CatchUpClock();
    device_->Resume(voice_);
}

bool AudioSource::isPlaying() const {
    if (!device_) return false;
    CatchUpClock();
    return device_->IsPlaying(voice_);
}

void AudioSource::Start() {
    started_ = true;
    if (playOnAwake_) Play();
}

void AudioSource::OnEnable() {
    // The first time round Start plays, after the scene builder has set the clip.
    if (started_ && playOnAwake_) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { ReleaseVoice(); }

}  // namespace engine
