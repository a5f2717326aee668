// SPDX-License-Identifier: MIT
// SaveData over the preference store: defaults, the 1/0 encoding of booleans, and a flush to the
// data folder on every set.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "Nobrin/Save/SaveData.h"
#include "engine/json/Json.h"
#include "engine/storage/PlayerPrefs.h"
#include "support/TestWorld.h"

namespace {

using Nobrin::Save::SaveData;

class SaveDataTest : public ::testing::Test {
protected:
    // The value the preferences file on disk holds for the key (null when absent).
    engine::Json OnDisk(const std::string& key) const {
        std::ifstream in(tw.dataDir() + "/prefs.json");
        std::stringstream text;
        text << in.rdbuf();
        const auto document = engine::ParseJson(text.str(), "prefs");
        if (!document || !document->is_object() || !document->contains(key)) return nullptr;
        return document->at(key);
    }

    engine::testing::TestWorld tw;
};

TEST_F(SaveDataTest, AbsentKeysGiveTheDefaultAndNothingIsWritten) {
    EXPECT_EQ(SaveData::GetInt("OPTION_MUSIC_VOLUME", 5), 5);
    EXPECT_TRUE(SaveData::GetBool("OPTION_MUSIC", true));
    EXPECT_FALSE(SaveData::GetBool("OPTION_DARK", false));
    EXPECT_FLOAT_EQ(SaveData::GetFloat("F", 0.5f), 0.5f);
    EXPECT_EQ(SaveData::GetString("S", "none"), "none");
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("OPTION_MUSIC"));
}

TEST_F(SaveDataTest, EverySetIsOnDiskWhenItReturns) {
    EXPECT_EQ(SaveData::SetInt("OPTION_MUSIC_VOLUME", 0), 0);
    EXPECT_EQ(OnDisk("OPTION_MUSIC_VOLUME"), 0);
    EXPECT_EQ(SaveData::GetInt("OPTION_MUSIC_VOLUME", 5), 0) << "a stored 0 is not the default";

    EXPECT_FALSE(SaveData::SetBool("OPTION_SOUND", false));
    EXPECT_EQ(OnDisk("OPTION_SOUND"), 0);
    EXPECT_TRUE(SaveData::SetBool("OPTION_SOUND", true));
    EXPECT_EQ(OnDisk("OPTION_SOUND"), 1);

    EXPECT_FLOAT_EQ(SaveData::SetFloat("F", 0.25f), 0.25f);
    EXPECT_EQ(SaveData::SetString("S", "hello"), "hello");
    EXPECT_EQ(OnDisk("F"), 0.25);
    EXPECT_EQ(OnDisk("S"), "hello");

    // What was flushed is what a new run reads.
    engine::testing::TestWorldOptions again;
    again.dataDir = tw.dataDir();
    engine::testing::TestWorld restarted(again);
    EXPECT_EQ(SaveData::GetInt("OPTION_MUSIC_VOLUME", 5), 0);
    EXPECT_TRUE(SaveData::GetBool("OPTION_SOUND", false));
    EXPECT_EQ(SaveData::GetString("S", ""), "hello");
}

TEST_F(SaveDataTest, OnlyAStoredOneReadsAsTrue) {
    for (int stored : {0, 2, -1, 100}) {
        engine::PlayerPrefs::SetInt("OPTION_SOUND", stored);
        EXPECT_FALSE(SaveData::GetBool("OPTION_SOUND", true)) << stored;
    }
    engine::PlayerPrefs::SetInt("OPTION_SOUND", 1);
    EXPECT_TRUE(SaveData::GetBool("OPTION_SOUND", false));
    // A number stored as text reads as that number; other text reads as the default.
    engine::PlayerPrefs::SetString("OPTION_HAPTIC", "1");
    EXPECT_TRUE(SaveData::GetBool("OPTION_HAPTIC", false));
    engine::PlayerPrefs::SetString("OPTION_HAPTIC", "on");
    EXPECT_TRUE(SaveData::GetBool("OPTION_HAPTIC", true));
    EXPECT_FALSE(SaveData::GetBool("OPTION_HAPTIC", false));
}

}  // namespace
