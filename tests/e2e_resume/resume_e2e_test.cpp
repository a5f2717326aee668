// SPDX-License-Identifier: MIT
// The built game run twice on one data folder, as a player runs it: the first run is closed in the
// middle of a level, the second goes on from the snapshot the first left behind, and the bot
// finishes the level from there.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include <sys/wait.h>

#include "GameData/Scripts/Managers/SaveInfo.h"
#include "engine/json/JsonRecord.h"
#include "support/TestWorld.h"

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Finished {
    int exitCode = -1;
    std::string output;
};

// Runs the headless game on `data` with `arguments`; its output goes to a file beside the data
// folder. The banner list comes from a closed loopback port, and a run that hangs is stopped.
Finished RunGame(const fs::path& data, const std::string& arguments) {
    const fs::path output = data.parent_path() / (data.filename().string() + ".log");
    const std::string command = "timeout 120 '" + std::string(LUMIQ_EXE) + "' --headless --banner-url " +
                                engine::testing::kNoBannerList + " --data-dir '" + data.string() + "' " + arguments +
                                " > '" + output.string() + "' 2>&1";
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(output)};
}

struct Snapshot {
    Lumiq::SaveInfo info;
    std::size_t inTray = 0;
    std::size_t onBoard() const { return info.TileInfoList.size() - inTray; }
};

std::optional<Snapshot> ReadSnapshot(const fs::path& data) {
    const fs::path file = data / "saveinfo.json";
    if (!fs::exists(file)) return std::nullopt;
    const auto info = engine::FromJson<Lumiq::SaveInfo>(ReadFile(file));
    if (!info) return std::nullopt;
    Snapshot snapshot{*info};
    for (const Lumiq::QueueInfo& slot : info->QueueInfoList)
        if (slot.OverlapTileID >= 0) ++snapshot.inTray;
    return snapshot;
}

constexpr int kLevel = 10;            // four layers, 66 tiles: the bot needs about 13 s of game time
constexpr std::size_t kLevelTiles = 66;

TEST(ResumeE2E, ALevelLeftInTheMiddleGoesOnInTheNextRunAndCanBeFinished) {
    engine::testing::TempDir dir;
    // Stop the first run while level 10 is in play. Where the level stands at a given second
    // depends on the bot's pace, so a few stopping times are tried, each on a fresh folder.
    fs::path data;
    std::optional<Snapshot> left;
    for (const char* seconds : {"16", "14", "18", "12", "21"}) {
        data = dir.path() / ("quit-after-" + std::string(seconds));
        fs::create_directories(data);
        std::ofstream(data / "prefs.json") << "{\"SAVED_LEVEL\": " << kLevel - 1 << "}";
        const Finished first = RunGame(data, "--autoplay 1 --seed 7 --quit-after " + std::string(seconds));
        ASSERT_EQ(first.exitCode, 0) << first.output;
        left = ReadSnapshot(data);
        if (left && left->info.Level == kLevel && left->info.TileInfoList.size() < kLevelTiles) break;
        left.reset();
    }
    ASSERT_TRUE(left) << "no stopping time left level " << kLevel << " in the middle";

    const Finished second = RunGame(data, "--autoplay 1 --seed 7 --quit-after 60");
    ASSERT_EQ(second.exitCode, 0) << second.output;
    const std::string resumed = "Resumed level " + std::to_string(kLevel) + ": " + std::to_string(left->onBoard()) +
                                " tiles on the board, " + std::to_string(left->inTray) + " in the tray";
    EXPECT_NE(second.output.find(resumed + "\n"), std::string::npos) << resumed << "\n" << second.output;
    // Finished on its first attempt, from the resumed board: no retry dealt it afresh.
    EXPECT_NE(second.output.find("Autoplay: level 10 cleared (attempt 1)"), std::string::npos) << second.output;
    EXPECT_EQ(second.output.find("Not resuming"), std::string::npos) << second.output;
    EXPECT_FALSE(fs::exists(data / "saveinfo.json"));
    EXPECT_NE(ReadFile(data / "prefs.json").find("\"SAVED_LEVEL\": 10"), std::string::npos);
}

}  // namespace
