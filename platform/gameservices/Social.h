// SPDX-License-Identifier: MIT
#pragma once

// The engine's social interface: sign-in, score reports, achievements and the service screens,
// handed to the active social platform. The only platform here is Play Games
// (PlayGamesPlatform::Activate makes it the active one). Until one is active every request fails
// (answers false, or an empty load) with a log line, and the screens stay closed.
//
// Answers come later, on the main thread, through the callbacks.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/gameservices/Achievement.h"
#include "platform/gameservices/LocalUser.h"

namespace platform::gameservices {

class PlayGamesPlatform;

class Social {
public:
    Social() = delete;

    static const LocalUser& localUser();
    // The active platform, or null.
    static PlayGamesPlatform* Active();

    static void ReportScore(std::int64_t score, const std::string& leaderboardId, std::function<void(bool)> callback);
    static void ReportProgress(const std::string& achievementId, double percent, std::function<void(bool)> callback);
    static void LoadAchievements(std::function<void(std::vector<Achievement>)> callback);
    static void ShowLeaderboardUI();
    static void ShowAchievementsUI();
};

}  // namespace platform::gameservices
