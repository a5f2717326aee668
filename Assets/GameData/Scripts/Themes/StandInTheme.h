// SPDX-License-Identifier: MIT
#pragma once

// The game's kit and theme for the stand-ins' own screens (the video ad, the leaderboard): the
// theme's background behind them, the popups' panel in the theme's panel colour, the theme's ink
// for their texts and the coral pill of a main action. The theme manager hands it to the platform
// when it starts, so every such screen opens in the theme of the moment.

#include "platform/StandInLook.h"

namespace Lumiq {

class ThemeManager;

// The look of the current theme.
platform::StandInLook StandInThemeOf(const ThemeManager& theme);

}  // namespace Lumiq
