// SPDX-License-Identifier: MIT
#pragma once

// Sits next to an engine AudioSource under the AudioManager and says what that voice is for.
// AudioManager::Initialize collects them: the Music one becomes the music voice, every Audio one
// a voice of the sound-effect pool.

#include "GameData/Scripts/Managers/AudioSourceType.h"
#include "engine/core/Component.h"

namespace Lumiq {

class AudioOutputSource : public engine::Component {
public:
    AudioOutputSource() = default;
    explicit AudioOutputSource(AudioSourceType type) : SourceType(type) {}

    AudioSourceType SourceType = AudioSourceType::Audio;
};

}  // namespace Lumiq
