// SPDX-License-Identifier: MIT
#include "GameData/Scripts/Managers/AudioManager.h"

#include <algorithm>
#include <random>

#include "GameData/Scripts/Managers/AudioOutputSource.h"
#include "GameData/Scripts/Managers/InstanceLookup.h"
#include "GameData/Scripts/Managers/OptionManager.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/tween/Tweens.h"

namespace Lumiq {
namespace {

constexpr float kMusicFadeOutSeconds = 1.0f;
constexpr float kDuckVolume = 0.2f;
constexpr float kDuckSeconds = 0.3f;
constexpr float kRestoreDelaySeconds = 1.0f;
constexpr float kRestoreSeconds = 1.0f;

// Without an option manager (a scene set up without one) music and sound count as on, their
// first-run values.
bool MusicOn() {
    const OptionManager* options = OptionManager::Instance();
    return options == nullptr || options->IsMusicOn();
}

bool SoundOn() {
    const OptionManager* options = OptionManager::Instance();
    return options == nullptr || options->IsSoundOn();
}

// Which match or combo variant plays is not part of any deal, so it does not draw from the
// game's own generator.
AudioManager::Clip PickVariant(const std::vector<AudioManager::Clip>& variants) {
    if (variants.empty()) return nullptr;
    static std::minstd_rand generator{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> pick(0, variants.size() - 1);
    return variants[pick(generator)];
}

}  // namespace

AudioManager* AudioManager::Instance() { return FindInstance(instance); }

void AudioManager::Initialize() {
    // Set up once per run; a second call rebuilds the pool rather than adding the voices again.
    audioSources.clear();
    for (AudioOutputSource* output : gameObject()->GetComponentsInChildren<AudioOutputSource>()) {
        engine::AudioSource* source = output->gameObject()->GetComponent<engine::AudioSource>();
        if (source == nullptr) {
            engine::Log("AudioManager: " + output->gameObject()->name() + " has no audio source; it is not used");
            continue;
        }
        switch (output->SourceType) {
            case AudioSourceType::Music:
                musicSource = source;
                if (musicClip) {
                    source->SetClip(musicClip);
                    source->SetLoop(true);
                    source->SetVolume(1.0f);
                }
                break;
            case AudioSourceType::Audio:
                audioSources.emplace_back(source);
                break;
        }
    }
}

void AudioManager::PlayMusic() {
    engine::AudioSource* music = musicSource.Get();
    if (!MusicOn() || music == nullptr) return;
    // Any fade still under way (a fade-out about to stop the music, a duck about to lower it)
    // would spoil the fresh start, whether or not the music is playing right now.
    engine::tween::Kill(music);
    if (music->isPlaying()) music->Stop();
    music->SetVolume(1.0f);
    music->Play();
}

void AudioManager::StopMusic() {
    engine::AudioSource* music = musicSource.Get();
    if (music == nullptr || !music->isPlaying()) return;
    engine::tween::Kill(music);
    engine::Ref<engine::AudioSource> target(music);
    engine::tween::Volume(music, 0.0f, kMusicFadeOutSeconds).OnComplete([target] {
        if (engine::AudioSource* m = target.Get()) m->Stop();
    });
}

void AudioManager::PauseMusic() {
    if (engine::AudioSource* music = musicSource.Get()) music->Pause();
}

void AudioManager::ResumeMusic() {
    engine::AudioSource* music = musicSource.Get();
    if (MusicOn() && music != nullptr) music->UnPause();
}

bool AudioManager::IsPlayingMusic() const {
    const engine::AudioSource* music = musicSource.Get();
    return music != nullptr && music->isPlaying();
}

void AudioManager::TinyMusicVolume() {
    engine::AudioSource* music = musicSource.Get();
    if (!MusicOn() || music == nullptr || !music->isPlaying()) return;
    engine::tween::Kill(music);
    engine::Ref<AudioManager> self(this);
    engine::tween::Volume(music, kDuckVolume, kDuckSeconds).OnComplete([self] {
        if (AudioManager* manager = self.Get()) manager->RestoreMusicVolume();
    });
}

void AudioManager::RestoreMusicVolume() {
    engine::AudioSource* music = musicSource.Get();
    if (!MusicOn() || music == nullptr || !music->isPlaying()) return;
    engine::tween::Kill(music);
    engine::tween::Volume(music, 1.0f, kRestoreSeconds).SetDelay(kRestoreDelaySeconds);
}

void AudioManager::PlayAudio(AudioSourceClip type) {
    // The chain counts what the game asked for, heard or not, so that a combo dropped for want
    // of a voice (or with sound off) does not hold the next one back.
    std::size_t step = 0;
    if (type == AudioSourceClip::Match) comboStep_ = 0;
    if (type == AudioSourceClip::Combo) step = comboStep_++;
    if (!SoundOn()) return;
    engine::AudioSource* voice = GetFreeSource();
    if (voice == nullptr) return;  // every voice busy: this sound is dropped
    Clip clip = type == AudioSourceClip::Combo ? ComboStep(step) : GetClipbyType(type);
    if (!clip) return;
    engine::tween::Kill(voice);
    voice->SetClip(std::move(clip));
    voice->SetVolume(1.0f);
    voice->Play();
}

void AudioManager::StopAllAudio() {
    for (const auto& ref : audioSources)
        if (engine::AudioSource* voice = ref.Get()) voice->Stop();
}

engine::AudioSource* AudioManager::GetFreeSource() const {
    for (const auto& ref : audioSources) {
        engine::AudioSource* voice = ref.Get();
        if (voice != nullptr && !voice->isPlaying()) return voice;
    }
    return nullptr;
}

AudioManager::Clip AudioManager::ComboStep(std::size_t step) const {
    if (matchComboClip.empty()) return nullptr;
    return matchComboClip[std::min(step, matchComboClip.size() - 1)];
}

AudioManager::Clip AudioManager::GetClipbyType(AudioSourceClip type) const {
    switch (type) {
        case AudioSourceClip::Pickup: return pickupClip;
        case AudioSourceClip::Drop: return dropClip;
        case AudioSourceClip::Match: return PickVariant(matchClip);
        case AudioSourceClip::Combo: return PickVariant(matchComboClip);
        case AudioSourceClip::Warn: return warnClip;
        case AudioSourceClip::Item: return itemClip;
        case AudioSourceClip::Clear: return clearClip;
        case AudioSourceClip::Notification: return popupClip;
        case AudioSourceClip::Button: return buttonClip;
        case AudioSourceClip::Refill: return refillClip;
        case AudioSourceClip::Begin: return beginClip;
        case AudioSourceClip::GameOver: return gameoverClip;
        case AudioSourceClip::Shuffle: return shuffleClip;
    }
    return nullptr;
}

}  // namespace Lumiq
