// SPDX-License-Identifier: MIT
// A snapshot on disk when the play scene starts a level: one that fits the freshly built board
// goes on as saved and settles as the game would; one that does not fit leaves the level fresh,
// says why in one line and is deleted, so that it is not tried on every start.

#include <algorithm>
#include <functional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/play/PlayScene.h"

namespace play_test {
namespace {

using Lumiq::QueueInfo;
using Lumiq::SaveInfo;
using Lumiq::TileInfo;

const std::vector<int> kTriples = {0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4};

// Where the level file of the play scene fixture puts a tile: five columns, three rows.
Vector3 OriginOf(int id) {
    return {static_cast<float>((id % 5) * 1.2 - 2.4), static_cast<float>(1.2 - (id / 5) * 1.2), 0.0f};
}

// The level as the game saves it with the pictures of kTriples, the tiles `gone` matched away and
// `row` standing in the tray from the left; the extra slot still locked.
SaveInfo Saved(int level, const std::set<int>& gone, const std::vector<int>& row) {
    SaveInfo info;
    info.Level = level;
    for (int id = 0; id < kTileCount; ++id)
        if (!gone.count(id)) info.TileInfoList.push_back({id, OriginOf(id), kTriples[static_cast<std::size_t>(id)]});
    for (int slot = 0; slot <= kOrdinarySlots; ++slot) {
        const int tile = static_cast<std::size_t>(slot) < row.size() ? row[static_cast<std::size_t>(slot)] : -1;
        info.QueueInfoList.push_back({slot, tile, slot == kOrdinarySlots});
    }
    return info;
}

TileInfo& EntryOf(SaveInfo& info, int id) {
    for (TileInfo& tile : info.TileInfoList)
        if (tile.UniqueID == id) return tile;
    throw std::logic_error("no entry for tile " + std::to_string(id));
}

class ResumeAtStart : public PlayScene {
protected:
    void WriteSnapshot(const SaveInfo& info) { WriteText(engine::ToJson(info)); }
    void WriteText(const std::string& text) {
        ASSERT_TRUE(tw.world().storage().WriteAtomic(Lumiq::SaveProcessManager::kSaveFileName, text));
    }
    // Wakes the play scene on `level` and runs until `done` holds.
    void WakeUntil(int level, const std::function<bool()>& done) {
        levels->SelectedLevel = level;
        playObject->SetActive(true);
        ASSERT_TRUE(tw.RunUntil(done, 5.0));
        tw.Advance(0.6);
    }
    const std::shared_ptr<const engine::Sprite>& PictureOn(int id) const {
        return TileAt(id)->icon->gameObject()->GetComponent<engine::SpriteRenderer>()->sprite();
    }
    // The level as dealt: every tile on the board and free, the tray empty, the extra slot locked.
    void ExpectFreshLevel() {
        ASSERT_NE(board(), nullptr);
        EXPECT_TRUE(IsPlaying());
        EXPECT_EQ(board()->TileList().size(), static_cast<std::size_t>(kTileCount));
        for (const auto& tile : board()->TileList()) {
            EXPECT_FALSE(tile->IsSelected()) << tile->UniqueID;
            EXPECT_TRUE(tile->IsActivated) << tile->UniqueID;
        }
        EXPECT_TRUE(TrayRow().empty());
        EXPECT_TRUE(tray->IsExistLockedQueue());
        EXPECT_FALSE(log.Contains("Resumed level"));
    }
};

TEST_F(ResumeAtStart, AFittingSnapshotGoesOnAsSaved) {
    // After a match, a shuffle (new pictures on the board, the list reordered) and the extra slot.
    SaveInfo info = Saved(1, {0, 1, 2}, {3, 4});
    const std::vector<std::pair<int, int>> shuffled = {{6, 5}, {7, 3}, {8, 2},  {9, 5},  {10, 2},
                                                       {11, 3}, {12, 3}, {13, 5}, {14, 2}};
    for (const auto& [id, picture] : shuffled) EntryOf(info, id).PatternIndex = picture;
    std::reverse(info.TileInfoList.begin(), info.TileInfoList.end());
    info.QueueInfoList.back().IsLocked = false;
    WriteSnapshot(info);

    StartAt(1);

    std::vector<int> order;
    for (const auto& tile : board()->TileList()) order.push_back(tile->UniqueID);
    EXPECT_EQ(order, (std::vector<int>{14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3}));
    for (const TileInfo& saved : info.TileInfoList) {
        SCOPED_TRACE(saved.UniqueID);
        EXPECT_EQ(TileAt(saved.UniqueID)->PatternIndex, saved.PatternIndex);
        EXPECT_EQ(PictureOn(saved.UniqueID), patterns[static_cast<std::size_t>(saved.PatternIndex)]);
        const bool inTray = saved.UniqueID == 3 || saved.UniqueID == 4;
        EXPECT_EQ(TileAt(saved.UniqueID)->IsSelected(), inTray);
        if (!inTray) {
            EXPECT_TRUE(TileAt(saved.UniqueID)->IsActivated);
        }
    }
    EXPECT_EQ(TrayRow(), (std::vector<int>{3, 4}));
    EXPECT_FALSE(tray->IsExistLockedQueue());
    EXPECT_TRUE(log.HasLine("Resumed level 1: 10 tiles on the board, 2 in the tray"));
    EXPECT_FALSE(TutorialShown()) << "level 1 is under way, not starting";
    EXPECT_EQ(engine::ToJson(*Snapshot()), engine::ToJson(info)) << "nothing was saved over it";
}

TEST_F(ResumeAtStart, ATrayLeftHoldingThreeAlikeMatchesAtOnce) {
    // Closed between the third take and the tray's settling test.
    WriteSnapshot(Saved(2, {}, {0, 1, 2}));
    StartAt(2);
    EXPECT_TRUE(TrayRow().empty());
    EXPECT_EQ(board()->TileList().size(), static_cast<std::size_t>(kTileCount - 3));
    for (int id : {0, 1, 2}) EXPECT_EQ(TileAt(id), nullptr);
    const auto saved = Snapshot();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->TileInfoList.size(), static_cast<std::size_t>(kTileCount - 3));
    EXPECT_TRUE(IsPlaying());
}

TEST_F(ResumeAtStart, AFullTrayIsJudgedAtOnce) {
    WriteSnapshot(Saved(2, {}, {0, 1, 3, 4, 6, 7, 9}));
    StartAt(2);
    EXPECT_EQ(DialogText(), Phrase("Comment_UnLockQueue"));
}

TEST_F(ResumeAtStart, AFullTrayWithNoSlotLeftToEarnIsLost) {
    SaveInfo info = Saved(2, {}, {0, 1, 3, 4, 6, 7, 9, 10});
    info.QueueInfoList.back().IsLocked = false;
    WriteSnapshot(info);
    WakeUntil(2, [this] { return play->IsGameOver() && !play->IsCleared(); });
    EXPECT_FALSE(SnapshotExists());
}

struct Misfit {
    const char* name;
    std::function<void(SaveInfo&)> spoil;
    std::string why;
};

void PrintTo(const Misfit& misfit, std::ostream* out) { *out << misfit.name; }

const Misfit kMisfits[] = {
    {"UnknownTile", [](SaveInfo& s) { s.TileInfoList.push_back({99, {}, 0}); }, "tile 99 is not on this board"},
    {"TileWithoutItsNumber", [](SaveInfo& s) { s.TileInfoList.push_back(TileInfo{}); }, "tile -1 is not on this board"},
    {"TileListedTwice", [](SaveInfo& s) { s.TileInfoList.push_back(EntryOf(s, 5)); }, "tile 5 is listed twice"},
    {"PictureOutOfRange", [](SaveInfo& s) { EntryOf(s, 7).PatternIndex = 6; },
     "tile 7 shows picture 6, the game has 6 pictures"},
    {"NegativePicture", [](SaveInfo& s) { EntryOf(s, 7).PatternIndex = -1; },
     "tile 7 shows picture -1, the game has 6 pictures"},
    {"TileMovedByANewerLevelFile", [](SaveInfo& s) { EntryOf(s, 8).OriginPos.x += 0.5f; },
     "tile 8 stood at (1.70, 0.00, 0.00), the level puts it at (1.20, 0.00, 0.00)"},
    {"PicturesNotInThrees", [](SaveInfo& s) { EntryOf(s, 14).PatternIndex = 3; },
     "picture 3 is on 4 tiles, so the board could never be cleared"},
    {"NoTiles",
     [](SaveInfo& s) {
         s.TileInfoList.clear();
         s.QueueInfoList.clear();
     },
     "it holds no tiles"},
    {"SlotOutsideTheTray", [](SaveInfo& s) { s.QueueInfoList.push_back({12, -1, false}); },
     "slot 12 is not in the tray"},
    {"SlotListedTwice", [](SaveInfo& s) { s.QueueInfoList.push_back({2, -1, false}); }, "slot 2 is listed twice"},
    {"OrdinarySlotLocked", [](SaveInfo& s) { s.QueueInfoList[5].IsLocked = true; },
     "slot 5 is locked but is no extra slot"},
    {"TrayTileNotAmongTheTiles", [](SaveInfo& s) { s.QueueInfoList[2].OverlapTileID = 0; },
     "tile 0 stands in slot 2 but is not among its tiles"},
    {"TileInTwoSlots", [](SaveInfo& s) { s.QueueInfoList[2].OverlapTileID = 3; },
     "tile 3 stands in two slots, 0 and 2"},
    {"MoreTrayTilesThanOpenSlots",
     [](SaveInfo& s) {
         for (std::size_t slot = 0; slot < s.QueueInfoList.size(); ++slot)
             s.QueueInfoList[slot].OverlapTileID = static_cast<int>(slot) + 3;
     },
     "8 tiles stand in the tray, which has 7 open slots"},
    {"LockedSlotHoldingATile", [](SaveInfo& s) { s.QueueInfoList.back().OverlapTileID = 5; },
     "slot 7 is locked but holds tile 5"},
};

class MisfitAtStart : public ResumeAtStart, public ::testing::WithParamInterface<Misfit> {};

TEST_P(MisfitAtStart, StartsTheLevelFreshSaysWhyAndDeletesTheSnapshot) {
    // Tiles 0 to 2 matched away, tiles 3 and 4 in the tray: the fitting snapshot this one spoils.
    SaveInfo info = Saved(2, {0, 1, 2}, {3, 4});
    GetParam().spoil(info);
    WriteSnapshot(info);

    StartAt(2);

    ExpectFreshLevel();
    EXPECT_TRUE(log.HasLine("Not resuming level 2: its snapshot does not fit the board (" + GetParam().why +
                            "); the level starts fresh"))
        << ::testing::PrintToString(log.Lines());
    EXPECT_FALSE(SnapshotExists());
}

INSTANTIATE_TEST_SUITE_P(Snapshots, MisfitAtStart, ::testing::ValuesIn(kMisfits),
                         [](const ::testing::TestParamInfo<Misfit>& c) { return c.param.name; });

TEST_F(ResumeAtStart, AnUnreadableSnapshotIsDeleted) {
    WriteText(R"({"Level":2,"TileInfoList":[{"UniqueID":0,"OriginPos":{"x":)");
    StartAt(2);
    ExpectFreshLevel();
    EXPECT_TRUE(log.HasLine("Ignoring the unreadable snapshot saveinfo.json"));
    EXPECT_FALSE(SnapshotExists());
}

TEST_F(ResumeAtStart, AnotherLevelsSnapshotIsLeftForItsFirstTake) {
    WriteSnapshot(Saved(3, {0, 1, 2}, {3, 4}));
    StartAt(2);
    ExpectFreshLevel();
    EXPECT_FALSE(log.Contains("Not resuming"));
    ASSERT_TRUE(SnapshotExists());
    EXPECT_EQ(Snapshot()->Level, 3);
}

}  // namespace
}  // namespace play_test
