// SPDX-License-Identifier: MIT
// Runs the built lumiq executable as a player or a script would, and checks what it leaves.

#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>


#include "support/RunCommand.h"
#include "support/TestWorld.h"

namespace {

using RunResult = engine::testing::CommandResult;

// Runs lumiq with the given arguments (already shell-quoted where needed) and the offscreen video
// and dummy audio drivers, collecting standard output and error. The banner list is fetched from a
// closed loopback port: the tests talk to no one outside this machine.
RunResult RunLumiq(const std::string& arguments) {
    return engine::testing::RunCommand("SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '" + std::string(LUMIQ_EXE) +
                                       "' --banner-url " + engine::testing::kNoBannerList + " " + arguments + " 2>&1");
}

TEST(LumiqE2E, WindowRunWritesANonBlankScreenshot) {
    engine::testing::TempDir dir;
    const std::string shot = (dir.path() / "frame.png").string();
    const RunResult run = RunLumiq("--data-dir '" + dir.str() + "/data' --quit-after 1.5 --screenshot '" + shot + "'");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    ASSERT_TRUE(std::filesystem::exists(shot)) << run.output;

    SDL_Surface* loaded = IMG_Load(shot.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    SDL_Surface* image = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->w, 540);
    EXPECT_EQ(image->h, 960);
    // Not blank: the frame holds many different colours (background, tiles, pictures, text).
    std::set<std::uint32_t> colours;
    const auto* pixels = static_cast<const std::uint8_t*>(image->pixels);
    for (int y = 0; y < image->h; y += 4)
        for (int x = 0; x < image->w; x += 4) {
            std::uint32_t value;
            std::memcpy(&value, pixels + y * image->pitch + x * 4, 4);
            colours.insert(value);
        }
    SDL_FreeSurface(image);
    EXPECT_GT(colours.size(), 50u);
}

TEST(LumiqE2E, HeadlessRunQuitsOnItsVirtualClock) {
    engine::testing::TempDir dir;
    const RunResult run = RunLumiq("--headless --data-dir '" + dir.str() + "' --quit-after 30");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("started on the headless backend"), std::string::npos) << run.output;
}

TEST(LumiqE2E, AutoplayPlaysThreeLevelsAndKeepsTheProgress) {
    engine::testing::TempDir dir;
    const RunResult run = RunLumiq("--headless --autoplay 3 --seed 7 --data-dir '" + dir.str() + "'");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // The whole road: splash, menu, three levels played to their end.
    for (const char* line : {"Initialize TransitionManager...", "Initialize Theme Manager...", "Level cleared: 1",
                             "Level cleared: 2", "Level cleared: 3", "Autoplay: done, 3 levels cleared"})
        EXPECT_NE(run.output.find(line), std::string::npos) << line << "\n" << run.output;
    // What stays on disk: the progress and the stocks in the preferences, and no snapshot,
    // since every level ended.
    std::ifstream prefs(dir.path() / "prefs.json");
    ASSERT_TRUE(prefs) << "prefs.json was not written";
    const std::string text((std::istreambuf_iterator<char>(prefs)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("\"SAVED_LEVEL\": 3"), std::string::npos) << text;
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "saveinfo.json"));

    // A second run picks up where the first left off: the main menu selects level 4.
    const RunResult again = RunLumiq("--headless --autoplay 1 --data-dir '" + dir.str() + "'");
    ASSERT_EQ(again.exitCode, 0) << again.output;
    EXPECT_NE(again.output.find("Level cleared: 4"), std::string::npos) << again.output;
}

TEST(LumiqE2E, HelpListsEveryOptionAndEveryOneWorks) {
    const RunResult run = RunLumiq("--help");
    EXPECT_EQ(run.exitCode, 0);
    for (const char* option : {"--data-dir", "--resources", "--lang", "--seed", "--headless", "--autoplay",
                               "--quit-after", "--screenshot", "--banner-url"})
        EXPECT_NE(run.output.find(option), std::string::npos) << option;
    EXPECT_EQ(run.output.find("not available yet"), std::string::npos) << run.output;
}

TEST(LumiqE2E, BadCommandLinesAreRefused) {
    for (const char* args : {"--bogus", "--quit-after", "--quit-after soon", "--seed -3", "--autoplay 0"}) {
        const RunResult run = RunLumiq(args);
        EXPECT_EQ(run.exitCode, 2) << args << "\n" << run.output;
        EXPECT_NE(run.output.find("lumiq: "), std::string::npos) << args;
    }
}

}  // namespace
