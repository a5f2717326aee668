// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <vector>

#include <sys/stat.h>

#include "engine/log/Log.h"
#include "engine/storage/Storage.h"
#include "support/TestWorld.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

// Names of the direct entries, folders and dot files included, so a leftover temporary shows up in
// a comparison. A set is used because directory order is unspecified. A missing folder throws.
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
    // The explicit length keeps the zero byte; built from the literal alone, the string would end
    // after "a". The two folders in the name are made by the write.
    ASSERT_TRUE(storage.WriteAtomic("sub/dir/file.bin", std::string("a\0b", 3)));

    EXPECT_EQ(storage.ReadAll("saveinfo.json"), "{\"Level\":4}");
    EXPECT_EQ(storage.ReadAll("sub/dir/file.bin"), std::string("a\0b", 3));
    EXPECT_EQ(storage.FullPath("saveinfo.json"), (fs::path(temp.str()) / "data" / "saveinfo.json").string());
    // After three writes only the file and the folder are there, so no write left a temporary
    // behind.
    EXPECT_EQ(FilesIn(temp.path() / "data"), (std::set<std::string>{"saveinfo.json", "sub"}));

    EXPECT_TRUE(storage.Delete("saveinfo.json"));
    EXPECT_FALSE(storage.Exists("saveinfo.json"));
    LogCapture log;
    EXPECT_TRUE(storage.Delete("saveinfo.json"));  // already gone: no error
    EXPECT_FALSE(storage.ReadAll("saveinfo.json").has_value());
    // The one line comes from ReadAll. Deleting a file that is already gone logs nothing.
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains("saveinfo.json"));
}

TEST(Storage, RefusesNamesThatLeaveTheFolder) {
    TempDir temp;
    Storage storage(temp.str() + "/data");
    const std::string outside = temp.str() + "/escaped";
    // The first names lead out of the folder or are absolute. The last four would stay inside but
    // are not in plain form (doubled or trailing slash, "./", backslash), and they are refused
    // just the same.
    for (const std::string name : {"../escaped", "a/../../escaped", "..", "/tmp/escaped", outside.c_str(), "",
                                   "a//b", "./x", "a\\b", "x/"}) {
        SCOPED_TRACE(name);
        LogCapture log;
        EXPECT_FALSE(storage.WriteAtomic(name, "data"));
        EXPECT_FALSE(storage.ReadAll(name).has_value());
        EXPECT_FALSE(storage.Delete(name));
        EXPECT_EQ(storage.FullPath(name), "");
        // Four calls give four lines, and all of them must be refusals.
        EXPECT_EQ(log.Count("Storage: refused"), log.Lines().size());
        EXPECT_EQ(log.Lines().size(), 4u);
    }
    EXPECT_FALSE(fs::exists(outside));
    // Listing a missing folder would throw, so this also needs the data folder to exist although
    // no write ever succeeded.
    EXPECT_TRUE(FilesIn(temp.path() / "data").empty());
}

struct FaultCase {
    const char* label;
    StorageFaults faults;
    bool newContentLands;  // a fault after the rename cannot bring the old file back
    // GoogleTest finds this by argument lookup and prints the label in place of the raw bytes of
    // the struct.
    friend void PrintTo(const FaultCase& f, std::ostream* os) { *os << f.label; }
};

class StorageFaultTest : public ::testing::TestWithParam<FaultCase> {};

TEST_P(StorageFaultTest, FailedWriteLeavesTheOldFileWholeAndNoTemporary) {
    TempDir temp;
    Storage storage(temp.str());
    // The two texts differ in length and in letter, so a cut or mixed file can equal neither of
    // them.
    const std::string oldText(3000, 'o');
    const std::string newText(5000, 'n');
    ASSERT_TRUE(storage.WriteAtomic("prefs.json", oldText));

    storage.InjectFaults(GetParam().faults);
    LogCapture log;
    // The write has to report failure even in the case where the new content lands: the caller is
    // told that it may not last, not that the old file is still there.
    EXPECT_FALSE(storage.WriteAtomic("prefs.json", newText));
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains("prefs.json"));
    EXPECT_EQ(storage.ReadAll("prefs.json"), GetParam().newContentLands ? newText : oldText);
    // An exact match, so a temporary left by the failed write would make it fail.
    EXPECT_EQ(FilesIn(temp.path()), std::set<std::string>{"prefs.json"});

    // The same Storage object goes on working after a failure; it need not be opened again.
    storage.ClearFaults();
    EXPECT_TRUE(storage.WriteAtomic("prefs.json", "after"));
    EXPECT_EQ(storage.ReadAll("prefs.json"), "after");
}

StorageFaults DiskFullAfter(std::size_t bytes) {
    StorageFaults f;
    f.diskFullAfterBytes = bytes;
    return f;
}
// The argument is a pointer to one of the bool members of StorageFaults, so one helper can switch
// on whichever step should fail.
StorageFaults Failing(bool StorageFaults::*step) {
    StorageFaults f;
    f.*step = true;
    return f;
}

// The test runs once for each case. 4096 bytes is partway through the 5000 of the new text, so
// that write stops 904 bytes short. The label becomes part of the test name, so it has to be
// unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Faults, StorageFaultTest,
                         ::testing::Values(FaultCase{"DiskFullAtOnce", DiskFullAfter(0), false},
                                           FaultCase{"DiskFullMidway", DiskFullAfter(4096), false},
                                           FaultCase{"FileSync", Failing(&StorageFaults::failFileSync), false},
                                           FaultCase{"Rename", Failing(&StorageFaults::failRename), false},
                                           FaultCase{"FolderSync", Failing(&StorageFaults::failFolderSync), true}),
                         [](const auto& p) { return std::string(p.param.label); });

TEST(Storage, RemovesTemporariesLeftByAnInterruptedWrite) {
    TempDir temp;
    // Written before Storage is built, because the constructor does the cleaning.
    temp.Write(".prefs.json.tmp-a1b2c3", "half a fi");
    temp.Write("prefs.json", "{}");
    // Has ".tmp-" in its name but no leading dot, so it is not taken for one of Storage's own
    // temporaries.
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
    // The plain POSIX rename replaces an existing target without a word, so Storage has to refuse
    // this itself.
    EXPECT_FALSE(storage.Rename("a", "b"));
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(storage.ReadAll("b"), "B");
    EXPECT_TRUE(storage.Rename("a", "c"));
    EXPECT_EQ(storage.ReadAll("c"), "A");
    EXPECT_FALSE(storage.Exists("a"));
}

StorageFaults ReadFailing(int error, std::string file = {}) {
    StorageFaults f;
    f.readError = error;
    f.file = std::move(file);
    return f;
}

TEST(Storage, ReadTellsMissingTooLargeAndUnreadableApart) {
    TempDir temp;
    temp.Write("small.json", "{}");
    temp.Write("big.json", std::string(5000, ' '));
    temp.Write("folder.json/inside", "x");
    Storage storage(temp.str());
    ASSERT_EQ(mkfifo((temp.path() / "pipe.json").c_str(), 0644), 0);
    using Outcome = Storage::ReadOutcome;
    struct Case {
        const char* name;
        std::size_t limit;
        Outcome outcome;
        std::size_t lines;
    };
    // A missing file logs nothing here, since Read reports it by its outcome, while ReadAll logs a
    // line for it. big.json appears twice to show that the limit is inclusive: its 5000 bytes fail
    // at 4096 and pass at 5000.
    std::vector<Case> cases = {Case{"small.json", 100, Outcome::Read, 0}, Case{"absent.json", 100, Outcome::Missing, 0},
                               Case{"big.json", 4096, Outcome::TooLarge, 1}, Case{"big.json", 5000, Outcome::Read, 0},
                               Case{"folder.json", 100, Outcome::Unreadable, 1},
                               Case{"../small.json", 100, Outcome::Refused, 1}};
#ifndef __EMSCRIPTEN__
    // Never waits for a writer. (Node's file system, under the WebAssembly build of these tests,
    // reads a pipe as an empty file; the page's own storage has no pipes.)
    cases.push_back(Case{"pipe.json", 100, Outcome::Unreadable, 1});
#endif
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " limit " + std::to_string(c.limit));
        LogCapture log;
        const Storage::FileText file = storage.Read(c.name, c.limit);
        EXPECT_EQ(file.outcome, c.outcome);
        EXPECT_EQ(log.Lines().size(), c.lines);
        // The guard is needed because a case that expects no lines has no first line to look at.
        if (c.lines > 0) {
            EXPECT_NE(log.Lines()[0].find(c.name), std::string::npos) << log.Lines()[0];
        }
        if (c.outcome == Outcome::TooLarge) {
            EXPECT_TRUE(log.Contains("more than the limit of 4096"));
        }
    }
    // ReadAll has no outcome to return, so a file over the limit is just an empty optional.
    EXPECT_EQ(storage.ReadAll("big.json", 4096), std::nullopt);
    EXPECT_EQ(storage.ReadAll("big.json"), std::string(5000, ' '));
}

// A file the game may not read (a run under another user left it so, a bad disk) holds the
// player's data: nothing writes over it, deletes it or moves it, until it can be read again.
TEST(Storage, FileThatCannotBeReadIsNeverWrittenOverDeletedOrMoved) {
    for (const int error : {EACCES, EIO}) {
        SCOPED_TRACE(error);
        TempDir temp;
        temp.Write("saveinfo.json", "{\"Level\":7}");
        Storage storage(temp.str());
        std::vector<SavingStatus> changes;
        // Records each status change in order, for the comparison at the end of the loop.
        storage.OnSavingChanged().Add([&](const SavingStatus& s) { changes.push_back(s); });
        storage.InjectFaults(ReadFailing(error, "saveinfo.json"));

        LogCapture log;
        // The failed read is what marks the file as protected, so it has to come before the
        // attempts to change it.
        EXPECT_EQ(storage.Read("saveinfo.json").outcome, Storage::ReadOutcome::Unreadable);
        EXPECT_EQ(log.Lines().size(), 1u);
        const SavingStatus off{SaveProblem::UnreadableFile, "saveinfo.json", std::strerror(error)};
        EXPECT_EQ(storage.Saving(), off);
        log.Clear();
        EXPECT_FALSE(storage.WriteAtomic("saveinfo.json", "{}"));
        EXPECT_FALSE(storage.Delete("saveinfo.json"));
        EXPECT_FALSE(storage.Rename("saveinfo.json", "aside.json"));
        // Moving another file onto the protected name would destroy it just as a write would, so
        // the target is checked as well as the source.
        EXPECT_FALSE(storage.Rename("other.json", "saveinfo.json"));
        EXPECT_EQ(log.Count("it could not be read, so it is kept as it is"), 4u);
        EXPECT_TRUE(storage.WriteAtomic("prefs.json", "{}")) << "other files are saved";
        // A good write to another file must not clear the problem of this one.
        EXPECT_EQ(storage.Saving(), off);

        storage.ClearFaults();
        // The file is read before it is written again, and this successful read is followed by
        // saving being on.
        EXPECT_EQ(storage.ReadAll("saveinfo.json"), "{\"Level\":7}");
        EXPECT_TRUE(storage.Saving().IsOn());
        EXPECT_TRUE(storage.WriteAtomic("saveinfo.json", "{\"Level\":8}"));
        // Exactly two changes, off and on again. The four refusals and the write of prefs.json in
        // between announce nothing.
        EXPECT_EQ(changes, (std::vector<SavingStatus>{off, SavingStatus{}}));
    }
}

TEST(Storage, SavingTellsWhyWritesFailAndComesBackWithTheFirstGoodWrite) {
    struct Case {
        const char* label;
        StorageFaults faults;
        SaveProblem problem;
        const char* detail;
    };
    StorageFaults readOnly;
    readOnly.readOnlyFolder = true;
    // The problem is told apart by the kind of error: no space, a read-only folder, and
    // WriteFailed for an error such as EIO. The detail is the system's own text for it.
    for (const Case& c : {Case{"disk full", DiskFullAfter(10), SaveProblem::DiskFull, "No space left on device"},
                          Case{"read-only folder", readOnly, SaveProblem::ReadOnlyFolder, "Read-only file system"},
                          Case{"device error", Failing(&StorageFaults::failFileSync), SaveProblem::WriteFailed,
                               std::strerror(EIO)}}) {
        SCOPED_TRACE(c.label);
        TempDir temp;
        Storage storage(temp.str());
        LogCapture log;
        EXPECT_TRUE(storage.Saving().IsOn());
        ASSERT_TRUE(storage.WriteAtomic("prefs.json", "old"));
        storage.InjectFaults(c.faults);
        // 100 bytes, so that the disk-full case, which allows 10, runs out during the write.
        EXPECT_FALSE(storage.WriteAtomic("prefs.json", std::string(100, 'n')));
        EXPECT_EQ(storage.Saving(), (SavingStatus{c.problem, "prefs.json", c.detail}));
        // Saving speaks for the whole storage and SavingOf for one file, so a file that was never
        // touched still counts as on.
        EXPECT_EQ(storage.SavingOf("prefs.json").problem, c.problem);
        EXPECT_TRUE(storage.SavingOf("saveinfo.json").IsOn());
        EXPECT_EQ(storage.ReadAll("prefs.json"), "old");
        storage.ClearFaults();
        EXPECT_TRUE(storage.WriteAtomic("prefs.json", "new"));
        EXPECT_TRUE(storage.Saving().IsOn());
    }
}

TEST(Storage, FolderThatCannotBeWrittenIsKnownBeforeTheFirstWrite) {
    TempDir temp;
    // Mode 0555 lets the folder be listed and entered but not written. It is set before Storage is
    // built, since the status is expected without any write.
    ASSERT_EQ(chmod(temp.str().c_str(), 0555), 0);
    Storage storage(temp.str());
    // Some users, such as root, are not held back by the mode bits. The folder is writable for
    // them and there is nothing to test.
    if (::access(temp.str().c_str(), W_OK) == 0) GTEST_SKIP() << "this user may write anywhere";
    EXPECT_EQ(storage.Saving().problem, SaveProblem::ReadOnlyFolder);
}

TEST(Storage, LinkedFileIsWrittenThroughItsLink) {
    TempDir temp;
    const std::string real = temp.Write("elsewhere/prefs.json", "old");
    fs::create_directories(temp.path() / "data");
    fs::create_symlink(real, temp.path() / "data" / "prefs.json");
    Storage storage(temp.str() + "/data");
    EXPECT_EQ(storage.ReadAll("prefs.json"), "old");
    ASSERT_TRUE(storage.WriteAtomic("prefs.json", "new"));
    EXPECT_TRUE(fs::is_symlink(temp.path() / "data" / "prefs.json"));
    EXPECT_EQ(storage.ReadAll("prefs.json"), "new");
    // Opened by its real path, to show that the target itself changed and not only what the data
    // folder shows.
    std::ifstream in(real);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "new");
    // The replaced file lies in this folder and not in data, so this is where leftovers are looked
    // for.
    EXPECT_EQ(FilesIn(temp.path() / "elsewhere"), std::set<std::string>{"prefs.json"}) << "no temporary left";
}

TEST(Storage, AnythingOfThatNameTakesIt) {
    TempDir temp;
    temp.Write("file", "x");
    temp.Write("folder/inside", "x");
    fs::create_symlink(temp.path() / "nowhere", temp.path() / "dangling");
    Storage storage(temp.str());
    for (const char* name : {"file", "folder", "dangling"}) EXPECT_TRUE(storage.IsTaken(name)) << name;
    EXPECT_FALSE(storage.IsTaken("free"));
    // Exists follows the link and finds nothing, while IsTaken sees the link itself.
    EXPECT_FALSE(storage.Exists("dangling"));
    // Rename has to go by whether the name is taken; going by Exists it would replace the dangling
    // link.
    EXPECT_FALSE(storage.Rename("file", "dangling"));
    EXPECT_TRUE(fs::is_symlink(temp.path() / "dangling"));
}

TEST(Storage, LogLinesShowNamesEscapedAndCut) {
    TempDir temp;
    Storage storage(temp.str());
    LogCapture log;
    // The name is accepted and simply not found. Printed raw, its newline would split the log line
    // in two and its escape byte would colour a terminal.
    EXPECT_FALSE(storage.ReadAll("odd\nname\x1b[31m").has_value());
    EXPECT_TRUE(log.Contains("'odd\\nname\\x1B[31m'")) << log.Lines()[0];
    log.Clear();
    EXPECT_FALSE(storage.WriteAtomic("../" + std::string(100000, 'a'), "x"));
    ASSERT_EQ(log.Lines().size(), 1u);
    // The name has 100,003 characters, so the line can stay under 300 only if the name is cut.
    EXPECT_LT(log.Lines()[0].size(), 300u);
}

}  // namespace
}  // namespace engine
