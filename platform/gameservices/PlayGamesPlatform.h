// SPDX-License-Identifier: MIT
#pragma once

// The Play Games stand-in: a local player, score reports kept in a local leaderboard file,
// achievement progress kept locally, and the service's screens drawn in the window. Its
// behaviour (sign-in failing, latencies, reports failing) comes from the stand-in's settings
// (ServicesRuntime::settings()).
//
// Every answer comes later, on the main thread: sign-in after SignInLatency, reports and loads
// after ReportLatency. Reports need a signed-in player: signed out, they fail.

#include <cstdint>
#include <functional>
#include <cstddef>
#include <string>
#include <vector>

#include "platform/gameservices/Achievement.h"

namespace platform::gameservices {

class PlayGamesPlatform {
public:
    // The platform object (it keeps no state of its own: that lives in the world's runtime).
    static PlayGamesPlatform& Instance();
    // Makes Play Games the engine's active social platform.
    static PlayGamesPlatform& Activate();
    // With debug logging on, the platform writes a "Play Games: " line for each answer.
    static void SetDebugLogEnabled(bool enabled);
    static bool DebugLogEnabled();

    void Authenticate(std::function<void(bool)> callback);
    bool IsAuthenticated() const;

    void ReportScore(std::int64_t score, const std::string& leaderboardId, std::function<void(bool)> callback);
    // `percent` 100 unlocks a standard achievement; progress never goes back.
    void ReportProgress(const std::string& achievementId, double percent, std::function<void(bool)> callback);
    // Adds `steps` (at least 1) to an incremental achievement.
    void IncrementAchievement(const std::string& achievementId, int steps, std::function<void(bool)> callback);
    void LoadAchievements(std::function<void(std::vector<Achievement>)> callback);

    // The screen of every leaderboard, or of one; the achievements screen. They open at once.
    void ShowLeaderboardUI();
    void ShowLeaderboardUI(const std::string& leaderboardId);
    void ShowAchievementsUI();

    // Longest identifier accepted; a longer or empty one makes a request fail.
    static constexpr std::size_t kMaxIdBytes = 256;
    // A player's name as the leaderboard shows it: longer ones (a file from elsewhere) are cut.
    static constexpr std::size_t kMaxShownNameCharacters = 24;

private:
    PlayGamesPlatform() = default;
};

}  // namespace platform::gameservices
