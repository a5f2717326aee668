// SPDX-License-Identifier: MIT
#pragma once

namespace Lumiq {

// What an AudioOutputSource's voice is for: the music track or one of the sound-effect voices.
enum class AudioSourceType {
    Music = 0,
    Audio = 1,
};

}  // namespace Lumiq
