// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <string>

#include "engine/json/Json.h"
#include "engine/log/Log.h"
#include "engine/storage/Prefs.h"
#include "engine/storage/Storage.h"
#include "support/TestWorld.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

// Reads the file directly, not through Storage, so faults injected there do not affect the result.
// That lets a test check the bytes on disk while Storage itself is made to fail.
std::string FileText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(Prefs, ValuesSurviveAReopenWithTheirTypes) {
    TempDir temp;
    {
        // The inner scope closes this store before the file is opened again, so the second Prefs
        // has only the file to go by.
        Storage storage(temp.str());
        Prefs prefs(storage);
        EXPECT_EQ(prefs.GetInt("SAVED_LEVEL", 0), 0);
        prefs.SetInt("SAVED_LEVEL", 12);
        prefs.SetInt("OPTION_MUSIC", 0);
        // Written as a subtraction because 2147483648 does not fit an int, so negating it would
        // not be an int expression.
        prefs.SetInt("NEGATIVE", -2147483647 - 1);
        prefs.SetFloat("VOLUME", 0.1f);
        prefs.SetFloat("WHOLE", 3.0f);
        prefs.SetFloat("LARGEST", std::numeric_limits<float>::max());
        prefs.SetString("NAME", "Zoë \"quoted\"");
        prefs.SetInt("GONE", 1);
        // Set and deleted before the save, so the key must not reach the file.
        prefs.DeleteKey("GONE");
        ASSERT_TRUE(prefs.Save());
    }
    Storage storage(temp.str());
    const auto text = storage.ReadAll("prefs.json");
    ASSERT_TRUE(text.has_value());
    // The float 0.1f widened to a double is 0.10000000149011612. The file must hold the short
    // form, which still reads back as the same float.
    EXPECT_NE(text->find("\"VOLUME\": 0.1,"), std::string::npos) << *text;
    // The ".0" keeps a whole float recognisable as a float. The newline with no comma shows that
    // WHOLE is the last key although LARGEST and NAME were set after it, so keys are not written
    // in the order they were set.
    EXPECT_NE(text->find("\"WHOLE\": 3.0\n"), std::string::npos) << *text;

    LogCapture log;
    Prefs prefs(storage);
    EXPECT_EQ(prefs.GetInt("SAVED_LEVEL", 0), 12);
    EXPECT_EQ(prefs.GetInt("OPTION_MUSIC", 1), 0);  // a stored 0 is not the default
    EXPECT_EQ(prefs.GetInt("NEGATIVE", 0), -2147483647 - 1);
    EXPECT_EQ(prefs.GetFloat("VOLUME", 0.0f), 0.1f);
    EXPECT_EQ(prefs.GetFloat("WHOLE", 0.0f), 3.0f);
    EXPECT_EQ(prefs.GetFloat("LARGEST", 0.0f), std::numeric_limits<float>::max());
    EXPECT_EQ(prefs.GetString("NAME", ""), "Zoë \"quoted\"");
    EXPECT_FALSE(prefs.HasKey("GONE"));
    EXPECT_TRUE(log.Lines().empty());
}

// A hand edit or another tool may write a number in any of its forms.
TEST(Prefs, NumbersReadInEachOfTheirForms) {
    struct Case {
        const char* stored;
        std::optional<int> asInt;  // none: no whole number, reads as the default
        float asFloat;
    };
    // 2147483647.0 is INT_MAX as an int, but no float lies there: the nearest is 2147483648, hence
    // the two different expectations. The plain 2147483648 is one past INT_MAX, so it has a float
    // value and no int value.
    for (const Case& c : {Case{"12", 12, 12.0f}, Case{"12.0", 12, 12.0f}, Case{"1.2e1", 12, 12.0f},
                          Case{"\"12\"", 12, 12.0f}, Case{"\"12.0\"", 12, 12.0f}, Case{"\"-7\"", -7, -7.0f},
                          Case{"-2147483648", INT_MIN, -2147483648.0f}, Case{"2147483647.0", INT_MAX, 2147483648.0f},
                          Case{"0.5", std::nullopt, 0.5f}, Case{"\"0.5\"", std::nullopt, 0.5f},
                          Case{"2147483648", std::nullopt, 2147483648.0f},
                          Case{"12345678901234567890", std::nullopt, 12345678901234567890.0f}}) {
        SCOPED_TRACE(c.stored);
        TempDir temp;
        temp.Write("prefs.json", std::string("{\"SAVED_LEVEL\": ") + c.stored + "}");
        Storage storage(temp.str());
        LogCapture log;
        Prefs prefs(storage);
        // No case stores -99, so getting it back can only mean that the default was used.
        EXPECT_EQ(prefs.GetInt("SAVED_LEVEL", -99), c.asInt.value_or(-99));
        EXPECT_EQ(prefs.GetFloat("SAVED_LEVEL", -99.0f), c.asFloat);
        // The line comes from the failed int read; reading the same value as a float adds none.
        EXPECT_EQ(log.Lines().size(), c.asInt ? 0u : 1u);
    }
}

// "Never silently zeroed": the value that cannot be read as asked stays in a copy of the file.
TEST(Prefs, ValueThatIsNoWholeNumberInRangeKeepsTheFileAside) {
    // These fail for different reasons: a fraction, out of range (-2147483649 is one below
    // INT_MIN), text that is no number, a leading space inside the string, and other JSON kinds.
    for (const char* stored : {"12.5", "1e30", "\"twelve\"", "\" 12\"", "12345678901234567890", "-2147483649", "true",
                               "null", "[12]", "{\"level\": 12}"}) {
        SCOPED_TRACE(stored);
        TempDir temp;
        // The line break inside the object makes the later comparison strict: a copy that had been
        // parsed and written again would lose this layout.
        const std::string original = std::string("{\"OPTION_SOUND\": 1,\n \"SAVED_LEVEL\": ") + stored + "}";
        temp.Write("prefs.json", original);
        Storage storage(temp.str());
        {
            LogCapture log;
            Prefs prefs(storage);
            EXPECT_EQ(prefs.GetInt("SAVED_LEVEL", 0), 0);
            // Asked a second time on purpose: the repeated read gives the default again but must
            // not log or copy again.
            EXPECT_EQ(prefs.GetInt("SAVED_LEVEL", 0), 0);
            ASSERT_EQ(log.Lines().size(), 1u) << "one line per key";
            EXPECT_TRUE(log.Contains("'SAVED_LEVEL' in prefs.json holds ")) << log.Lines()[0];
            EXPECT_TRUE(log.Contains("kept as prefs.json.broken")) << log.Lines()[0];
            EXPECT_EQ(prefs.GetInt("OPTION_SOUND", 0), 1) << "the other values are read";
            // The copy is already there before any Save, so the old value is kept before something
            // can replace it.
            EXPECT_EQ(storage.ReadAll("prefs.json.broken"), original);

            prefs.SetInt("SAVED_LEVEL", 1);  // the first clear
            ASSERT_TRUE(prefs.Save());
        }
        EXPECT_EQ(Prefs(storage).GetInt("SAVED_LEVEL", 0), 1);
        // Saving the new value changes prefs.json only; the copy still holds the bytes from
        // before.
        EXPECT_EQ(storage.ReadAll("prefs.json.broken"), original);
        EXPECT_FALSE(storage.Exists("prefs.json.broken-2"));
    }
}

TEST(Prefs, TheSameFileIsKeptAsideOnceOverManyRuns) {
    TempDir temp;
    temp.Write("prefs.json", "{\"SAVED_LEVEL\": 12.5}");
    Storage storage(temp.str());
    // Each pass builds a Prefs that lives for one statement. Nothing remembered in memory can
    // prevent a second copy, so the files alone have to show that one was already made.
    for (int run = 0; run < 3; ++run) EXPECT_EQ(Prefs(storage).GetInt("SAVED_LEVEL", 0), 0);
    EXPECT_TRUE(storage.Exists("prefs.json.broken"));
    EXPECT_FALSE(storage.Exists("prefs.json.broken-2"));
}

TEST(Prefs, ValuesOfOtherKindsAreWrittenBackAsTheyWere) {
    TempDir temp;
    // Values that the setters cannot produce: a list, a bool, null, an integer past the int range,
    // a double with more digits than a float holds, and one beyond the float range. Changing
    // SAVED_LEVEL must not round or drop them.
    temp.Write("prefs.json", R"({"SAVED_LEVEL": 9, "list": [1, {"a": "b"}], "flag": true, "none": null,
                                 "huge": 10000000000, "precise": 0.30000000000000004, "f": 1e300})");
    Storage storage(temp.str());
    LogCapture log;
    {
        Prefs prefs(storage);
        EXPECT_EQ(prefs.GetInt("SAVED_LEVEL", 0), 9);
        // HasKey only asks whether the key is there. It converts nothing, so even a null counts
        // and no line is logged.
        for (const char* key : {"list", "flag", "none", "huge", "f"}) EXPECT_TRUE(prefs.HasKey(key)) << key;
        prefs.SetInt("SAVED_LEVEL", 10);
        ASSERT_TRUE(prefs.Save());
    }
    EXPECT_TRUE(log.Lines().empty());
    // Both sides are parsed before they are compared, so indentation and line breaks play no part.
    const auto written = ParseJson(*storage.ReadAll("prefs.json"), "prefs.json");
    const auto expected = ParseJson(R"({"SAVED_LEVEL": 10, "list": [1, {"a": "b"}], "flag": true, "none": null,
                                        "huge": 10000000000, "precise": 0.30000000000000004, "f": 1e300})",
                                    "expected");
    EXPECT_EQ(written, expected);
}

TEST(Prefs, UnusableFileIsKeptAsideAndTheStoreStartsFromDefaults) {
    const std::string deep = std::string(100, '[') + std::string(100, ']');
    // A cut-off object, an empty file, three files whose top value is no object, bytes that are
    // not UTF-8, and a number too large for a double (1e400, where the largest is about 1.8e308).
    // Each of them costs the whole file, not just one key.
    for (const std::string bad : {"{\"SAVED_LEVEL\": 3", "", "[1, 2]", "\"text\"", "\xff\xfe{}", deep.c_str(),
                                  "{\"SAVED_LEVEL\": 1e400}"}) {
        SCOPED_TRACE(bad);
        TempDir temp;
        temp.Write("prefs.json", bad);
        Storage storage(temp.str());
        // The capture starts before Prefs is built because the constructor is what reads the file
        // and moves it aside.
        LogCapture log;
        Prefs prefs(storage);
        EXPECT_EQ(log.Lines().size(), 1u);
        EXPECT_TRUE(log.Contains("prefs.json.broken"));
        EXPECT_FALSE(prefs.HasKey("SAVED_LEVEL"));
        EXPECT_EQ(storage.ReadAll("prefs.json.broken"), bad);
        // The file was moved, not copied, so the name is free and the save below has nothing to
        // overwrite.
        EXPECT_FALSE(storage.Exists("prefs.json"));

        prefs.SetInt("SAVED_LEVEL", 5);
        ASSERT_TRUE(prefs.Save());
        EXPECT_EQ(Prefs(storage).GetInt("SAVED_LEVEL", 0), 5);
    }
}

TEST(Prefs, FileOverTheLimitIsKeptAsideWithoutBeingParsed) {
    // 100 000 keys: far more than any store holds, and once minutes of reading.
    std::string many = "{";
    // Gives {"k0":1,"k1":1,...}, with a comma before each entry but the first. The digits of the
    // numbers take 488,890 bytes, the other five characters of each entry 500,000, the commas
    // 99,999 and the braces 2: 1,088,891 bytes in all.
    for (int i = 0; i < 100000; ++i) many += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":1";
    many += "}";
    TempDir temp;
    temp.Write("prefs.json", many);
    Storage storage(temp.str());
    LogCapture log;
    Prefs prefs(storage);
    // Two lines are expected: Storage says why the read failed, and Prefs says what became of the
    // file.
    EXPECT_TRUE(log.Contains("Storage: cannot read 'prefs.json': " + std::to_string(many.size()) +
                             " bytes is more than the limit of " + std::to_string(Prefs::kMaxFileBytes)));
    EXPECT_TRUE(log.Contains("Prefs: prefs.json was kept aside as prefs.json.broken"));
    EXPECT_FALSE(prefs.HasKey("k0"));
    // Read without a limit, to show that the file kept aside is complete.
    EXPECT_EQ(storage.ReadAll("prefs.json.broken"), many);
}

// What Save writes, the next start reads: a store near the limit is written compact, one past it
// not at all.
TEST(Prefs, NeverWritesAFileTheNextStartWouldRefuse) {
    TempDir temp;
    Storage storage(temp.str());
    Prefs prefs(storage, "prefs.json", 700);
    // The compact size is ten entries of 6 bytes such as "K0":0, fifty of 8 such as "K10":10, 59
    // commas and 2 braces: 60 + 400 + 59 + 2 = 521. The limit of 700 lies between the two sizes,
    // so only the compact form fits.
    for (int i = 0; i < 60; ++i) prefs.SetInt("K" + std::to_string(i), i);  // 521 bytes compact, 883 indented
    ASSERT_TRUE(prefs.Save());
    // The first newline is also the last character, so the whole object is on one line.
    EXPECT_EQ(storage.ReadAll("prefs.json")->find('\n'), storage.ReadAll("prefs.json")->size() - 1) << "compact";
    EXPECT_EQ(Prefs(storage, "prefs.json", 700).GetInt("K59", 0), 59);

    // With 100 keys even the compact form takes 60 + 720 + 99 + 2 = 881 bytes, so neither form
    // fits into 700.
    for (int i = 60; i < 100; ++i) prefs.SetInt("K" + std::to_string(i), i);
    LogCapture log;
    EXPECT_FALSE(prefs.Save());
    EXPECT_TRUE(log.Contains("more than the limit of 700 for reading it again"));
    EXPECT_EQ(Prefs(storage, "prefs.json", 700).GetInt("K59", 0), 59) << "the last file that fits stays";
}

TEST(Prefs, AsideNamesTakenByAnythingAreSkipped) {
    TempDir temp;
    temp.Write("prefs.json.broken", "first");
    temp.Write("prefs.json.broken-2/inside", "a folder");
    // The target does not exist, so a check that follows links would take this name for free.
    fs::create_symlink(temp.path() / "nowhere", temp.path() / "prefs.json.broken-3");
    temp.Write("prefs.json", "second");
    Storage storage(temp.str());
    LogCapture log;
    Prefs prefs(storage);
    EXPECT_EQ(storage.ReadAll("prefs.json.broken"), "first");
    EXPECT_TRUE(fs::is_directory(temp.path() / "prefs.json.broken-2"));
    EXPECT_TRUE(fs::is_symlink(temp.path() / "prefs.json.broken-3"));
    // The names are tried in order: the plain one and -2 and -3 are taken by a file, a folder and
    // a link, so -4 is the first free one.
    EXPECT_EQ(storage.ReadAll("prefs.json.broken-4"), "second");
    // Once the broken file is safely aside, saving goes on as usual.
    EXPECT_TRUE(prefs.Saving().IsOn());
}

TEST(Prefs, BrokenFileThatCannotBeKeptAsideIsNeverWrittenOver) {
    TempDir temp;
    temp.Write("prefs.json", "{broken");
    Storage storage(temp.str());
    StorageFaults readOnly;
    readOnly.readOnlyFolder = true;
    // The fault has to be in place before Prefs is built, since moving the file aside happens in
    // the constructor.
    storage.InjectFaults(readOnly);
    LogCapture log;
    {
        Prefs prefs(storage);
        EXPECT_TRUE(log.Contains("could not be kept aside, so it is left as it is and nothing is saved"));
        EXPECT_EQ(prefs.Saving().problem, SaveProblem::ReadOnlyFolder);
        // From here the disk would accept a write. Save still has to fail, because Prefs remembers
        // that the broken file was not kept anywhere.
        storage.ClearFaults();
        prefs.SetInt("SAVED_LEVEL", 2);
        EXPECT_FALSE(prefs.Save());
    }  // nor when it closes
    EXPECT_EQ(FileText(temp.path() / "prefs.json"), "{broken");
}

// A valid file the game has no permission to read (after one run under another user) holds the
// player's progress: it is never replaced by defaults.
TEST(Prefs, FileThatCannotBeReadIsLeftAsItIsAndNothingIsSaved) {
    // One error is about permission and the other about the device; both must protect the file in
    // the same way.
    for (const int error : {EACCES, EIO}) {
        SCOPED_TRACE(error);
        TempDir temp;
        const std::string progress = "{\"SAVED_LEVEL\": 30}";
        temp.Write("prefs.json", progress);
        Storage storage(temp.str());
        StorageFaults faults;
        faults.readError = error;
        storage.InjectFaults(faults);
        LogCapture log;
        Prefs prefs(storage);
        EXPECT_EQ(prefs.GetInt("SAVED_LEVEL", 0), 0);
        EXPECT_TRUE(log.Contains("Prefs: prefs.json could not be read: it is left as it is"));
        const SavingStatus off{SaveProblem::UnreadableFile, "prefs.json", std::strerror(error)};
        EXPECT_EQ(prefs.Saving(), off);
        // The same status is seen from the store and from the Storage beneath it, so either can be
        // asked.
        EXPECT_EQ(storage.Saving(), off);

        prefs.SetInt("SAVED_LEVEL", 1);
        log.Clear();
        EXPECT_FALSE(prefs.Save());
        EXPECT_TRUE(log.Lines().empty()) << "said once, when it was read";
        // Unreadable is not broken: the content was never seen, so there is no reason to move it.
        EXPECT_FALSE(storage.Exists("prefs.json.broken"));
        // Read directly because the read fault is still active in Storage.
        EXPECT_EQ(FileText(temp.path() / "prefs.json"), progress);

        storage.ClearFaults();  // the player mends the permissions
        // Reload takes the values from the file again, so the unsaved 1 is dropped and the
        // player's 30 comes back.
        prefs.Reload();
        EXPECT_EQ(prefs.GetInt("SAVED_LEVEL", 0), 30);
        EXPECT_TRUE(prefs.Saving().IsOn());
        EXPECT_TRUE(storage.Saving().IsOn());
        prefs.SetInt("SAVED_LEVEL", 31);
        EXPECT_TRUE(prefs.Save());
    }
}

TEST(Prefs, LinkedFileIsWrittenThroughItsLink) {
    TempDir temp;
    const std::string real = temp.Write("synced/prefs.json", "{\"SAVED_LEVEL\": 4}");
    fs::create_directories(temp.path() / "data");
    // The data folder holds only a link, and the real file lies in a sibling folder. Renaming a
    // new file onto the link would replace the link and leave the real file at 4.
    fs::create_symlink(real, temp.path() / "data" / "prefs.json");
    Storage storage(temp.str() + "/data");
    {
        Prefs prefs(storage);
        EXPECT_EQ(prefs.GetInt("SAVED_LEVEL", 0), 4);
        prefs.SetInt("SAVED_LEVEL", 5);
        ASSERT_TRUE(prefs.Save());
    }
    EXPECT_TRUE(fs::is_symlink(temp.path() / "data" / "prefs.json"));
    EXPECT_EQ(Prefs(storage).GetInt("SAVED_LEVEL", 0), 5);
    // Checked at the real path, since reading by way of the data folder would also succeed if the
    // link had become a plain file.
    EXPECT_NE(FileText(real).find("\"SAVED_LEVEL\": 5"), std::string::npos);
}

TEST(Prefs, FailedSaveReportsFalseKeepsTheLastGoodFileAndSaysWhy) {
    TempDir temp;
    Storage storage(temp.str());
    Prefs prefs(storage);
    prefs.SetInt("SAVED_LEVEL", 1);
    ASSERT_TRUE(prefs.Save());
    prefs.SetInt("SAVED_LEVEL", 2);
    StorageFaults faults;
    // Three bytes are too few for the new content, so the write breaks off partway.
    faults.diskFullAfterBytes = 3;
    storage.InjectFaults(faults);
    LogCapture log;
    EXPECT_FALSE(prefs.Save());
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(prefs.Saving().problem, SaveProblem::DiskFull);
    storage.ClearFaults();
    // A second store reads what is on disk: still the 1 from the last good save, not the 2 held in
    // memory.
    EXPECT_EQ(Prefs(storage).GetInt("SAVED_LEVEL", 0), 1);
    // No value is set again here. The failed save leaves the store usable, and the next good one
    // turns saving back on.
    EXPECT_TRUE(prefs.Save());
    EXPECT_TRUE(prefs.Saving().IsOn());
}

TEST(Prefs, NonFiniteFloatIsRefused) {
    TempDir temp;
    Storage storage(temp.str());
    Prefs prefs(storage);
    prefs.SetInt("COUNT", 4);
    LogCapture log;
    // JSON has no way to write NaN. The refused call must leave the earlier 4 in place, not delete
    // or zero it.
    prefs.SetFloat("COUNT", std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(prefs.GetInt("COUNT", 0), 4);
    // A stored number is not turned into text: asking for it as a string gives the default, not
    // "4".
    EXPECT_EQ(prefs.GetString("COUNT", "none"), "none");
    prefs.DeleteAll();
    EXPECT_FALSE(prefs.HasKey("COUNT"));
}

}  // namespace
}  // namespace engine
