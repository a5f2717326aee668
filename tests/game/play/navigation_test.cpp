// SPDX-License-Identifier: MIT
// Level play: the scene coming up, loading and placing levels behind the cover, and moving
// between levels (previous, next, retry, restart, next after a clear) or leaving.

#include "game/play/PlayScene.h"

namespace play_test {
namespace {

// Fifteen pattern numbers in which the first seven are 0, 0, 1, 1, 2, 2, 3. No number comes up
// three times among them, so a test that taps tiles 0 to 6 gets no match and runs into the loss.
// Changing the first seven entries would break the tests that need one.
const std::vector<int> kPairs = {0, 0, 1, 1, 2, 2, 3, 4, 5, 3, 4, 5, 0, 1, 2};

class PlayNavigation : public PlayScene {
protected:
    void SetUp() override {
        PlayScene::SetUp();
        // The main menu is an empty scene under its real name, so leaving play shows as a change
        // of the active scene.
        tw.world().RegisterScene("MainScene", [] {});
    }
    // Runs until a board other than `previous` is placed for `level` and play has begun on it.
    void ExpectPlaying(int level, const engine::Ref<Lumiq::Board>& previous) {
        // An empty `previous` accepts the first board placed. The test for a non-null board comes
        // first because `previous` itself turns null once its board is destroyed. A failure here
        // ends this helper alone; the calling test runs on.
        ASSERT_TRUE(tw.RunUntil(
            [&] { return board() && board() != previous.Get() && IsPlaying() && levels->SelectedLevel == level; }, 3.0));
        // Play can begin while the scene is still animating, so the checks, here and in callers,
        // read settled values.
        tw.Advance(0.6);
        EXPECT_EQ(levelLabel->text(), std::to_string(level));
        ASSERT_NE(board(), nullptr);
        EXPECT_EQ(board()->TileList().size(), static_cast<std::size_t>(kTileCount));
        EXPECT_TRUE(TrayRow().empty());
        EXPECT_TRUE(tray->IsExistLockedQueue());
        EXPECT_EQ(play->ComboCount(), 0);
        EXPECT_EQ(TutorialShown(), level == 1);
    }
    // True just for a practically opaque cover. A half-faded one at 0.5 counts as uncovered, so a
    // false result doesn't mean that the cover is gone.
    bool Covered() const { return cover->Base->color().a > 0.99f; }
    bool InMainMenu() { return tw.world().activeScene() == "MainScene"; }
};

TEST_F(PlayNavigation, SceneWaitsBehindTheCoverThenPlaysTheSelectedLevel) {
    // The level has to be chosen before the object is activated, since activation starts the
    // loading.
    levels->SelectedLevel = 2;
    playObject->SetActive(true);
    EXPECT_TRUE(Covered());
    // Both end flags are set while no board is in play, so "playing" means that neither is.
    EXPECT_TRUE(play->IsCleared());
    EXPECT_TRUE(play->IsGameOver());
    EXPECT_EQ(tray->transform()->localScale().x, 0.0f);
    EXPECT_EQ(undoText->text(), std::to_string(options->UndoCount()));

    ExpectPlaying(2, {});
    EXPECT_FALSE(Covered());
    EXPECT_EQ(board()->transform()->parent(), play->PlayArea->transform());
    EXPECT_GT(tray->transform()->localScale().x, 0.99f);
}

TEST_F(PlayNavigation, LevelOneShowsTheTutorialAndOtherLevelsHideIt) {
    StartAt(1);
    EXPECT_TRUE(TutorialShown());
    // Next is refused unless the current level has been cleared, so level 1 has to be saved before
    // level 2 can be asked for.
    levels->SetSavedLevel(1);
    const engine::Ref<Lumiq::Board> first = board();
    play->DoNextLevel();
    Accept();
    ExpectPlaying(2, first);
}

TEST_F(PlayNavigation, RefusedLevelChangesOnlyExplain) {
    struct Case {
        int level;
        // Level 2 with 1 saved is the nearest refusal: the level being played is one above the
        // highest cleared.
        int saved;
        bool previous;  // the Prev level button, else the Next level button
        const char* phrase;
    };
    const Case cases[] = {
        {1, 0, true, "Comment_IsFirstLevel"},
        {2, 1, false, "Comment_NotAllowNextLevel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.phrase);
        levels->SetSavedLevel(c.saved);
        // The first case finds the scene inactive and starts it at level 1; the second loads level
        // 2 into the running scene.
        if (playObject->activeSelf()) {
            play->LoadLevel(c.level);
        } else {
            StartAt(c.level);
        }
        tw.Advance(0.5);
        const engine::Ref<Lumiq::Board> before = board();
        if (c.previous) {
            play->DoPrevLevel();
        } else {
            play->DoNextLevel();
        }
        EXPECT_EQ(DialogText(), Phrase(c.phrase));
        Accept();
        // Leaves time for a wrongly started load to show itself as a cover, another level or
        // another board.
        tw.Advance(1.0);
        EXPECT_FALSE(Covered());
        EXPECT_EQ(levels->SelectedLevel, c.level);
        EXPECT_EQ(before.Get(), board());
    }
}

TEST_F(PlayNavigation, PrevAndNextLevelButtonsLoadTheNeighbourAndKeepTheSnapshot) {
    StartAt(3);
    SetPatterns(kPairs);
    // One tap is enough to have a snapshot of level 3 written, which the check after the move
    // relies on.
    TapAndSettle({0});
    const engine::Ref<Lumiq::Board> old = board();

    play->DoPrevLevel();
    EXPECT_EQ(DialogText(), Phrase("Comment_LoadPrevLevel"));
    Accept();
    ExpectPlaying(2, old);
    // The reference turns null with its object, so this shows that the old board was destroyed and
    // not merely replaced.
    EXPECT_FALSE(old);
    ASSERT_TRUE(Snapshot());
    EXPECT_EQ(Snapshot()->Level, 3);  // the old level's snapshot until the first save of this one

    levels->SetSavedLevel(3);
    const engine::Ref<Lumiq::Board> second = board();
    play->DoNextLevel();
    EXPECT_EQ(DialogText(), Phrase("Comment_LoadNextLevel"));
    Accept();
    ExpectPlaying(3, second);

    play->DoPrevLevel();
    Decline();
    tw.Advance(1.0);
    EXPECT_EQ(levels->SelectedLevel, 3);
}

// The Process calls skip the dialogs and refusals of the Do calls. With level 1 as the highest
// cleared, going back from level 1 leads to 1 + 1 = 2.
TEST_F(PlayNavigation, LevelChoiceFallBacksOfDirectCalls) {
    StartAt(1);
    levels->SetSavedLevel(1);
    engine::Ref<Lumiq::Board> before = board();
    play->ProcessPrevLevel();  // before level 1: the level after the highest cleared
    ExpectPlaying(2, before);
    before = board();
    play->ProcessNextLevel();  // level 2 was never cleared: back to level 1
    ExpectPlaying(1, before);
}

TEST_F(PlayNavigation, NextAfterTheLastLevelWasReplayedFailsToLoadAndLeaves) {
    // Having cleared level 3 makes Next permissible there, so the request gets as far as loading
    // level 4, which has no data.
    levels->SetSavedLevel(3);
    StartAt(3);
    SetPatterns(kPairs);
    TapAndSettle({0});
    play->DoNextLevel();
    Accept();
    ASSERT_TRUE(tw.RunUntil([this] { return messages->IsOpen(); }, 2.0));

    EXPECT_TRUE(log.HasLine("Could not found leveldata: 4"));
    EXPECT_EQ(DialogText(), Phrase("Comment_LoadLevelFailed"));
    // The failed load leaves the cover up with the dialog over it. The snapshot lasts until the
    // player declines and leaves.
    EXPECT_TRUE(Covered());
    EXPECT_TRUE(SnapshotExists());
    Decline();
    ASSERT_TRUE(tw.RunUntil([this] { return InMainMenu(); }, 2.0));
    EXPECT_FALSE(SnapshotExists());
}

TEST_F(PlayNavigation, NextOnTheLevelClearScreen) {
    levels->SetSavedLevel(2);
    StartAt(2);
    const engine::Ref<Lumiq::Board> cleared = board();
    // Unlike DoNextLevel, this loads without a question, so there is no Accept before the new
    // board.
    play->DoNext();
    ExpectPlaying(3, cleared);

    levels->SetSavedLevel(3);
    play->DoNext();  // the last level was cleared
    EXPECT_EQ(DialogText(), Phrase("Comment_AllLevelClear"));
    Accept();
    EXPECT_TRUE(tw.RunUntil([this] { return InMainMenu(); }, 2.0));
}

TEST_F(PlayNavigation, RetryAfterALossBuildsTheLevelAnew) {
    StartAt(2);
    SetPatterns(kPairs);
    // Seven tiles without three alike fill the tray and bring up the offer of an extra slot.
    TapAndSettle({0, 1, 2, 3, 4, 5, 6});
    Decline();  // the extra slot is refused: lost
    // The game is over as soon as the offer is declined, but the overlay needs this time to
    // appear.
    tw.Advance(2.6);
    ASSERT_GT(gameOver->overlay->Base->color().a, 0.0f);
    const engine::Ref<Lumiq::Board> old = board();

    // Retry asks nothing, while DoRestart below opens a dialog first.
    play->DoRetryLevel();
    ExpectPlaying(2, old);
    EXPECT_FALSE(old);
    EXPECT_NE(board(), nullptr);
}

TEST_F(PlayNavigation, RestartRightAfterALossKeepsTheOldEndingOffTheNewLevel) {
    StartAt(2);
    SetPatterns(kPairs);
    TapAndSettle({0, 1, 2, 3, 4, 5, 6});
    Decline();  // the extra slot is refused: lost
    ASSERT_TRUE(play->IsGameOver());
    const engine::Ref<Lumiq::Board> lost = board();

    // No time is advanced after the loss, so its ending is still pending when the restart is asked
    // for.
    play->DoRestart();
    EXPECT_EQ(DialogText(), Phrase("Comment_Restart"));
    Accept();
    ExpectPlaying(2, lost);
    // Longer than the 2.6 s after which the retry test sees the overlay, so an ending left running
    // would have darkened the screen or moved tiles by now.
    tw.Advance(3.0);
    EXPECT_TRUE(IsPlaying());
    EXPECT_EQ(gameOver->overlay->Base->color().a, 0.0f);
    for (const auto& tile : board()->TileList()) {
        EXPECT_NEAR(tile->transform()->position().x, tile->OriginPos.x, 1e-3f);
        EXPECT_NEAR(tile->transform()->position().y, tile->OriginPos.y, 1e-3f);
    }
}

TEST_F(PlayNavigation, RestartDeclinedChangesNothingAndAcceptedDropsTheSnapshot) {
    StartAt(2);
    SetPatterns(kPairs);
    TapAndSettle({0, 2});
    const engine::Ref<Lumiq::Board> first = board();

    play->DoRestart();
    Decline();
    tw.Advance(1.0);
    EXPECT_EQ(first.Get(), board());
    // The row holds the tapped tile numbers, not their patterns, which kPairs gives as 0 and 1.
    EXPECT_EQ(TrayRow(), (std::vector<int>{0, 2}));
    EXPECT_TRUE(SnapshotExists());
    EXPECT_TRUE(IsPlaying());

    play->DoRestart();
    Accept();
    // Checked before the new board is awaited: accepting drops the snapshot, not the later load.
    EXPECT_FALSE(SnapshotExists());
    ExpectPlaying(2, first);
    EXPECT_FALSE(first);
}

TEST_F(PlayNavigation, ExitDropsTheSnapshotAndOpensTheMainMenu) {
    StartAt(2);
    TapAndSettle({0});
    ASSERT_TRUE(SnapshotExists());
    // Leaves without asking; the question belongs to the options popup's own DoExit.
    play->DoExit();
    ASSERT_TRUE(tw.RunUntil([this] { return InMainMenu(); }, 2.0));
    EXPECT_FALSE(SnapshotExists());
}

}  // namespace
}  // namespace play_test
