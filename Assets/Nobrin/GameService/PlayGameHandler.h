// SPDX-License-Identifier: MIT
#pragma once

// Thin calls into Play Games: activation as the social platform, incremental achievements and
// the screen of one leaderboard.

#include <functional>
#include <string>

namespace Nobrin::GameService {

class PlayGameHandler {
public:
    // Logs "Nobr:: Authenticating GPGs...", turns the platform's debug log on and makes Play
    // Games the social platform.
    void Init();
    void IncreaseArchievement(const std::string& id, int steps, std::function<void(bool)> callback);
    void ShowLeaderboardUI(const std::string& id);
};

}  // namespace Nobrin::GameService
