// SPDX-License-Identifier: MIT
#include "GameData/Scripts/Managers/ManagerHelper.h"

#include "GameData/Scripts/Managers/AdManager.h"
#include "Nobrin/GameService/GameServiceManager.h"

#include <string>

#include "GameData/Scripts/Managers/AudioManager.h"
#include "GameData/Scripts/Managers/GameManager.h"
#include "GameData/Scripts/Managers/HapticManager.h"
#include "GameData/Scripts/Managers/LevelManager.h"
#include "GameData/Scripts/Managers/OptionManager.h"
#include "GameData/Scripts/Managers/SaveProcessManager.h"
#include "GameData/Scripts/Managers/ThemeManager.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"

namespace Lumiq {
namespace {

// A manager missing from the start-up object is a set-up fault of the scene: say so and go on
// with the others, so that the game still starts with what it has.
template <class T>
T* Required(T* manager, const char* name) {
    if (manager == nullptr) engine::Log(std::string("ManagerHelper: no ") + name + " found; it is skipped");
    return manager;
}

}  // namespace

void ManagerHelper::Awake() {
    if (Instance) return;  // a further helper leaves the first one in charge
    Instance = this;
    gameObject()->DontDestroyOnLoad();
}

void ManagerHelper::Initialize() {
    if (auto* services = Required(Nobrin::GameService::GameServiceManager::Instance(), "GameServiceManager"))
        services->Initialize();  // sign-in
    if (auto* ads = Required(AdManager::Instance(), "AdManager")) ads->Initialize();  // starts the ad component
    if (auto* haptics = Required(HapticManager::Instance(), "HapticManager")) haptics->Initialize();
    Required(GameManager::Instance(), "GameManager");
    if (auto* theme = Required(ThemeManager::Instance(), "ThemeManager")) theme->Initialize();
    if (auto* audio = Required(AudioManager::Instance(), "AudioManager")) audio->Initialize();
    Required(OptionManager::Instance(), "OptionManager");
    // The level list is read over the next frames, by a routine of the level manager's own.
    if (auto* levels = Required(LevelManager::Instance(), "LevelManager"))
        levels->StartRoutine(levels->UpdateLevelLists());
    Required(SaveProcessManager::Instance(), "SaveProcessManager");
}

}  // namespace Lumiq
