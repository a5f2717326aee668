// SPDX-License-Identifier: MIT
// The player's options and item stocks in the preference store: first-run values, how stored
// values read back, that every write is on disk when the setter returns, and that a restarted
// game reads everything back.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "GameData/Scripts/Managers/OptionManager.h"
#include "engine/core/GameObject.h"
#include "engine/json/Json.h"
#include "engine/storage/PlayerPrefs.h"
#include "support/TestWorld.h"

namespace {

using Lumiq::OptionManager;

OptionManager* MakeOptions() { return engine::GameObject::Create("Managers")->AddComponent<OptionManager>(); }

// The preference file as it is on disk right now.
engine::Json PrefsOnDisk(const std::string& dataDir) {
    std::ifstream in(dataDir + "/prefs.json");
    std::stringstream text;
    text << in.rdbuf();
    return engine::ParseJson(text.str(), "prefs.json").value_or(engine::Json::object());
}

TEST(OptionsTest, FirstRunUsesTheDefaultsAndWritesNothing) {
    engine::testing::TestWorld tw;
    OptionManager* options = MakeOptions();
    EXPECT_EQ(OptionManager::Instance(), options);
    EXPECT_TRUE(options->IsMusicOn());
    EXPECT_TRUE(options->IsSoundOn());
    EXPECT_TRUE(options->IsHapticOn());
    EXPECT_FALSE(options->IsDarkModeOn());
    EXPECT_EQ(options->UndoCount(), 5);
    EXPECT_EQ(options->ShuffleCount(), 10);
    options->DefaultUndoCount = 3;  // the scene may set other stocks for a first run
    options->DefaultShuffleCount = 7;
    EXPECT_EQ(options->UndoCount(), 3);
    EXPECT_EQ(options->ShuffleCount(), 7);
    for (const char* key : {"OPTION_MUSIC", "OPTION_SOUND", "OPTION_HAPTIC", "OPTION_DARK", "OPTION_MUSIC_VOLUME",
                            "OPTION_SOUND_VOLUME"})
        EXPECT_FALSE(engine::PlayerPrefs::HasKey(key)) << key;
}

TEST(OptionsTest, OnlyAStoredOneReadsAsOn) {
    engine::testing::TestWorld tw;
    OptionManager* options = MakeOptions();
    struct Case {
        int stored;
        bool on;
    };
    for (const Case c : {Case{1, true}, Case{0, false}, Case{2, false}, Case{-1, false}}) {
        engine::PlayerPrefs::SetInt("OPTION_SOUND", c.stored);
        engine::PlayerPrefs::SetInt("OPTION_DARK", c.stored);
        EXPECT_EQ(options->IsSoundOn(), c.on) << c.stored;
        EXPECT_EQ(options->IsDarkModeOn(), c.on) << c.stored;
    }
    engine::PlayerPrefs::SetString("OPTION_MUSIC", "1");  // not an integer: the default
    EXPECT_TRUE(options->IsMusicOn());
}

TEST(OptionsTest, EveryWriteIsOnDiskAndReadBackAfterARestart) {
    engine::testing::TempDir data;
    engine::testing::TestWorldOptions same;
    same.dataDir = data.str();
    {
        engine::testing::TestWorld tw(same);
        OptionManager* options = MakeOptions();
        options->SetIsSoundOn(false);
        options->SetIsDarkModeOn(true);
        options->SetIsHapticOn(false);
        options->SetIsMusicOn(false);
        options->SetUndoCount(0);
        options->SetShuffleCount(-2);  // no bounds here: the callers decide
        // Killing the game now would keep everything: it is in the file already.
        const engine::Json disk = PrefsOnDisk(tw.dataDir());
        EXPECT_EQ(disk.value("OPTION_SOUND", -9), 0);
        EXPECT_EQ(disk.value("OPTION_DARK", -9), 1);
        EXPECT_EQ(disk.value("OPTION_HAPTIC", -9), 0);
        EXPECT_EQ(disk.value("OPTION_MUSIC", -9), 0);
        EXPECT_EQ(disk.value("OPTION_MUSIC_VOLUME", -9), 0) << "the Undo stock's key";
        EXPECT_EQ(disk.value("OPTION_SOUND_VOLUME", -9), -2) << "the Shuffle stock's key";
        EXPECT_EQ(options->UndoCount(), 0) << "a stored 0 is not the default";
    }
    engine::testing::TestWorld restarted(same);
    OptionManager* options = MakeOptions();
    EXPECT_FALSE(options->IsSoundOn());
    EXPECT_TRUE(options->IsDarkModeOn());
    EXPECT_FALSE(options->IsHapticOn());
    EXPECT_FALSE(options->IsMusicOn());
    EXPECT_EQ(options->UndoCount(), 0);
    EXPECT_EQ(options->ShuffleCount(), -2);
}

}  // namespace
