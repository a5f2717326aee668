// SPDX-License-Identifier: MIT
#include "GameData/Scripts/Controllers/GameOverController.h"

#include "GameData/Scripts/Controllers/PlayController.h"
#include "GameData/Scripts/Managers/InstanceLookup.h"

namespace Lumiq {

// Each button hands CloseThen a pointer to the PlayController function to run, so this popup
// carries out no retry or exit itself.
GameOverController* GameOverController::Instance() { return FindInstance(instance); }

void GameOverController::DoRetry() { CloseThen(&PlayController::DoRetryLevel); }

void GameOverController::DoExit() { CloseThen(&PlayController::DoExit); }

}  // namespace Lumiq
