#include "GameData/Scripts/Managers/ThemeManager.h"

#include "GameData/Scripts/Managers/InstanceLookup.h"
#include "GameData/Scripts/Managers/OptionManager.h"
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

void ThemeManager::Initialize() { engine::Log("Initialize Theme Manager..."); }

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
