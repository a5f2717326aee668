// SPDX-License-Identifier: MIT
#pragma once

// The light and dark theme: four colours, the fade time of a theme change and the change event.
// Which pair is in use follows the dark-mode option, read at every call, so nothing here is
// state of its own. Themed components subscribe to OnUpdateTheme while they are enabled.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace Lumiq {

class ThemeManager : public engine::Component {
public:
    static ThemeManager* Instance();

    // The colours a fresh manager starts with; the scene builder may set others.
    static constexpr engine::Color kDefaultLight = engine::Color::Hex(0xF6EAD2);  // warm cream
    static constexpr engine::Color kClearLight = engine::Color::Hex(0xFFF8EC);
    static constexpr engine::Color kDefaultDark = engine::Color::Hex(0x263040);   // deep blue-grey
    static constexpr engine::Color kClearDrak = engine::Color::Hex(0x3E4757);     // deep slate: ink on the light theme, panels on the dark

    // Background of the light theme.
    engine::Color DefaultLight = kDefaultLight;
    // Contrast colour of the dark theme (light text on the dark background).
    engine::Color ClearLight = kClearLight;
    // Background of the dark theme.
    engine::Color DefaultDark = kDefaultDark;
    // Contrast colour of the light theme (dark text on the light background).
    engine::Color ClearDrak = kClearDrak;
    // Seconds of every colour fade on a theme change.
    float UpdateDelay = 0.5f;
    // Raised when the theme changes.
    engine::Event<> OnUpdateTheme;

    // Writes "Initialize Theme Manager..." and dresses the stand-ins' screens in the theme.
    void Initialize();
    // Raises OnUpdateTheme when anyone listens.
    void UpdateTheme();

    // The background colour: the dark one exactly when the dark theme differs from `isreverse`.
    engine::Color GetDefaultColor(bool isreverse) const;
    // The contrast colour: the light one exactly when the dark theme differs from `isreverse`.
    engine::Color GetClearColor(bool isreverse) const;

    static inline engine::Ref<ThemeManager> instance;
};

}  // namespace Lumiq
