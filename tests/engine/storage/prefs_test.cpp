#include <gtest/gtest.h>

#include <cstring>

#include "engine/json/Json.h"
#include "engine/log/Log.h"
#include "engine/storage/Prefs.h"
#include "engine/storage/Storage.h"
#include "support/TestWorld.h"

namespace engine {
namespace {

using testing::TempDir;

TEST(Prefs, ValuesSurviveAReopenWithTheirTypes) {
    TempDir temp;
    {
        Storage storage(temp.str());
        Prefs prefs(storage);
        EXPECT_EQ(prefs.GetInt("SAVED_LEVEL", 0), 0);
        prefs.SetInt("SAVED_LEVEL", 12);
        prefs.SetInt("OPTION_MUSIC", 0);
        prefs.SetInt("NEGATIVE", -2147483647 - 1);
        prefs.SetFloat("VOLUME", 0.1f);
        prefs.SetFloat("WHOLE", 3.0f);
        prefs.SetString("NAME", "Zoë \"quoted\"");
        prefs.SetInt("GONE", 1);
        prefs.DeleteKey("GONE");
        ASSERT_TRUE(prefs.Save());
    }
    Storage storage(temp.str());
    const auto text = storage.ReadAll("prefs.json");
    ASSERT_TRUE(text.has_value());
    EXPECT_NE(text->find("\"VOLUME\": 0.1"), std::string::npos) << *text;

    Prefs prefs(storage);
    EXPECT_EQ(prefs.GetInt("SAVED_LEVEL", 0), 12);
    EXPECT_EQ(prefs.GetInt("OPTION_MUSIC", 1), 0);  // a stored 0 is not the default
    EXPECT_EQ(prefs.GetInt("NEGATIVE", 0), -2147483647 - 1);
    EXPECT_EQ(prefs.GetFloat("VOLUME", 0.0f), 0.1f);
    EXPECT_EQ(prefs.GetFloat("WHOLE", 0.0f), 3.0f);  // still a float, not an int
    EXPECT_EQ(prefs.GetInt("WHOLE", -1), -1);
    EXPECT_EQ(prefs.GetString("NAME", ""), "Zoë \"quoted\"");
    EXPECT_FALSE(prefs.HasKey("GONE"));
}

TEST(Prefs, ValueOfAnotherTypeReadsAsTheDefault) {
    TempDir temp;
    Storage storage(temp.str());
    Prefs prefs(storage);
    prefs.SetString("OPTION_SOUND", "1");
    prefs.SetInt("COUNT", 4);
    EXPECT_EQ(prefs.GetInt("OPTION_SOUND", 7), 7);
    EXPECT_EQ(prefs.GetFloat("COUNT", 2.5f), 2.5f);
    EXPECT_EQ(prefs.GetString("COUNT", "none"), "none");
    EXPECT_TRUE(prefs.HasKey("OPTION_SOUND"));

    LogCapture log;
    prefs.SetFloat("COUNT", std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(prefs.GetInt("COUNT", 0), 4);

    prefs.DeleteAll();
    EXPECT_FALSE(prefs.HasKey("OPTION_SOUND"));
    EXPECT_FALSE(prefs.HasKey("COUNT"));
}

TEST(Prefs, UnusableFileIsKeptAsideAndTheStoreStartsFromDefaults) {
    const std::string deep = std::string(100, '[') + std::string(100, ']');
    for (const std::string bad : {"{\"SAVED_LEVEL\": 3", "", "[1, 2]", "\"text\"", "\xff\xfe{}", deep.c_str()}) {
        SCOPED_TRACE(bad);
        TempDir temp;
        temp.Write("prefs.json", bad);
        Storage storage(temp.str());
        LogCapture log;
        Prefs prefs(storage);
        EXPECT_EQ(log.Lines().size(), 1u);
        EXPECT_TRUE(log.Contains("prefs.json.broken"));
        EXPECT_FALSE(prefs.HasKey("SAVED_LEVEL"));
        EXPECT_EQ(storage.ReadAll("prefs.json.broken"), bad);
        EXPECT_FALSE(storage.Exists("prefs.json"));

        prefs.SetInt("SAVED_LEVEL", 5);
        ASSERT_TRUE(prefs.Save());
        EXPECT_EQ(Prefs(storage).GetInt("SAVED_LEVEL", 0), 5);
    }
}

TEST(Prefs, AnEarlierBrokenFileIsNotOverwritten) {
    TempDir temp;
    temp.Write("prefs.json.broken", "first");
    temp.Write("prefs.json", "second");
    Storage storage(temp.str());
    Prefs prefs(storage);
    EXPECT_EQ(storage.ReadAll("prefs.json.broken"), "first");
    EXPECT_EQ(storage.ReadAll("prefs.json.broken-2"), "second");
}

TEST(Prefs, EntriesOfOtherKindsAreSkippedAndTheRestLoads) {
    TempDir temp;
    temp.Write("prefs.json", R"({"SAVED_LEVEL": 9, "list": [1], "flag": true, "huge": 10000000000, "f": 1e300})");
    Storage storage(temp.str());
    LogCapture log;
    Prefs prefs(storage);
    EXPECT_EQ(prefs.GetInt("SAVED_LEVEL", 0), 9);
    for (const char* key : {"list", "flag", "huge", "f"}) EXPECT_FALSE(prefs.HasKey(key)) << key;
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains("'list'"));
    EXPECT_FALSE(storage.Exists("prefs.json.broken"));
}

TEST(Prefs, FailedSaveReportsFalseAndKeepsTheLastGoodFile) {
    TempDir temp;
    Storage storage(temp.str());
    Prefs prefs(storage);
    prefs.SetInt("SAVED_LEVEL", 1);
    ASSERT_TRUE(prefs.Save());
    prefs.SetInt("SAVED_LEVEL", 2);
    StorageFaults faults;
    faults.diskFullAfterBytes = 3;
    storage.InjectFaults(faults);
    LogCapture log;
    EXPECT_FALSE(prefs.Save());
    EXPECT_EQ(log.Lines().size(), 1u);
    storage.ClearFaults();
    EXPECT_EQ(Prefs(storage).GetInt("SAVED_LEVEL", 0), 1);
}

}  // namespace
}  // namespace engine
