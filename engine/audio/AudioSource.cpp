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

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    if (clip == clip_) return;
    Stop();
    clip_ = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    if (device_) device_->SetVolume(voice_, volume_);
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
    device_->Play(voice_, clip_->id(), volume_, loop_);
}

void AudioSource::Stop() {
    if (device_) device_->Stop(voice_);
}

void AudioSource::Pause() {
    if (device_) device_->Pause(voice_);
}

void AudioSource::UnPause() {
    if (device_) device_->Resume(voice_);
}

bool AudioSource::isPlaying() const { return device_ && device_->IsPlaying(voice_); }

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
