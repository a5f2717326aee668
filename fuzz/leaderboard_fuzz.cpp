// SPDX-License-Identifier: MIT
// The game services stand-in's files in the data folder: the leaderboard file
// ("gameservices-leaderboards.json") and, given the same bytes, the achievement file next to it.
// The records are read, used as the game uses them (a new best, the ranking the leaderboard
// screen shows, progress reports and steps), written and read again: nothing that was taken
// changes on the way, and a file that is not taken is kept aside whole.

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "engine/storage/Storage.h"
#include "fuzz/FuzzWorld.h"
#include "platform/gameservices/LocalRecords.h"

namespace {

using platform::gameservices::LocalRecords;
using platform::gameservices::ProgressEntry;
using platform::gameservices::ScoreEntry;

std::string ReadFile(const fuzz::FuzzWorld& fw, std::string_view name) {
    std::ifstream in(fw.dataDir() / std::string(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool SameScores(const std::vector<ScoreEntry>& a, const std::vector<ScoreEntry>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].LeaderboardId != b[i].LeaderboardId || a[i].PlayerId != b[i].PlayerId ||
            a[i].PlayerName != b[i].PlayerName || a[i].Score != b[i].Score)
            return false;
    return true;
}

bool SameProgress(const std::vector<ProgressEntry>& a, const std::vector<ProgressEntry>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].AchievementId != b[i].AchievementId || a[i].Percent != b[i].Percent || a[i].Steps != b[i].Steps)
            return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::FuzzWorld& fw = fuzz::FuzzWorld::Get();
    engine::Storage& storage = fw.world().storage();
    const std::string_view text = fuzz::AsText(data, size);
    fw.RemoveData("gameservices-");
    fw.WriteData(LocalRecords::kLeaderboardFile, text);
    fw.WriteData(LocalRecords::kAchievementFile, text);

    engine::LogCapture log;
    LocalRecords records(storage);
    for (std::string_view file : {LocalRecords::kLeaderboardFile, LocalRecords::kAchievementFile}) {
        if (storage.Exists(file)) continue;
        const std::string aside = std::string(file) + ".broken";
        fuzz::Check(log.Contains("was kept aside as " + aside), "a refused file left no log line", &log);
        fuzz::Check(ReadFile(fw, aside) == text, "the file kept aside is not the file that was refused", &log);
    }

    // Used as the game and the leaderboard screen use them.
    const std::vector<std::string> boards = records.LeaderboardIds();
    for (const std::string& board : boards) {
        const std::vector<ScoreEntry> ranking = records.Ranking(board);
        fuzz::Check(!ranking.empty(), "a leaderboard without scores is listed", &log);
        for (std::size_t i = 1; i < ranking.size(); ++i)
            fuzz::Check(ranking[i - 1].Score >= ranking[i].Score, "the ranking is not best first", &log);
        const ScoreEntry& best = ranking.front();
        if (best.Score < std::numeric_limits<std::int64_t>::max())
            records.SubmitScore(board, best.PlayerId, best.PlayerName, best.Score + 1);
        records.SubmitScore(board, best.PlayerId, best.PlayerName, best.Score > 0 ? best.Score - 1 : 0);
    }
    std::vector<std::string> players;
    for (const std::string& board : boards)
        for (const ScoreEntry& s : records.Ranking(board)) players.push_back(s.PlayerId);
    players.push_back("local-player");
    for (const std::string& player : players) {
        for (const ProgressEntry& p : records.Progress(player)) {
            fuzz::Check(p.Percent >= 0.0 && p.Percent <= 100.0 && p.Steps >= 0, "progress out of its range", &log);
            records.Increment(p.AchievementId, player, 1, 10);
            records.Increment(p.AchievementId, player, 3, 0);
            records.ReportProgress(p.AchievementId, player, 50.0);
        }
    }

    // Written by the calls above (or as read), then read again: the same records.
    LocalRecords again(storage);
    for (const std::string& board : records.LeaderboardIds())
        fuzz::Check(SameScores(records.Ranking(board), again.Ranking(board)), "scores changed on their way through the file", &log);
    for (const std::string& player : players)
        fuzz::Check(SameProgress(records.Progress(player), again.Progress(player)),
                    "achievement progress changed on its way through the file", &log);
    return 0;
}
