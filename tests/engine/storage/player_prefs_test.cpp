// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/Prefs.h"
#include "engine/storage/Storage.h"
#include "support/TestWorld.h"

namespace engine {
namespace {

TEST(PlayerPrefs, FacadeWritesTheCurrentWorldsFile) {
    testing::TempDir data;
    testing::TestWorldOptions options;
    options.dataDir = data.str();
    {
        // This scope ends the first world before the second opens the same folder, so the values
        // checked at the end have to come back from disk.
        testing::TestWorld world(options);
        // Nothing is stored yet, so the default of 1 comes back; after the write, the stored 0
        // must win over it.
        EXPECT_EQ(PlayerPrefs::GetInt("OPTION_SOUND", 1), 1);
        PlayerPrefs::SetInt("OPTION_SOUND", 0);
        PlayerPrefs::SetString("LANG", "es");
        EXPECT_EQ(PlayerPrefs::GetInt("OPTION_SOUND", 1), 0);
        ASSERT_TRUE(PlayerPrefs::Save());
    }
    testing::TestWorld reopened(options);
    EXPECT_EQ(PlayerPrefs::GetInt("OPTION_SOUND", 1), 0);
    EXPECT_EQ(PlayerPrefs::GetString("LANG"), "es");
    EXPECT_TRUE(reopened.world().storage().Exists("prefs.json"));
}

}  // namespace
}  // namespace engine
