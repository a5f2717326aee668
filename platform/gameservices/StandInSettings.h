// SPDX-License-Identifier: MIT
#pragma once

// How the game services stand-in behaves, from the text resource "Settings/GameServicesStandIn"
// (beside the game's own service settings), so that a test or a person at the desktop can force
// every path: a sign-in that fails, slow answers, reports that fail, an online services core
// that does not start. It also lists what the service's console would hold: the leaderboards
// and achievements with their titles.
//
//   {"SignInSucceeds": true, "SignInLatency": 0.5, "PlayerId": "local-player",
//    "PlayerName": "Player", "ReportLatency": 0.2, "ReportsFail": false,
//    "OnlineServicesFail": false, "OnlineServicesLatency": 0.3,
//    "Leaderboards": [{"Id": "...", "Title": "Classic"}], "Achievements": []}
//
// A missing file or key keeps the defaults below; a file that does not read logs one line and
// keeps all of them. Values out of range are brought into it (with a log line).

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json/JsonRecord.h"
#include "platform/gameservices/AchievementInfo.h"
#include "platform/gameservices/LeaderboardInfo.h"

namespace engine {
class Resources;
}

namespace platform::gameservices {

struct StandInSettings {
    // Whether authenticating the local player succeeds.
    bool SignInSucceeds = true;
    // Seconds from a sign-in request to its answer.
    float SignInLatency = 0.5f;
    // The local player.
    std::string PlayerId = "local-player";
    std::string PlayerName = "Player";
    // Seconds from a score, progress or load request to its answer.
    float ReportLatency = 0.2f;
    // Every score and achievement report fails (as without a connection).
    bool ReportsFail = false;
    // Whether starting the online services core fails, and how long the start takes.
    bool OnlineServicesFail = false;
    float OnlineServicesLatency = 0.3f;
    std::vector<LeaderboardInfo> Leaderboards;
    std::vector<AchievementInfo> Achievements;

    static constexpr std::string_view kResourcePath = "Settings/GameServicesStandIn";
    // Longest latency accepted, in seconds.
    static constexpr float kMaxSeconds = 600.0f;
    // Longest player name and identifier kept (longer ones are cut).
    static constexpr std::size_t kMaxNameBytes = 64;

    // The settings of the resource (defaults where it says nothing or cannot be read).
    static StandInSettings Load(const engine::Resources& resources);
    // Brings every value into its range; logs one line per value changed.
    void Clamp();

    // The configured title of a leaderboard or achievement, or the identifier itself.
    std::string LeaderboardTitle(const std::string& id) const;
    std::string AchievementTitle(const std::string& id) const;
    // The steps that unlock an incremental achievement; 0 when it is not one (or not listed).
    int AchievementSteps(const std::string& id) const;
};
ENGINE_JSON_RECORD(StandInSettings, SignInSucceeds, SignInLatency, PlayerId, PlayerName, ReportLatency, ReportsFail,
                   OnlineServicesFail, OnlineServicesLatency, Leaderboards, Achievements)

}  // namespace platform::gameservices
