// SPDX-License-Identifier: MIT
// lumiq_soak: plays the whole game in-process on the headless backend, level after level, as a
// careless player (SoakPlayer), and checks the tray's and the board's rules after every move.
//
//   lumiq_soak [--levels N] [--seed S] [--data-dir DIR] [--banner-url URL]
//
// It prints progress every ten levels, every broken rule with its detail (when its level ends),
// and at the end the levels played, cleared and lost, crashes, breaks, the resident memory after
// the first 50 levels (half the run when it is shorter) and at the end, and their ratio. It exits
// 1 on any break, or when the resident memory grew by more than 10 % between the two readings.
//
// The data folder is a fresh temporary one (removed at the end) unless --data-dir names one; the
// cross-promotion list is asked of a closed port on the loopback address, so nothing leaves the
// machine.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <exception>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <malloc.h>
#include <unistd.h>

#include "GameData/Scenes/GameScenes.h"
#include "GameData/Scripts/Controllers/BannerController.h"
#include "GameData/Scripts/Managers/LevelManager.h"
#include "Nobrin/ListArray/ArrayControl.h"
#include "engine/backends/headless/HeadlessAudio.h"
#include "engine/backends/headless/HeadlessBackend.h"
#include "engine/backends/headless/HeadlessSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "tools/soak/SoakPlayer.h"

namespace {

namespace fs = std::filesystem;

constexpr double kMaxGrowth = 0.10;

// Under AddressSanitizer freed memory is held back on purpose (its quarantine), so the resident
// memory says nothing about the game's own; it is shown but not judged.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kJudgeMemory = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kJudgeMemory = false;
#else
constexpr bool kJudgeMemory = true;
#endif
#else
constexpr bool kJudgeMemory = true;
#endif

struct Options {
    int levels = 1000;
    std::uint32_t seed = 1;
    std::string dataDir;
    std::string bannerUrl = "http://127.0.0.1:9/banner.json";
};

std::optional<Options> Parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        try {
            if (arg == "--levels" && hasValue) {
                o.levels = std::stoi(argv[++i]);
            } else if (arg == "--seed" && hasValue) {
                o.seed = static_cast<std::uint32_t>(std::stoul(argv[++i]));
            } else if (arg == "--data-dir" && hasValue) {
                o.dataDir = argv[++i];
            } else if (arg == "--banner-url" && hasValue) {
                o.bannerUrl = argv[++i];
            } else {
                return std::nullopt;
            }
        } catch (const std::exception&) {
            return std::nullopt;
        }
    }
    if (o.levels < 1) return std::nullopt;
    return o;
}

// The resident set size of this process in kB, from /proc/self/status (0 when unreadable). Freed
// heap pages go back to the system first, so that what is read is memory still in use, not what
// the allocator happens to keep after the player's move searches.
long ResidentKb() {
    ::malloc_trim(0);
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) {
            std::istringstream fields(line.substr(6));
            long kb = 0;
            fields >> kb;
            return kb;
        }
    }
    return 0;
}

std::string MakeTempDir() {
    std::string pattern = (fs::temp_directory_path() / "lumiq-soak-XXXXXX").string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (::mkdtemp(buffer.data()) == nullptr) return {};
    return buffer.data();
}

}  // namespace

int main(int argc, char** argv) {
    const std::optional<Options> parsed = Parse(argc, argv);
    if (!parsed) {
        std::fprintf(stderr, "usage: lumiq_soak [--levels N] [--seed S] [--data-dir DIR] [--banner-url URL]\n");
        return 2;
    }
    const Options& options = *parsed;
    const bool ownDataDir = options.dataDir.empty();
    const std::string dataDir = ownDataDir ? MakeTempDir() : options.dataDir;
    if (dataDir.empty()) {
        std::fprintf(stderr, "lumiq_soak: no temporary data folder could be made\n");
        return 1;
    }
    // The game's own lines would drown the report; they stay in memory, and the last ones are
    // printed with a break.
    engine::LogCapture gameLog(true);
    constexpr std::size_t kRecentLines = 40;
    std::deque<std::string> recentLines;

    const int baselineAt = options.levels >= 100 ? 50 : std::max(1, options.levels / 2);
    long baselineKb = 0;
    long endKb = 0;
    const auto wallStart = std::chrono::steady_clock::now();
    std::size_t breaksShown = 0;
    int crashes = 0;
    soak::SoakTally tally;

    std::printf("lumiq_soak: %d levels, seed %u, data in %s\n", options.levels, options.seed, dataDir.c_str());
    std::fflush(stdout);
    try {
        engine::HeadlessBackend backend;
        engine::WorldConfig config;
        config.assetRoot = LUMIQ_SOURCE_ASSETS;
        config.resourceRoot = config.assetRoot + "/Resources";
        config.dataDir = dataDir;
        engine::World world(backend, config);
        Nobrin::ListArray::ArrayControl::Seed(static_cast<int>(options.seed));
        Lumiq::BannerController::SetListAddressOverride(options.bannerUrl);
        Lumiq::Scenes::RegisterGameScenes(world);
        world.LoadScene(Lumiq::Scenes::kSplashScene);

        // The capture keeps the lines of the current level only, so that it does not grow.
        auto keepRecentLines = [&] {
            for (const std::string& line : gameLog.Lines()) {
                recentLines.push_back(line);
                if (recentLines.size() > kRecentLines) recentLines.pop_front();
            }
            gameLog.Clear();
        };
        auto report = [&](const soak::SoakTally& t) {
            keepRecentLines();
            // The headless backend keeps every sound and opened address for tests to read; a
            // real device plays them and keeps nothing, so they do not count as the game's memory.
            backend.headlessAudio().ClearRecorded();
            backend.headlessSystem().ClearOpenedURLs();
            for (; breaksShown < t.breaks.size(); ++breaksShown) std::printf("BREAK %s\n", t.breaks[breaksShown].c_str());
            if (t.played() == baselineAt) baselineKb = ResidentKb();
            if (t.played() % 10 == 0 || t.played() == options.levels) {
                const auto wall = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - wallStart);
                const Lumiq::LevelManager* levels = Lumiq::LevelManager::Instance();
                std::printf("levels %d (cleared %d, lost %d, left %d), highest cleared %d, moves %d, checks %d, "
                            "breaks %zu, VmRSS %ld kB, game %.0f s, wall %lld s\n",
                            t.played(), t.cleared, t.lost, t.left, levels ? levels->SavedLevel() : -1, t.moves, t.checks,
                            t.breaks.size(), ResidentKb(), world.time(), static_cast<long long>(wall.count()));
            }
            std::fflush(stdout);
        };
        engine::GameObject* driver = engine::GameObject::Create("SoakPlayer");
        driver->DontDestroyOnLoad();
        engine::Ref<soak::SoakPlayer> player = driver->AddComponent<soak::SoakPlayer>(options.levels, options.seed, report);

        while (world.Step() && player && !player->finished()) {
        }
        endKb = ResidentKb();  // with the game still standing, as at the baseline
        if (player) {
            tally = player->tally();
            for (; breaksShown < tally.breaks.size(); ++breaksShown)
                std::printf("BREAK %s\n", tally.breaks[breaksShown].c_str());
        } else {
            tally.breaks.push_back("the player object was destroyed");
        }
        if (!tally.breaks.empty()) {
            keepRecentLines();
            std::printf("the game's last log lines:\n");
            for (const std::string& line : recentLines) std::printf("  | %s\n", line.c_str());
        }
    } catch (const std::exception& e) {
        ++crashes;
        std::printf("CRASH: %s\n", e.what());
    }
    if (ownDataDir) {
        std::error_code ec;
        fs::remove_all(dataDir, ec);
    }

    const double ratio = baselineKb > 0 ? static_cast<double>(endKb) / static_cast<double>(baselineKb) : 0.0;
    const auto wall = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - wallStart);
    std::printf("\nlevels played %d: cleared %d, lost %d (left unfinished %d)\n", tally.played(), tally.cleared,
                tally.lost, tally.left);
    std::printf("moves %d (%d planned, %d in quick runs), checks %d, undo %d, shuffle %d, offers accepted %d / declined %d, "
                "videos watched %d / closed early %d\n",
                tally.moves, tally.plannedMoves, tally.fastMoves, tally.checks, tally.undos, tally.shuffles, tally.offersAccepted,
                tally.offersDeclined, tally.videosWatched, tally.videosClosedEarly);
    std::printf("theme switches %d, other options %d, previous level %d, next level %d, restarts %d, exits to the menu %d\n",
                tally.themeSwitches, tally.optionSwitches, tally.previousLevel, tally.nextLevel, tally.restarts,
                tally.menuExits);
    if (tally.pastTheLastLevel > 0)
        std::printf("the level after the last one was asked for %d times (next-level button on the last level)\n",
                    tally.pastTheLastLevel);
    std::printf("crashes %d\nbreaks %zu\n", crashes, tally.breaks.size());
    std::printf("VmRSS after %d levels %ld kB, at the end %ld kB, ratio %.3f\n", baselineAt, baselineKb, endKb, ratio);
    std::printf("wall time %lld s\n", static_cast<long long>(wall.count()));

    bool failed = crashes > 0 || !tally.breaks.empty() || tally.played() < options.levels;
    if (!kJudgeMemory) {
        std::printf("resident memory not judged: built with AddressSanitizer\n");
    } else if (baselineKb > 0 && ratio > 1.0 + kMaxGrowth) {
        std::printf("FAIL: resident memory grew by %.1f %% (more than %.0f %%)\n", (ratio - 1.0) * 100.0, kMaxGrowth * 100.0);
        failed = true;
    }
    if (tally.played() < options.levels) std::printf("FAIL: only %d of %d levels were played\n", tally.played(), options.levels);
    std::printf("%s\n", failed ? "SOAK FAILED" : "SOAK PASSED");
    return failed ? 1 : 0;
}
