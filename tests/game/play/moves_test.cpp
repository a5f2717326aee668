// SPDX-License-Identifier: MIT
// Level play: taking tiles, matches and combos, the full tray, game over, the clear sequence and
// the three items, played through taps on the board of a small play scene.

#include <algorithm>
#include <map>

#include "game/play/PlayScene.h"

namespace play_test {
namespace {

using Lumiq::ItemType;
using platform::HapticKind;

// Tiles 0-2 show pattern 0, 3-5 pattern 1, and so on: five triples.
const std::vector<int> kTriples = {0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4};
// The first seven tiles hold no triple, so taking them fills the ordinary slots.
const std::vector<int> kPairs = {0, 0, 1, 1, 2, 2, 3, 4, 5, 3, 4, 5, 0, 1, 2};

// Keeps the order and drops all other sounds, so {"pickup", "match", "drop", "combo"} becomes
// {"match", "combo"} and a test can compare the run of matches exactly.
std::vector<std::string> MatchSounds(const std::vector<std::string>& heard) {
    std::vector<std::string> out;
    for (const std::string& name : heard)
        if (name == "match" || name == "combo") out.push_back(name);
    return out;
}

// Most tests here play level 2, because undo and shuffle cost nothing on level 1 and their counts
// would not move.
class PlayMoves : public PlayScene {};

// Needs no world, so it is a plain TEST without the scene.
TEST(ItemTypeNames, NameTheRewardedVideos) {
    EXPECT_EQ(Lumiq::ToString(ItemType::Undo), "Undo");
    EXPECT_EQ(Lumiq::ToString(ItemType::Shuffle), "Shuffle");
    EXPECT_EQ(Lumiq::ToString(ItemType::Slot), "Slot");
}

// Follows one match through all its effects: tray, board, sound, combo count, haptics and the
// saved snapshot.
TEST_F(PlayMoves, ThirdTileOfAPatternIsMatchedSavedAndSounded) {
    StartAt(2);
    SetPatterns(kTriples);
    TapAndSettle({0, 1});
    EXPECT_EQ(TrayRow(), (std::vector<int>{0, 1}));
    // The first two takes are left out, so the sounds and haptics below belong to the third take
    // and its match.
    ForgetSenses();

    Tap(TileAt(2));
    tw.Step();
    EXPECT_EQ(TrayRow(), (std::vector<int>{0, 1, 2}));  // stands in the tray until the tray settles
    tw.Advance(0.35);

    EXPECT_TRUE(TrayRow().empty());
    // Tiles in the tray stay on the board's list until they are matched: 15 less 3 leaves 12, the
    // same number the snapshot must hold.
    EXPECT_EQ(board()->TileList().size(), 12u);
    EXPECT_EQ(TileAt(0), nullptr);
    EXPECT_EQ(HeardBesidesTaps(), (std::vector<std::string>{"match"}));
    EXPECT_EQ(play->ComboCount(), 1);
    const std::vector<HapticKind> felt = Felt();
    EXPECT_EQ(std::count(felt.begin(), felt.end(), HapticKind::MediumImpact), 1);  // the take
    EXPECT_EQ(std::count(felt.begin(), felt.end(), HapticKind::Success), 1);       // the match
    const auto saved = Snapshot();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->TileInfoList.size(), 12u);
}

TEST_F(PlayMoves, ConsecutiveMatchingTakesPlayComboUntilATakeMatchesNothing) {
    StartAt(2);
    SetPatterns(kTriples);
    // Two pairs are laid ready, so the next two taps can each complete a triple with no take
    // between them.
    TapAndSettle({0, 1, 3, 4});
    ForgetSenses();

    TapAndSettle({2});  // completes pattern 0 after takes that matched nothing
    EXPECT_EQ(play->ComboCount(), 1);
    TapAndSettle({5});  // completes pattern 1 right after
    TapAndSettle({6});  // matches nothing
    EXPECT_EQ(play->ComboCount(), 0);
    // Tile 6 set the count back to 0, so the triple 6, 7, 8 starts a new run and sounds as a
    // match, not a combo.
    TapAndSettle({7, 8});
    EXPECT_EQ(MatchSounds(Heard()), (std::vector<std::string>{"match", "combo", "match"}));
}

TEST_F(PlayMoves, TwoTriplesCompletedBeforeOneTestMatchOneAfterTheOther) {
    StartAt(2);
    SetPatterns(kTriples);
    TapAndSettle({0, 1, 3, 4});
    ForgetSenses();

    // No settling time between the two taps: both third tiles are in the tray before the first
    // test runs. The two triples must still go one after the other, the second as a combo.
    Tap(TileAt(2));
    Tap(TileAt(5));
    tw.Advance(1.0);

    EXPECT_TRUE(TrayRow().empty());
    // Two triples are gone: 15 less 6.
    EXPECT_EQ(board()->TileList().size(), 9u);
    EXPECT_EQ(MatchSounds(Heard()), (std::vector<std::string>{"match", "combo"}));
}

TEST_F(PlayMoves, FullTrayWithALockedSlotOffersItAndDecliningLoses) {
    StartAt(2);
    SetPatterns(kPairs);
    // Patterns 0, 0, 1, 1, 2, 2 stand in the tray; tile 6 brings pattern 3, so the seventh slot
    // fills without a triple.
    TapAndSettle({0, 1, 2, 3, 4, 5});
    ForgetSenses();
    TapAndSettle({6});

    EXPECT_EQ(DialogText(), Phrase("Comment_UnLockQueue"));
    const std::vector<std::string> heard = HeardBesidesTaps();
    EXPECT_NE(std::find(heard.begin(), heard.end(), "warn"), heard.end());
    // The question alone does not end the level; declining it does, and that also removes the
    // snapshot.
    EXPECT_TRUE(IsPlaying());

    Decline();
    EXPECT_TRUE(play->IsGameOver());
    EXPECT_FALSE(play->IsCleared());
    EXPECT_TRUE(log.HasLine("GameOver!"));
    EXPECT_FALSE(SnapshotExists());
}

TEST_F(PlayMoves, EarnedExtraSlotTakesTheNextTileAndIsSaved) {
    StartAt(2);
    SetPatterns(kPairs);
    TapAndSettle({0, 1, 2, 3, 4, 5, 6});
    ASSERT_EQ(DialogText(), Phrase("Comment_UnLockQueue"));
    Accept();  // no reward yet: the level stays in play with a full tray
    EXPECT_TRUE(IsPlaying());

    ForgetSenses();
    // Called directly, in place of the reward that would lead to it.
    play->EnableLockedQueue();
    EXPECT_FALSE(tray->IsExistLockedQueue());
    EXPECT_EQ(HeardBesidesTaps(), (std::vector<std::string>{"refill"}));
    ASSERT_TRUE(Snapshot());
    // The extra slot is the last in the tray and therefore the last in the saved list.
    EXPECT_FALSE(Snapshot()->QueueInfoList.back().IsLocked);

    Tap(TileAt(12));  // the third tile of pattern 0 lands in the freed slot
    tw.Step();
    // Eight tiles stand in the tray for a moment; once the test has run, tiles 0, 1 and 12 are
    // gone and five are left.
    EXPECT_EQ(TrayRow().size(), 8u);
    tw.Advance(0.35);
    EXPECT_EQ(TrayRow().size(), 5u);
    EXPECT_TRUE(IsPlaying());
}

// Two paths lead to the same verdict here, the pending test and the refused tap. One warning and
// one lost game show that the second path does not repeat the first.
TEST_F(PlayMoves, RefusedTapWhileATestIsPendingOffersTheSlotOnce) {
    StartAt(2);
    SetPatterns(kPairs);
    TapAndSettle({0, 1, 2, 3, 4, 5});
    ForgetSenses();
    Tap(TileAt(6));  // fills the tray; its test is 0.2 s away
    Tap(TileAt(7));  // refused: judged at once
    tw.Advance(0.5);

    const std::vector<std::string> heard = HeardBesidesTaps();
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "warn"), 1);
    EXPECT_EQ(DialogText(), Phrase("Comment_UnLockQueue"));
    Decline();
    EXPECT_EQ(log.Count("GameOver!"), 1u);
}

TEST_F(PlayMoves, FullTrayWithoutALockedSlotLosesOnceAndShowsTheScreenLater) {
    StartAt(2);
    SetPatterns(kPairs);
    // Opened before any take, so the tray holds eight tiles and there is no slot left to offer.
    play->EnableLockedQueue();
    TapAndSettle({0, 1, 2, 3, 4, 5, 6});
    // Tile 9 is the second of pattern 3 after tile 6, so all eight slots are full with no triple
    // among them.
    Tap(TileAt(9));  // fills the eighth slot without a match
    Tap(TileAt(10));  // refused while the test of the previous take is pending
    tw.Step();
    ASSERT_TRUE(play->IsGameOver());
    EXPECT_EQ(messages->CurrentMessage(), nullptr);
    EXPECT_FALSE(SnapshotExists());

    // Together the two waits place the opening of the screen between about 2.1 and 2.5 seconds
    // after the loss.
    tw.Advance(2.1);
    EXPECT_EQ(gameOver->overlay->Base->color().a, 0.0f) << "the game-over screen opened too early";
    tw.Advance(0.4);
    EXPECT_GT(gameOver->overlay->Base->color().a, 0.0f);
    EXPECT_EQ(log.Count("GameOver!"), 1u);
    const std::vector<std::string> heard = Heard();
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "gameover"), 1);
}

TEST_F(PlayMoves, LastMatchClearsTheLevel) {
    StartAt(2);
    SetPatterns(kTriples);
    // Four triples have gone by now, and tiles 12 and 13 wait in the tray for the last one.
    TapAndSettle({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13});
    ASSERT_TRUE(SnapshotExists());
    Tap(TileAt(14));
    ASSERT_TRUE(tw.RunUntil([this] { return play->IsCleared(); }, 2.0));
    const double clearedAt = tw.world().time();

    EXPECT_FALSE(play->IsGameOver());
    EXPECT_TRUE(log.HasLine("Level cleared: 2"));
    EXPECT_GE(levels->SavedLevel(), 2);
    EXPECT_FALSE(SnapshotExists());

    ASSERT_TRUE(tw.RunUntil([this] { return levelClear->overlay->Base->color().a > 0.0f; }, 3.0));
    // The popup's backdrop must begin to show 1.7 s after the level counts as cleared, give or
    // take 0.05 s.
    EXPECT_NEAR(tw.world().time() - clearedAt, 1.7, 0.05);
    const std::vector<std::string> heard = Heard();
    EXPECT_NE(std::find(heard.begin(), heard.end(), "clear"), heard.end());
}

TEST_F(PlayMoves, UndoIsFreeOnLevelOneOnly) {
    struct Case {
        int level;
        int countAfter;
    };
    // The order matters: the count is set to 1 once, level 1 must leave it there, and level 2 then
    // spends it and ends at 0.
    for (const Case c : {Case{1, 1}, Case{2, 0}}) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        if (c.level == 1) {
            options->SetUndoCount(1);
            StartAt(1);
        } else {
            // The controller is already awake, so the second level is loaded directly and given
            // the same settling time as in StartAt.
            play->LoadLevel(2);
            tw.RunUntil([this] { return IsPlaying(); }, 3.0);
            tw.Advance(0.6);
        }
        SetPatterns(kPairs);
        TapAndSettle({0, 1});
        ForgetSenses();
        play->DoUndo();
        tw.Advance(0.5);
        // Undo takes back the latest take, tile 1, and leaves tile 0 in the tray.
        EXPECT_EQ(TrayRow(), (std::vector<int>{0}));
        EXPECT_EQ(options->UndoCount(), c.countAfter);
        // A count of zero is shown as "x" instead of a number.
        EXPECT_EQ(undoText->text(), c.countAfter > 0 ? std::to_string(c.countAfter) : "x");
        EXPECT_EQ(MatchSounds(Heard()).size(), 0u);
    }
    play->DoUndo();  // none left on level 2
    EXPECT_EQ(DialogText(), Phrase("Comment_Charge"));
    EXPECT_EQ(TrayRow(), (std::vector<int>{0}));
    Accept();  // without the rewarded video nothing changes
    EXPECT_EQ(options->UndoCount(), 0);
}

TEST_F(PlayMoves, UndoOnAnEmptyTrayKeepsTheCountAndSaves) {
    options->SetUndoCount(3);
    StartAt(2);
    // Starting a level writes no snapshot, so the one found below comes from the undo, which saves
    // and sounds even with nothing to take back.
    ASSERT_FALSE(SnapshotExists());
    play->DoUndo();
    EXPECT_EQ(options->UndoCount(), 3);
    EXPECT_EQ(HeardBesidesTaps(), (std::vector<std::string>{"item"}));
    EXPECT_TRUE(SnapshotExists());
}

TEST_F(PlayMoves, ShuffleRedealsTheBoardAndKeepsTheTray) {
    for (int level : {1, 2}) {
        SCOPED_TRACE("level " + std::to_string(level));
        // Set again for each level: level 1 keeps the 4, level 2 goes down to 3.
        options->SetShuffleCount(4);
        if (level == 1) {
            StartAt(1);
        } else {
            play->LoadLevel(2);
            tw.RunUntil([this] { return IsPlaying(); }, 3.0);
            tw.Advance(0.6);
        }
        SetPatterns(kTriples);
        TapAndSettle({0, 3});
        std::map<int, int> before;
        // Counts the tiles of each pattern, the two in the tray included. Equal counts afterwards
        // mean the shuffle moved patterns about without adding or losing one, so the board still
        // consists of triples.
        for (const auto& t : board()->TileList()) ++before[t->PatternIndex];
        ForgetSenses();

        play->DoShuffle();

        EXPECT_EQ(TileAt(0)->PatternIndex, 0);
        EXPECT_EQ(TileAt(3)->PatternIndex, 1);
        std::map<int, int> after;
        for (const auto& t : board()->TileList()) ++after[t->PatternIndex];
        EXPECT_EQ(after, before);
        EXPECT_EQ(options->ShuffleCount(), level == 1 ? 4 : 3);
        EXPECT_EQ(shuffleText->text(), level == 1 ? "4" : "3");
        EXPECT_EQ(HeardBesidesTaps(), (std::vector<std::string>{"item"}));
        const auto saved = Snapshot();
        ASSERT_TRUE(saved);
        ASSERT_EQ(saved->TileInfoList.size(), board()->TileList().size());
        // The saved tiles must also stand in the same order as the board's list.
        for (std::size_t i = 0; i < saved->TileInfoList.size(); ++i)
            EXPECT_EQ(saved->TileInfoList[i].UniqueID, board()->TileList()[i]->UniqueID);
    }
    options->SetShuffleCount(0);
    play->DoShuffle();
    EXPECT_EQ(DialogText(), Phrase("Comment_Charge"));
}

TEST_F(PlayMoves, RechargesAddTheirDefaultInEveryState) {
    StartAt(2);
    options->SetUndoCount(2);
    options->DefaultUndoCount = 5;
    options->SetShuffleCount(0);
    options->DefaultShuffleCount = 3;
    play->GameOver();  // recharges still count after the level has ended

    play->ChargeUndoCount();
    play->ChargeShuffleCount();

    // The default is added to what is there, not put in its place: 2 and 5 make 7, and 0 and 3
    // make 3.
    EXPECT_EQ(options->UndoCount(), 7);
    EXPECT_EQ(undoText->text(), "7");
    EXPECT_EQ(options->ShuffleCount(), 3);
    EXPECT_EQ(shuffleText->text(), "3");
    const std::vector<std::string> heard = Heard();
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "refill"), 2);
}

TEST_F(PlayMoves, ItemsAndTapsAreIgnoredOnceTheLevelIsLost) {
    options->SetUndoCount(3);
    options->SetShuffleCount(3);
    StartAt(2);
    SetPatterns(kTriples);
    // Gives undo a tile to take back and shuffle a board to redeal, so that nothing changing below
    // is due to the lost level.
    TapAndSettle({0, 3});
    play->GameOver();
    tw.Step();
    ForgetSenses();
    std::vector<int> patternsBefore;
    for (const auto& t : board()->TileList()) patternsBefore.push_back(t->PatternIndex);

    play->DoUndo();
    play->DoShuffle();
    Tap(TileAt(6));
    tw.Advance(0.3);

    EXPECT_EQ(TrayRow(), (std::vector<int>{0, 3}));
    EXPECT_EQ(options->UndoCount(), 3);
    EXPECT_EQ(options->ShuffleCount(), 3);
    std::vector<int> patternsAfter;
    for (const auto& t : board()->TileList()) patternsAfter.push_back(t->PatternIndex);
    EXPECT_EQ(patternsAfter, patternsBefore);
    // The ignored items must not open the recharge question either.
    EXPECT_EQ(messages->CurrentMessage(), nullptr);
}

}  // namespace
}  // namespace play_test
