// SPDX-License-Identifier: MIT
// The snapshot of an unfinished level ("saveinfo.json"): what it holds after each kind of move,
// its exact text, failed writes, damaged files, and putting a saved level back on a fresh board.

#include <set>

#include "engine/storage/StorageFaults.h"
#include "game/play/PlayScene.h"

namespace play_test {
namespace {

using Lumiq::SaveInfo;

// Plays level 2 through the PlayScene fixture and compares the saved record with the live board
// and tray, or plants file text and checks how it is read. Tile `id` gets pattern id / 3, so tiles
// 3, 4 and 5 share pattern 1 and taking all three makes a match. Tests that depend on which tiles
// match set these patterns after StartAt and before the first tap, since the tap is what writes
// the snapshot.
const std::vector<int> kTriples = {0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4};

class Snapshots : public PlayScene {
protected:
    // A missing file reads as empty text here, the same as an empty one.
    std::string FileText() { return tw.world().storage().ReadAll(Lumiq::SaveProcessManager::kSaveFileName).value_or(""); }
    // Goes straight to storage, past the game's own save code, so a test can plant any text. A
    // failed ASSERT leaves only this helper, not the test that called it.
    void WriteFile(const std::string& text) {
        ASSERT_TRUE(tw.world().storage().WriteAtomic(Lumiq::SaveProcessManager::kSaveFileName, text));
    }
};

TEST_F(Snapshots, FirstTakeRecordsEveryTileAndEverySlot) {
    StartAt(2);
    SetPatterns(kTriples);
    // Starting a level writes nothing; the first tile taken creates the file.
    ASSERT_FALSE(SnapshotExists());
    TapAndSettle({4});

    const auto saved = Snapshot();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->Level, 2);
    ASSERT_EQ(saved->TileInfoList.size(), static_cast<std::size_t>(kTileCount));
    for (int id = 0; id < kTileCount; ++id) {
        const Lumiq::TileInfo& info = saved->TileInfoList[static_cast<std::size_t>(id)];
        EXPECT_EQ(info.UniqueID, id);
        EXPECT_EQ(info.PatternIndex, kTriples[static_cast<std::size_t>(id)]);
        EXPECT_FLOAT_EQ(info.OriginPos.x, TileAt(id)->OriginPos.x);
        EXPECT_FLOAT_EQ(info.OriginPos.y, TileAt(id)->OriginPos.y);
    }
    // The ordinary slots plus one extra, which comes last and starts locked. Tile 4 stands in slot
    // 0, and -1 marks an empty slot.
    ASSERT_EQ(saved->QueueInfoList.size(), static_cast<std::size_t>(kOrdinarySlots + 1));
    for (std::size_t i = 0; i < saved->QueueInfoList.size(); ++i) {
        const Lumiq::QueueInfo& slot = saved->QueueInfoList[i];
        EXPECT_EQ(slot.Index, static_cast<int>(i));
        EXPECT_EQ(slot.OverlapTileID, i == 0 ? 4 : -1);
        EXPECT_EQ(slot.IsLocked, i == static_cast<std::size_t>(kOrdinarySlots));
    }
    // Lookup is by tile id: 7 / 3 gives pattern 2, and an id that is not in the record gives null.
    EXPECT_EQ(saved->GetTileInfo(7)->PatternIndex, 2);
    EXPECT_EQ(saved->GetTileInfo(99), nullptr);
}

TEST_F(Snapshots, FileIsOneCompactRecordInFieldOrder) {
    StartAt(2);
    TapAndSettle({0});
    const std::string text = FileText();
    const std::string origin = engine::ToJson(TileAt(0)->OriginPos);
    // Stops right before the pattern's value, because this test leaves the patterns as the level
    // dealt them.
    const std::string head = R"({"Level":2,"TileInfoList":[{"UniqueID":0,"OriginPos":)" + origin + R"(,"PatternIndex":)";
    // With a start position of 0, rfind can match only at the very beginning, so this is a prefix
    // check.
    EXPECT_EQ(text.rfind(head, 0), 0u) << text;
    EXPECT_NE(text.find(R"(],"QueueInfoList":[{"Index":0,"OverlapTileID":0,"IsLocked":false},)"), std::string::npos);
    EXPECT_NE(text.find(R"({"Index":7,"OverlapTileID":-1,"IsLocked":true}]})"), std::string::npos);
    EXPECT_EQ(text.find_first_of(" \n\t"), std::string::npos);
}

TEST_F(Snapshots, MatchedTilesLeaveTheSnapshot) {
    StartAt(2);
    SetPatterns(kTriples);
    // The patterns taken are 1, 0, 1, 1, so tile 5 completes the triple 3, 4, 5. Tile 0 is left
    // and must be recorded in slot 0, with the slots behind it empty.
    TapAndSettle({3, 0, 4, 5});
    const auto saved = Snapshot();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->TileInfoList.size(), static_cast<std::size_t>(kTileCount - 3));
    for (int gone : {3, 4, 5}) EXPECT_EQ(saved->GetTileInfo(gone), nullptr);
    std::vector<int> standing;
    for (const auto& slot : saved->QueueInfoList) standing.push_back(slot.OverlapTileID);
    EXPECT_EQ(standing, (std::vector<int>{0, -1, -1, -1, -1, -1, -1, -1}));
}

TEST_F(Snapshots, ShuffleIsRecordedInTheShuffledOrder) {
    options->SetShuffleCount(5);
    StartAt(2);
    SetPatterns(kTriples);
    TapAndSettle({0, 3});
    play->DoShuffle();
    // Read without advancing the clock: the shuffle has to be saved before DoShuffle returns.
    const auto saved = Snapshot();
    ASSERT_TRUE(saved);
    ASSERT_EQ(saved->TileInfoList.size(), board()->TileList().size());
    // Compared position by position, not by id, because the record must keep the order of the
    // board's list.
    for (std::size_t i = 0; i < saved->TileInfoList.size(); ++i) {
        const Lumiq::Tile* tile = board()->TileList()[i].Get();
        EXPECT_EQ(saved->TileInfoList[i].UniqueID, tile->UniqueID);
        EXPECT_EQ(saved->TileInfoList[i].PatternIndex, tile->PatternIndex);
    }
    // Tiles 0 and 3 were in the tray when the shuffle came, and they keep their patterns.
    EXPECT_EQ(saved->GetTileInfo(0)->PatternIndex, 0);
    EXPECT_EQ(saved->GetTileInfo(3)->PatternIndex, 1);
}

TEST_F(Snapshots, EndingTheLevelDeletesTheFile) {
    StartAt(2);
    SetPatterns(kTriples);
    // Four full triples, leaving three tiles on the board: the level is still unfinished, so the
    // file must still exist.
    TapAndSettle({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11});
    ASSERT_TRUE(SnapshotExists());
    TapAndSettle({12, 13, 14});
    ASSERT_TRUE(play->IsCleared());
    EXPECT_FALSE(SnapshotExists());

    saves->ResetSaveData();  // deleting what is not there is no error
    EXPECT_FALSE(SnapshotExists());
}

TEST_F(Snapshots, FailedWriteIsLoggedAndPlayGoesOn) {
    StartAt(2);
    SetPatterns(kTriples);
    TapAndSettle({0});
    const std::string before = FileText();
    engine::StorageFaults full;
    // Far less than a snapshot needs, so the next save runs out of space partway through.
    full.diskFullAfterBytes = 10;
    tw.world().storage().InjectFaults(full);

    TapAndSettle({3});

    EXPECT_TRUE(log.HasLine("Could not save the level in play to saveinfo.json"));
    // The move itself stands: tile 3 is in the tray although its snapshot could not be written.
    EXPECT_EQ(TrayRow(), (std::vector<int>{0, 3}));
    EXPECT_TRUE(IsPlaying());
    tw.world().storage().ClearFaults();
    EXPECT_EQ(FileText(), before);  // the last good snapshot is kept whole
}

TEST_F(Snapshots, DamagedOrMissingFilesReadAsNone) {
    StartAt(2);
    // With no file at all, loading fails just as it does for a damaged one.
    EXPECT_FALSE(saves->LoadFromJSon());
    EXPECT_FALSE(saves->IsExistPrevData(2));

    const char* damaged[] = {
        R"({"Level":2,"TileInfoList":[{"UniqueID":0,"OriginPos":{"x":0,)",  // cut short
        R"({"Level":"two","TileInfoList":[],"QueueInfoList":[]})",           // wrong type
        R"([1,2,3])",                                                        // not a record
    };
    for (const char* text : damaged) {
        SCOPED_TRACE(text);
        WriteFile(text);
        // Otherwise the line logged for an earlier text would satisfy the check for this one.
        log.Clear();
        EXPECT_FALSE(saves->LoadFromJSon());
        EXPECT_FALSE(saves->IsExistPrevData(2));
        EXPECT_TRUE(log.HasLine("Ignoring the unreadable snapshot saveinfo.json"));
    }

    // A readable record counts even with empty lists; what decides is that its level equals the
    // one asked for, so 2 is accepted and 3 is not.
    WriteFile(R"({"Level":2,"TileInfoList":[],"QueueInfoList":[]})");
    EXPECT_TRUE(saves->IsExistPrevData(2));
    EXPECT_FALSE(saves->IsExistPrevData(3));
}

TEST_F(Snapshots, SavedLevelIsPutBackOnAFreshBoard) {
    options->SetShuffleCount(5);
    StartAt(2);
    SetPatterns(kTriples);
    // Tiles 0, 1 and 2 match and leave; 3, 6 and 9 have three different patterns and stay in the
    // tray. That makes 12 saved tiles, three of them in slots.
    TapAndSettle({0, 1, 2, 3, 6, 9});  // the first triple is matched
    play->DoShuffle();
    // Opens the extra slot, so the snapshot also has to carry the unlocked state through the
    // restore.
    play->EnableLockedQueue();
    // A copy in memory, taken before the retry, so the restored board is compared with what was
    // saved and not with the file as it is later.
    const SaveInfo saved = *Snapshot();
    const std::vector<int> row = TrayRow();

    play->ProcessRetryLevel();  // a fresh board of the same level; the file stays
    // Waits until all 15 tiles are back and the tray is empty, so the restore really has three
    // tiles to remove and three to put into slots.
    ASSERT_TRUE(tw.RunUntil([this] { return TrayRow().empty() && board()->TileList().size() == 15u; }, 2.0));
    tray->ClearQueue();
    saves->LoadSaveData(board(), tray);
    tw.Advance(0.5);

    std::set<int> restoredIds;
    for (const auto& tile : board()->TileList()) {
        restoredIds.insert(tile->UniqueID);
        ASSERT_NE(saved.GetTileInfo(tile->UniqueID), nullptr);
        EXPECT_EQ(tile->PatternIndex, saved.GetTileInfo(tile->UniqueID)->PatternIndex);
    }
    // Each restored id was found in the record above, so an equal count means the two sets of ids
    // are the same.
    EXPECT_EQ(restoredIds.size(), saved.TileInfoList.size());
    EXPECT_EQ(TrayRow(), row);
    EXPECT_FALSE(tray->IsExistLockedQueue());
    for (int id : row) EXPECT_TRUE(TileAt(id)->IsSelected());
}

TEST_F(Snapshots, SnapshotThatDoesNotFitTheBoardIsIgnored) {
    StartAt(2);
    SetPatterns(kTriples);
    // The first names a pattern, 99, that this board does not have; the second puts tile 5 into
    // two slots at once.
    const char* unfit[] = {
        R"({"Level":2,"TileInfoList":[{"UniqueID":0,"OriginPos":{"x":0,"y":0,"z":0},"PatternIndex":99}],"QueueInfoList":[]})",
        R"({"Level":2,"TileInfoList":[],"QueueInfoList":[{"Index":0,"OverlapTileID":5,"IsLocked":false},{"Index":1,"OverlapTileID":5,"IsLocked":false}]})",
    };
    for (const char* text : unfit) {
        SCOPED_TRACE(text);
        WriteFile(text);
        log.Clear();
        saves->LoadSaveData(board(), tray);
        EXPECT_TRUE(log.HasLine("Ignoring the snapshot saveinfo.json: it does not fit this board"));
        // The record is refused as a whole: no tile is removed although the lists name one tile or
        // none, the tray stays empty, and tile 0 does not take pattern 99.
        EXPECT_EQ(board()->TileList().size(), static_cast<std::size_t>(kTileCount));
        EXPECT_TRUE(TrayRow().empty());
        EXPECT_EQ(TileAt(0)->PatternIndex, 0);
    }
}

}  // namespace
}  // namespace play_test
