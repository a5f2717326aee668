// SPDX-License-Identifier: MIT
#pragma once

// What the game service keeps for its players, kept here in the data folder: the best score of
// each player on each leaderboard ("gameservices-leaderboards.json") and each player's progress
// on each achievement ("gameservices-achievements.json"), both as {"items": [...]}.
//
// Every change is written at once and atomically (engine::Storage), so a reader sees the old file
// or the new one. A change that cannot be written is undone and reported as false. A file that
// does not read is kept aside as "<name>.broken" with a log line, and its records start empty.

#include <cstdint>
#include <optional>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json/JsonRecord.h"

namespace engine {
class Storage;
}

namespace platform::gameservices {

struct ScoreEntry {
    std::string LeaderboardId;
    std::string PlayerId;
    std::string PlayerName;
    std::int64_t Score = 0;
};
ENGINE_JSON_RECORD(ScoreEntry, LeaderboardId, PlayerId, PlayerName, Score)

struct ProgressEntry {
    std::string AchievementId;
    std::string PlayerId;
    double Percent = 0.0;     // 0 to 100; 100 is unlocked
    std::int64_t Steps = 0;   // steps of an incremental achievement
};
ENGINE_JSON_RECORD(ProgressEntry, AchievementId, PlayerId, Percent, Steps)

class LocalRecords {
public:
    static constexpr std::string_view kLeaderboardFile = "gameservices-leaderboards.json";
    static constexpr std::string_view kAchievementFile = "gameservices-achievements.json";
    // A file of kMaxRecords records is far under this; a larger one is not the game's.
    static constexpr std::size_t kMaxFileBytes = 512u << 10;
    // Records kept per file; past this the oldest other players' records make room.
    static constexpr std::size_t kMaxRecords = 1000;
    // Steps kept per achievement at most (a double holds every count up to here exactly); a file
    // holding more is read as this many.
    static constexpr std::int64_t kMaxSteps = std::int64_t{1} << 53;

    // Reads both files from `storage`, which must outlive the records.
    explicit LocalRecords(engine::Storage& storage);

    // Keeps `score` as the player's best on the leaderboard when it beats the best so far (a
    // lower score is accepted and changes nothing, as on the real service). False when the new
    // best could not be written.
    bool SubmitScore(const std::string& leaderboardId, const std::string& playerId, const std::string& playerName,
                     std::int64_t score);
    std::optional<ScoreEntry> Best(const std::string& leaderboardId, const std::string& playerId) const;
    // The leaderboard's entries, best first (equal scores in the order they were first reached).
    std::vector<ScoreEntry> Ranking(const std::string& leaderboardId) const;
    // Every leaderboard with at least one score, in the order they first received one.
    std::vector<std::string> LeaderboardIds() const;

    // Progress only grows: a lower percentage than the one kept changes nothing. The percentage
    // is brought into 0..100. False when a change could not be written.
    bool ReportProgress(const std::string& achievementId, const std::string& playerId, double percent);
    // Adds steps; with totalSteps > 0 the percentage follows (steps / totalSteps, at most 100).
    bool Increment(const std::string& achievementId, const std::string& playerId, int steps, int totalSteps);
    std::vector<ProgressEntry> Progress(const std::string& playerId) const;

private:
    bool WriteScores();
    bool WriteProgress();

    engine::Storage& storage_;
    std::vector<ScoreEntry> scores_;
    std::vector<ProgressEntry> progress_;
};

}  // namespace platform::gameservices
