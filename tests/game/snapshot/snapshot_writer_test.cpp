// SPDX-License-Identifier: MIT
// The snapshot writer in the background, as windowed play writes: the newest record wins, a
// deletion asked for after a write is what stays, a read after Flush sees everything asked for,
// failures are counted for the game to report, and going away never loses the latest state.

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "GameData/Scripts/Managers/SnapshotWriter.h"
#include "engine/log/Log.h"
#include "engine/storage/Storage.h"
#include "support/TestWorld.h"

namespace {

using Lumiq::SnapshotWriter;

TEST(SnapshotWriterTest, TheNewestRecordIsWhatEndsUpOnDisk) {
    engine::testing::TempDir dir;
    engine::Storage storage(dir.str());
    {
        SnapshotWriter writer(storage, "saveinfo.json", true);
        if (!writer.inBackground()) GTEST_SKIP() << "no threads here: every write happens at once";
        for (int i = 0; i < 200; ++i) writer.Write([i] { return "record " + std::to_string(i); });
        writer.Flush();
        EXPECT_EQ(storage.ReadAll("saveinfo.json").value_or(""), "record 199");

        writer.Write([] { return std::string("last move"); });
        writer.Delete();
        writer.Flush();
        EXPECT_FALSE(storage.Exists("saveinfo.json")) << "the level ended after its last move";

        writer.Write([] { return std::string("a new level"); });
    }
    EXPECT_EQ(storage.ReadAll("saveinfo.json").value_or(""), "a new level") << "written before the writer went";
    EXPECT_EQ(SnapshotWriter(storage, "saveinfo.json", false).TakeFailures(), 0);
}

TEST(SnapshotWriterTest, AFailedWriteIsCountedAndLeavesTheOldFile) {
    engine::testing::TempDir dir;
    engine::Storage storage(dir.str());
    engine::LogCapture log;
    for (const bool background : {true, false}) {
        SCOPED_TRACE(background ? "in the background" : "at once");
        ASSERT_TRUE(storage.WriteAtomic("saveinfo.json", "old"));
        SnapshotWriter writer(storage, "saveinfo.json", background);
        engine::StorageFaults faults;
        faults.failRename = true;
        storage.InjectFaults(faults);
        writer.Write([] { return std::string("new"); });
        writer.Flush();
        EXPECT_EQ(writer.TakeFailures(), 1);
        EXPECT_EQ(writer.TakeFailures(), 0) << "each failure is reported once";
        storage.ClearFaults();
        EXPECT_EQ(storage.ReadAll("saveinfo.json").value_or(""), "old");
    }
    EXPECT_TRUE(log.Contains("renaming the temporary file failed"));
}

TEST(SnapshotWriterTest, TheStorageKeepsItsBooksOnTheGamesThread) {
    engine::testing::TempDir dir;
    engine::Storage storage(dir.str());
    engine::LogCapture log;
    SnapshotWriter writer(storage, "saveinfo.json", true);
    if (!writer.inBackground()) GTEST_SKIP() << "no threads here: every write happens at once";

    // A full disk in the background: the storage learns of it when the game collects, not before.
    engine::StorageFaults full;
    full.diskFullAfterBytes = 0;
    storage.InjectFaults(full);
    writer.Write([] { return std::string("a move"); });
    writer.Flush();
    EXPECT_EQ(storage.Saving().problem, engine::SaveProblem::DiskFull);
    EXPECT_EQ(writer.TakeFailures(), 1);
    storage.ClearFaults();
    writer.Write([] { return std::string("the next move"); });
    writer.Flush();
    EXPECT_TRUE(storage.Saving().IsOn()) << "room again: saving is back on";

    // A snapshot the game could not read is never written over, in the background either.
    engine::StorageFaults unreadable;
    unreadable.readError = EACCES;
    storage.InjectFaults(unreadable);
    EXPECT_EQ(storage.Read("saveinfo.json").outcome, engine::Storage::ReadOutcome::Unreadable);
    storage.ClearFaults();
    writer.Write([] { return std::string("over it"); });
    writer.Flush();
    EXPECT_EQ(writer.TakeFailures(), 1);
    EXPECT_EQ(storage.Read("saveinfo.json").text, "the next move");
}

}  // namespace
