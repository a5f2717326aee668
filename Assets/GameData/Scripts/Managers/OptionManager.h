// SPDX-License-Identifier: MIT
#pragma once

// The player's options and the two item stocks, kept in the preference store and nowhere else:
// every read is a lookup, every write is stored and flushed before the setter returns. The
// setters also start the side effect a change needs (music on or off, the haptics switch, the
// theme's recolouring).
//
// The Undo and Shuffle stocks live under "OPTION_MUSIC_VOLUME" and "OPTION_SOUND_VOLUME": those
// keys hold item counts, not volumes, and existing players' data is read under exactly them.

#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Lumiq {

class OptionManager : public engine::Component {
public:
    static OptionManager* Instance();

    // The preference keys, as stored on players' devices.
    static constexpr std::string_view kMusicKey = "OPTION_MUSIC";
    static constexpr std::string_view kSoundKey = "OPTION_SOUND";
    static constexpr std::string_view kHapticKey = "OPTION_HAPTIC";
    static constexpr std::string_view kDarkKey = "OPTION_DARK";
    static constexpr std::string_view kUndoCountKey = "OPTION_MUSIC_VOLUME";
    static constexpr std::string_view kShuffleCountKey = "OPTION_SOUND_VOLUME";

    // Undo stock on a first run, and the Undo uses one recharge adds.
    int DefaultUndoCount = 5;
    // Shuffle stock on a first run, and the Shuffle uses one recharge adds.
    int DefaultShuffleCount = 10;

    // Nothing to set up: start-up only looks the manager up.
    void Initialize();

    // "OPTION_MUSIC", on unless stored off. Setting it starts the music from its beginning, or
    // fades it out over 1 s and stops it.
    bool IsMusicOn() const;
    void SetIsMusicOn(bool value);
    // "OPTION_SOUND", on unless stored off. Sound effects read it each time they play.
    bool IsSoundOn() const;
    void SetIsSoundOn(bool value);
    // "OPTION_HAPTIC", on unless stored off. Setting it switches the haptics package.
    bool IsHapticOn() const;
    void SetIsHapticOn(bool value);
    // "OPTION_DARK", off unless stored on. Setting it recolours every themed element.
    bool IsDarkModeOn() const;
    void SetIsDarkModeOn(bool value);
    // Remaining Undo uses ("OPTION_MUSIC_VOLUME"), DefaultUndoCount when never stored. No bounds
    // here: callers decide when a use is allowed.
    int UndoCount() const;
    void SetUndoCount(int value);
    // Remaining Shuffle uses ("OPTION_SOUND_VOLUME"), DefaultShuffleCount when never stored.
    int ShuffleCount() const;
    void SetShuffleCount(int value);

    static inline engine::Ref<OptionManager> instance;
};

}  // namespace Lumiq
