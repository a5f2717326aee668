// SPDX-License-Identifier: MIT
#include "GameData/Scripts/Controllers/LevelClearController.h"

#include "GameData/Scripts/Controllers/PlayController.h"
#include "GameData/Scripts/Managers/InstanceLookup.h"

namespace Lumiq {

// Next, retry and exit each pass CloseThen a pointer to a PlayController function, so choosing and
// loading a level is left to that controller.
LevelClearController* LevelClearController::Instance() { return FindInstance(instance); }

void LevelClearController::DoNext() { CloseThen(&PlayController::DoNext); }

void LevelClearController::DoRetry() { CloseThen(&PlayController::DoRetryLevel); }

void LevelClearController::DoExit() { CloseThen(&PlayController::DoExit); }

}  // namespace Lumiq
