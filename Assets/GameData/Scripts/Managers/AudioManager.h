// SPDX-License-Identifier: MIT
#pragma once

// The game's sound: one looping music track on its own voice, and sound effects asked for by
// kind on a fixed pool of voices. Both obey the player's options. The pool never grows: a sound
// that finds every voice busy is dropped, and no playing sound is cut for it.

#include <memory>
#include <vector>

#include "GameData/Scripts/Managers/AudioSourceClip.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Lumiq {

class AudioManager : public engine::Component {
public:
    static AudioManager* Instance();

    using Clip = std::shared_ptr<engine::AudioClip>;

    // The music's file in the sound folder: Ogg Vorbis (the effects are short WAVs).
    static constexpr const char* kMusicFile = "music.ogg";

    Clip musicClip;
    Clip buttonClip;
    Clip popupClip;
    Clip clearClip;
    Clip refillClip;
    Clip beginClip;
    Clip shuffleClip;
    Clip gameoverClip;
    Clip pickupClip;
    Clip dropClip;
    Clip warnClip;
    Clip itemClip;
    // Variants: a match plays one picked at random; the combos of a chain climb them in order
    // (the first combo after a match plays the first, the next the second, and so on, staying on
    // the last), so a longer chain sounds higher.
    std::vector<Clip> matchClip;
    std::vector<Clip> matchComboClip;

    // Found at Initialize among the manager's children.
    engine::Ref<engine::AudioSource> musicSource;
    std::vector<engine::Ref<engine::AudioSource>> audioSources;

    // Collects the AudioOutputSources among the active children, in hierarchy order: the Music
    // one becomes the music voice (given musicClip, looping, full volume), each Audio one a pool
    // voice.
    void Initialize();

    // From the beginning at full volume, when the music option is on.
    void PlayMusic();
    // Fades the music out over 1 s, then stops it.
    void StopMusic();
    // Keeps the place; ResumeMusic goes on from it when the music option is on.
    void PauseMusic();
    void ResumeMusic();
    bool IsPlayingMusic() const;
    // Ducks the music to 20 % over 0.3 s; RestoreMusicVolume then brings it back.
    void TinyMusicVolume();
    // After 1 s, back to full volume over 1 s.
    void RestoreMusicVolume();

    // Plays the clip of `type` on a free voice, when sound is on and a voice is free. A Match
    // starts a new chain of combos; each Combo plays the chain's next step.
    void PlayAudio(AudioSourceClip type);
    void StopAllAudio();
    // The first pool voice, in pool order, that is not playing; null when all are busy.
    engine::AudioSource* GetFreeSource() const;
    // The clip for a kind (a random variant for Match and Combo); null when there is none.
    Clip GetClipbyType(AudioSourceClip type) const;

    static inline engine::Ref<AudioManager> instance;

private:
    // The combo variant for a chain's step (0: the first combo after a match), the last for any
    // step past the variants.
    Clip ComboStep(std::size_t step) const;

    std::size_t comboStep_ = 0;  // combos asked for since the last match
};

}  // namespace Lumiq
