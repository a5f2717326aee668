// SPDX-License-Identifier: MIT
#include "Nobrin/GameService/PlayGameHandler.h"

#include <utility>

#include "engine/log/Log.h"
#include "platform/gameservices/PlayGamesPlatform.h"

namespace Nobrin::GameService {

using platform::gameservices::PlayGamesPlatform;

// Selects the platform behind the social layer and makes no sign-in request itself, despite the
// log text; the manager's SignIn follows it.
void PlayGameHandler::Init() {
    engine::Log("Nobr:: Authenticating GPGs...");
    PlayGamesPlatform::SetDebugLogEnabled(true);
    PlayGamesPlatform::Activate();
}

// Steps are added to the achievement's progress, and the callback is handed over to the platform,
// which reports the outcome through it.
void PlayGameHandler::IncreaseArchievement(const std::string& id, int steps, std::function<void(bool)> callback) {
    PlayGamesPlatform::Instance().IncrementAchievement(id, steps, std::move(callback));
}

void PlayGameHandler::ShowLeaderboardUI(const std::string& id) { PlayGamesPlatform::Instance().ShowLeaderboardUI(id); }

}  // namespace Nobrin::GameService
