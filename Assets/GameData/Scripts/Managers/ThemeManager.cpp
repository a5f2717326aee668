// SPDX-License-Identifier: MIT
#include "GameData/Scripts/Managers/ThemeManager.h"

#include "GameData/Scripts/Managers/InstanceLookup.h"
#include "GameData/Scripts/Managers/OptionManager.h"
#include "GameData/Scripts/Themes/StandInTheme.h"
#include "engine/log/Log.h"

namespace Lumiq {
namespace {

// Without an option manager (a scene set up without one) the game shows the light theme.
bool IsDark() {
    const OptionManager* options = OptionManager::Instance();
    return options != nullptr && options->IsDarkModeOn();
}

}  // namespace

ThemeManager* ThemeManager::Instance() { return FindInstance(instance); }

void ThemeManager::Initialize() {
    engine::Log("Initialize Theme Manager...");
    // The stand-ins' screens (the video ad, the leaderboard) open in the theme of the moment.
    platform::SetStandInLookProvider([] {
        const ThemeManager* theme = ThemeManager::Instance();
        return theme != nullptr ? StandInThemeOf(*theme) : platform::StandInLook{};
    });
}

void ThemeManager::UpdateTheme() {
    if (!OnUpdateTheme.Empty()) OnUpdateTheme();
}

engine::Color ThemeManager::GetDefaultColor(bool isreverse) const {
    return IsDark() != isreverse ? DefaultDark : DefaultLight;
}

engine::Color ThemeManager::GetClearColor(bool isreverse) const {
    return IsDark() != isreverse ? ClearLight : ClearDrak;
}

}  // namespace Lumiq
