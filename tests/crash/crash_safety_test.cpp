// SPDX-License-Identifier: MIT
// The game killed at random moments: a headless autoplay run is killed (SIGKILL, nothing of the
// game runs after it) again and again and restarted on the same data folder. After every kill
// the files it left must read with the game's own readers, the highest cleared level must never
// go down, and the item stocks must be values the game could really have had.
//
// The seed is printed; LUMIQ_CRASH_SEED=N reruns the same kill moments, LUMIQ_CRASH_KILLS=N
// changes how many kills there are (200 unless set).

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <random>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "GameData/Scripts/Managers/OptionManager.h"
#include "GameData/Scripts/Managers/SaveInfo.h"
#include "GameData/Scripts/Managers/SaveProcessManager.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/storage/Prefs.h"
#include "engine/storage/Storage.h"
#include "platform/gameservices/LocalRecords.h"
#include "support/TestWorld.h"

namespace {

using engine::testing::TempDir;
using engine::testing::TestWorld;
using engine::testing::TestWorldOptions;
using Clock = std::chrono::steady_clock;

int EnvInt(const char* name, int fallback) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') return fallback;
    return std::atoi(value);
}

// How one run of the game ended.
struct RunEnd {
    bool killed = false;  // by us, as planned
    int exitCode = -1;    // when it ended by itself
    int signal = 0;       // when something else ended it
    double seconds = 0.0;
};

// Starts the game on `dataDir` with its output in `logPath`, without a shell, and kills it after
// `killAfter` seconds unless it has ended by then.
RunEnd RunAndKill(const std::vector<std::string>& args, const std::string& logPath, double killAfter) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    const Clock::time_point start = Clock::now();
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int fd = ::open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd >= 0) {
            ::dup2(fd, STDOUT_FILENO);
            ::dup2(fd, STDERR_FILENO);
        }
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    RunEnd end;
    if (pid < 0) return end;
    int status = 0;
    for (;;) {
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid) break;
        const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        if (elapsed >= killAfter) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(
            std::clamp(static_cast<long>((killAfter - elapsed) * 1e6), 100L, 2000L)));
    }
    end.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (WIFEXITED(status)) {
        end.exitCode = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        end.signal = WTERMSIG(status);
        end.killed = end.signal == SIGKILL;
    }
    return end;
}

std::vector<std::string> ReadLines(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// What the log of one run says happened to the things checked here.
struct RunLog {
    int undoRecharges = 0;
    int shuffleRecharges = 0;
    int highestCleared = 0;
};

RunLog ReadRunLog(const std::string& path) {
    static const std::regex cleared(R"(^Level cleared: (\d+)$)");
    RunLog log;
    for (const std::string& line : ReadLines(path)) {
        std::smatch m;
        if (line.rfind("Nobr:: Reward Video Ad Earned: Undo", 0) == 0) ++log.undoRecharges;
        if (line.rfind("Nobr:: Reward Video Ad Earned: Shuffle", 0) == 0) ++log.shuffleRecharges;
        if (std::regex_match(line, m, cleared)) log.highestCleared = std::max(log.highestCleared, std::stoi(m[1]));
    }
    return log;
}

// What the data folder holds after a kill, read the way the game reads it on its next start.
struct Kept {
    int savedLevel = 0;
    int undo = 0;
    int shuffle = 0;
    std::optional<Lumiq::SaveInfo> snapshot;
    std::int64_t bestScore = 0;
    std::vector<std::string> problems;
};

Kept ReadDataFolder(const std::string& dataDir) {
    Kept kept;
    engine::LogCapture log;
    TestWorldOptions options;
    options.dataDir = dataDir;
    TestWorld tw(options);  // reads prefs.json as the game does at start
    for (const std::string& line : log.Lines())
        if (line.find("prefs.json") != std::string::npos) kept.problems.push_back("preferences: " + line);

    engine::Prefs& prefs = tw.world().prefs();
    // An integer key must hold an integer: any other value would read as the default.
    auto integer = [&](std::string_view key, int fallback) {
        if (!prefs.HasKey(key)) return fallback;
        const int value = prefs.GetInt(key, INT_MIN);
        if (value == INT_MIN) kept.problems.push_back(std::string(key) + " holds no integer");
        return value;
    };
    Lumiq::OptionManager defaults;
    kept.savedLevel = integer("SAVED_LEVEL", 0);
    kept.undo = integer(Lumiq::OptionManager::kUndoCountKey, defaults.DefaultUndoCount);
    kept.shuffle = integer(Lumiq::OptionManager::kShuffleCountKey, defaults.DefaultShuffleCount);

    engine::Storage& storage = tw.world().storage();
    if (storage.Exists(Lumiq::SaveProcessManager::kSaveFileName)) {
        auto* saves = engine::GameObject::Create("Saves")->AddComponent<Lumiq::SaveProcessManager>();
        kept.snapshot = saves->LoadFromJSon();
        if (!kept.snapshot) kept.problems.push_back("the snapshot does not read");
    }

    log.Clear();
    const platform::gameservices::LocalRecords records(storage);
    for (const std::string& line : log.Lines()) kept.problems.push_back("leaderboard: " + line);
    for (const std::string& board : records.LeaderboardIds())
        for (const auto& entry : records.Ranking(board)) kept.bestScore = std::max(kept.bestScore, entry.Score);
    return kept;
}

// A snapshot names the level in play (at most the one after the highest cleared) and the tiles
// of its tray, each one a tile it lists.
std::vector<std::string> SnapshotProblems(const Lumiq::SaveInfo& info, int savedLevel) {
    std::vector<std::string> problems;
    if (info.Level < 1 || info.Level > savedLevel + 1)
        problems.push_back("the snapshot is of level " + std::to_string(info.Level) + " with " +
                           std::to_string(savedLevel) + " cleared");
    std::set<int> standing;
    for (const Lumiq::QueueInfo& slot : info.QueueInfoList) {
        if (slot.OverlapTileID < 0) continue;
        if (!standing.insert(slot.OverlapTileID).second)
            problems.push_back("tile " + std::to_string(slot.OverlapTileID) + " stands in two slots");
        if (!info.GetTileInfo(slot.OverlapTileID))
            problems.push_back("tray tile " + std::to_string(slot.OverlapTileID) + " is not among the tiles");
    }
    return problems;
}

// Kill moments: many during start-up (files being read, the splash scene), most while levels are
// played, some after a few seconds.
double DrawKillMoment(std::mt19937& random) {
    const double kind = std::uniform_real_distribution<double>(0.0, 1.0)(random);
    if (kind < 0.35) return std::uniform_real_distribution<double>(0.005, 0.2)(random);
    if (kind < 0.85) return std::uniform_real_distribution<double>(0.2, 1.2)(random);
    return std::uniform_real_distribution<double>(1.2, 3.0)(random);
}

TEST(CrashSafety, KilledAtRandomMomentsTheGameKeepsReadableFilesAndItsProgress) {
    const int kills = EnvInt("LUMIQ_CRASH_KILLS", 200);
    const auto seed = static_cast<std::uint32_t>(EnvInt("LUMIQ_CRASH_SEED", static_cast<int>(std::random_device{}() & 0x7fffffff)));
    std::printf("crash safety: %d kills, seed %u (LUMIQ_CRASH_SEED=%u repeats them)\n", kills, seed, seed);
    std::fflush(stdout);
    RecordProperty("seed", static_cast<int>(seed));
    std::mt19937 random(seed);

    TempDir temp;
    const std::string dataDir = (temp.path() / "data").string();
    const std::string logPath = (temp.path() / "run.log").string();
    const std::vector<std::string> args = {LUMIQ_EXE, "--headless", "--autoplay", "1000", "--data-dir", dataDir,
                                           "--banner-url", engine::testing::kNoBannerList};
    const Lumiq::OptionManager defaults;

    Kept before;
    before.undo = defaults.DefaultUndoCount;
    before.shuffle = defaults.DefaultShuffleCount;
    int killed = 0;
    int endedByItself = 0;
    for (int run = 1; run <= kills; ++run) {
        const double moment = DrawKillMoment(random);
        const RunEnd end = RunAndKill(args, logPath, moment);
        const std::string where = "run " + std::to_string(run) + " (kill after " + std::to_string(moment) + " s, seed " +
                                  std::to_string(seed) + ")";
        if (end.killed) {
            ++killed;
        } else {
            ++endedByItself;
            // Without the kill, only the bot's own end is acceptable: every level played.
            ASSERT_EQ(end.exitCode, 0) << where << ": the game ended by itself with signal " << end.signal
                                       << "; its log is " << logPath;
        }

        const RunLog log = ReadRunLog(logPath);
        const Kept now = ReadDataFolder(dataDir);
        for (const std::string& problem : now.problems) ADD_FAILURE() << where << ": " << problem;
        if (now.snapshot)
            for (const std::string& problem : SnapshotProblems(*now.snapshot, now.savedLevel))
                ADD_FAILURE() << where << ": " << problem;

        EXPECT_GE(now.savedLevel, before.savedLevel) << where << ": the highest cleared level went down";
        EXPECT_LE(now.savedLevel, std::max(before.savedLevel, log.highestCleared))
            << where << ": a level counts as cleared that the log never cleared";
        EXPECT_GE(now.bestScore, before.bestScore) << where << ": the leaderboard's best went down";
        EXPECT_LE(now.bestScore, now.savedLevel) << where << ": the leaderboard is ahead of the cleared levels";

        // Stocks start at their defaults, lose one per use and gain a full recharge per video
        // watched to its end; uses leave no log line, recharges do.
        EXPECT_GE(now.undo, 0) << where;
        EXPECT_GE(now.shuffle, 0) << where;
        EXPECT_LE(now.undo, before.undo + log.undoRecharges * defaults.DefaultUndoCount)
            << where << ": the Undo stock grew without a recharge";
        EXPECT_LE(now.shuffle, before.shuffle + log.shuffleRecharges * defaults.DefaultShuffleCount)
            << where << ": the Shuffle stock grew without a recharge";
        if (HasFailure()) {
            const std::vector<std::string> lines = ReadLines(logPath);
            std::printf("%s: the end of the last run's log:\n", where.c_str());
            for (std::size_t i = lines.size() > 60 ? lines.size() - 60 : 0; i < lines.size(); ++i)
                std::printf("  | %s\n", lines[i].c_str());
            return;
        }
        before = now;
    }
    std::printf("crash safety: %d killed, %d ended by themselves; level %d cleared, stocks undo %d shuffle %d\n", killed,
                endedByItself, before.savedLevel, before.undo, before.shuffle);

    // After all of it the game still starts on the folder and plays.
    const RunEnd last = RunAndKill({LUMIQ_EXE, "--headless", "--autoplay", "1", "--quit-after", "120", "--data-dir",
                                    dataDir, "--banner-url", engine::testing::kNoBannerList},
                                   logPath, 60.0);
    EXPECT_EQ(last.exitCode, 0) << "the game no longer plays on the folder; log " << logPath;
    EXPECT_GE(ReadDataFolder(dataDir).savedLevel, before.savedLevel);
}

}  // namespace
