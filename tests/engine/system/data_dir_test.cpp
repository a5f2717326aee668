// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "engine/backends/sdl/SdlPaths.h"
#include "engine/backends/sdl/SdlSystem.h"
#include "engine/log/Log.h"
#include "support/TestWorld.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Sets HOME and XDG_DATA_HOME for one test and puts the old values back afterwards.
class DataDirTest : public ::testing::Test {
protected:
    // Saves both variables before HOME is overwritten. XDG_DATA_HOME keeps whatever the machine
    // has, so a test must set or unset it before it calls DefaultDataDir.
    void SetUp() override {
        // The value is copied into a string because a later setenv may invalidate the pointer
        // getenv returned. A variable that isn't set leaves the optional empty, which TearDown
        // tells apart from one set to "".
        for (auto& [name, value] : saved_)
            if (const char* v = std::getenv(name)) value = v;
        ::setenv("HOME", home.str().c_str(), 1);
    }
    void TearDown() override {
        for (auto& [name, value] : saved_) {
            if (value) {
                ::setenv(name, value->c_str(), 1);
            } else {
                ::unsetenv(name);
            }
        }
    }
    testing::TempDir home;

private:
    std::pair<const char*, std::optional<std::string>> saved_[2] = {{"HOME", {}}, {"XDG_DATA_HOME", {}}};
};

TEST_F(DataDirTest, EmptyOrRelativeXdgDataHomeFallsBackToHome) {
    const fs::path expected = home.path() / ".local/share/Maker/Game";
    // Both values must lead to the same folder under HOME. The first pass shows that the folder
    // gets created, the second that an existing one is accepted.
    for (const char* value : {"", "relative/folder"}) {
        SCOPED_TRACE(value);
        ::setenv("XDG_DATA_HOME", value, 1);
        const std::string dir = DefaultDataDir("Maker", "Game");
        EXPECT_EQ(fs::path(dir), expected);
        EXPECT_TRUE(fs::is_directory(expected));
    }
    // An empty value joined as a plain prefix would give "/Maker/Game", and a relative one would
    // create a folder in the working directory.
    EXPECT_FALSE(fs::exists("/Maker"));
    EXPECT_FALSE(fs::exists("relative"));
}

TEST_F(DataDirTest, UsableXdgDataHomeIsUsed) {
    ::setenv("XDG_DATA_HOME", (home.str() + "/xdg").c_str(), 1);
    EXPECT_EQ(fs::path(DefaultDataDir("Maker", "Game")), home.path() / "xdg/Maker/Game");
}

TEST_F(DataDirTest, NoUsableFolderOrBadNamesGiveEmpty) {
    ::unsetenv("XDG_DATA_HOME");
    ::setenv("HOME", "", 1);
    // Captures from before the first call, so the count at the end covers all three refusals, one
    // line each.
    LogCapture log;
    EXPECT_EQ(DefaultDataDir("Maker", "Game"), "");
    ::setenv("HOME", home.str().c_str(), 1);
    // HOME is usable again, so from here on an empty result can only come from the names: a parent
    // reference, then a path separator.
    EXPECT_EQ(DefaultDataDir("..", "Game"), "");
    EXPECT_EQ(DefaultDataDir("Maker", "a/b"), "");
    EXPECT_EQ(log.Lines().size(), 3u);
}

TEST(SdlSystem, DesktopIsNotMobile) {
    SdlSystem system;
    EXPECT_EQ(system.PlatformName(), "Linux");
    EXPECT_FALSE(system.IsMobilePlatform());
    EXPECT_FALSE(system.OperatingSystem().empty());
}

}  // namespace
}  // namespace engine
