#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "engine/log/Log.h"
#include "engine/storage/Storage.h"
#include "support/TestWorld.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

std::set<std::string> FilesIn(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.insert(e.path().filename().string());
    return names;
}

TEST(Storage, WritesReadsAndDeletesWholeFiles) {
    TempDir temp;
    Storage storage(temp.str() + "/data");  // created on demand
    EXPECT_FALSE(storage.Exists("saveinfo.json"));
    ASSERT_TRUE(storage.WriteAtomic("saveinfo.json", "{\"Level\":3}"));
    ASSERT_TRUE(storage.WriteAtomic("saveinfo.json", "{\"Level\":4}"));  // replaces
    ASSERT_TRUE(storage.WriteAtomic("sub/dir/file.bin", std::string("a\0b", 3)));

    EXPECT_EQ(storage.ReadAll("saveinfo.json"), "{\"Level\":4}");
    EXPECT_EQ(storage.ReadAll("sub/dir/file.bin"), std::string("a\0b", 3));
    EXPECT_EQ(storage.FullPath("saveinfo.json"), (fs::path(temp.str()) / "data" / "saveinfo.json").string());
    EXPECT_EQ(FilesIn(temp.path() / "data"), (std::set<std::string>{"saveinfo.json", "sub"}));

    EXPECT_TRUE(storage.Delete("saveinfo.json"));
    EXPECT_FALSE(storage.Exists("saveinfo.json"));
    LogCapture log;
    EXPECT_TRUE(storage.Delete("saveinfo.json"));  // already gone: no error
    EXPECT_FALSE(storage.ReadAll("saveinfo.json").has_value());
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains("saveinfo.json"));
}

TEST(Storage, RefusesNamesThatLeaveTheFolder) {
    TempDir temp;
    Storage storage(temp.str() + "/data");
    const std::string outside = temp.str() + "/escaped";
    for (const std::string name : {"../escaped", "a/../../escaped", "..", "/tmp/escaped", outside.c_str(), "",
                                   "a//b", "./x", "a\\b", "x/"}) {
        SCOPED_TRACE(name);
        LogCapture log;
        EXPECT_FALSE(storage.WriteAtomic(name, "data"));
        EXPECT_FALSE(storage.ReadAll(name).has_value());
        EXPECT_FALSE(storage.Delete(name));
        EXPECT_EQ(storage.FullPath(name), "");
        EXPECT_EQ(log.Count("Storage: refused"), log.Lines().size());
        EXPECT_EQ(log.Lines().size(), 4u);
    }
    EXPECT_FALSE(fs::exists(outside));
    EXPECT_TRUE(FilesIn(temp.path() / "data").empty());
}

struct FaultCase {
    const char* label;
    StorageFaults faults;
    bool newContentLands;  // a fault after the rename cannot bring the old file back
    friend void PrintTo(const FaultCase& f, std::ostream* os) { *os << f.label; }
};

class StorageFaultTest : public ::testing::TestWithParam<FaultCase> {};

TEST_P(StorageFaultTest, FailedWriteLeavesTheOldFileWholeAndNoTemporary) {
    TempDir temp;
    Storage storage(temp.str());
    const std::string oldText(3000, 'o');
    const std::string newText(5000, 'n');
    ASSERT_TRUE(storage.WriteAtomic("prefs.json", oldText));

    storage.InjectFaults(GetParam().faults);
    LogCapture log;
    EXPECT_FALSE(storage.WriteAtomic("prefs.json", newText));
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains("prefs.json"));
    EXPECT_EQ(storage.ReadAll("prefs.json"), GetParam().newContentLands ? newText : oldText);
    EXPECT_EQ(FilesIn(temp.path()), std::set<std::string>{"prefs.json"});

    storage.ClearFaults();
    EXPECT_TRUE(storage.WriteAtomic("prefs.json", "after"));
    EXPECT_EQ(storage.ReadAll("prefs.json"), "after");
}

StorageFaults DiskFullAfter(std::size_t bytes) {
    StorageFaults f;
    f.diskFullAfterBytes = bytes;
    return f;
}
StorageFaults Failing(bool StorageFaults::*step) {
    StorageFaults f;
    f.*step = true;
    return f;
}

INSTANTIATE_TEST_SUITE_P(Faults, StorageFaultTest,
                         ::testing::Values(FaultCase{"DiskFullAtOnce", DiskFullAfter(0), false},
                                           FaultCase{"DiskFullMidway", DiskFullAfter(4096), false},
                                           FaultCase{"FileSync", Failing(&StorageFaults::failFileSync), false},
                                           FaultCase{"Rename", Failing(&StorageFaults::failRename), false},
                                           FaultCase{"FolderSync", Failing(&StorageFaults::failFolderSync), true}),
                         [](const auto& p) { return std::string(p.param.label); });

TEST(Storage, RemovesTemporariesLeftByAnInterruptedWrite) {
    TempDir temp;
    temp.Write(".prefs.json.tmp-a1b2c3", "half a fi");
    temp.Write("prefs.json", "{}");
    temp.Write("notes.tmp-1", "not ours");
    Storage storage(temp.str());
    EXPECT_EQ(FilesIn(temp.path()), (std::set<std::string>{"notes.tmp-1", "prefs.json"}));
}

TEST(Storage, RenameDoesNotReplaceAnExistingFile) {
    TempDir temp;
    Storage storage(temp.str());
    ASSERT_TRUE(storage.WriteAtomic("a", "A"));
    ASSERT_TRUE(storage.WriteAtomic("b", "B"));
    LogCapture log;
    EXPECT_FALSE(storage.Rename("a", "b"));
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(storage.ReadAll("b"), "B");
    EXPECT_TRUE(storage.Rename("a", "c"));
    EXPECT_EQ(storage.ReadAll("c"), "A");
    EXPECT_FALSE(storage.Exists("a"));
}

}  // namespace
}  // namespace engine
