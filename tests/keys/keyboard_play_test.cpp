// SPDX-License-Identifier: MIT
// The game played from the keyboard alone, as it ships: from the splash through level 1 with the
// arrows and Space, the level-cleared popup, every screen Tab and Enter can open, home, and out
// with Ctrl+Q; and the board's focus, which follows the rules through takes, Undo and Shuffle and
// never stands on a tile that cannot be taken.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "GameData/Scripts/Controllers/CreditsController.h"
#include "GameData/Scripts/Controllers/LevelClearController.h"
#include "GameData/Scripts/InGame/MovePlanner.h"
#include "GameData/Scripts/Managers/OptionManager.h"
#include "Nobrin/GameService/GameServiceManager.h"
#include "engine/backends/headless/HeadlessSystem.h"
#include "keys/KeyboardGame.h"
#include "platform/gameservices/ServicesRuntime.h"

namespace {

using engine::KeyCode;
using Lumiq::FocusDirection;

class KeyboardPlay : public keys_test::KeyboardGame {
protected:
    int SavedLevel() const override { return 0; }  // a new player: level 1 and its tutorial

    // Arrows to the tile, then Space; the focus then stands on a free tile again (or is gone).
    void TakeByKeys(int id) {
        FocusOn(id);
        tw.PressKey(KeyCode::Space);
        ASSERT_FALSE(CurrentBoard()->Model().IsOnBoard(id)) << "Space did not take tile " << id;
        ASSERT_TRUE(FocusOnAFreeTile());
        tw.Advance(0.3);  // a player's pace: the tray settles between takes
    }
    // Plays the level in play to its end along a clearing line, from the keyboard.
    void ClearByKeys() {
        while (Playing() && CurrentBoard()->Model().BoardCount() > 0) {
            const auto line = Lumiq::MovePlanner::FindClearingLine(CurrentBoard()->Model(),
                                                                   CurrentBoard()->Model().AllowedCount());
            ASSERT_TRUE(line && !line->empty()) << "no clearing line left";
            TakeByKeys(line->front());
            if (HasFatalFailure()) return;
        }
    }
    static std::string ReadFile(const std::filesystem::path& path) {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    engine::HeadlessSystem& System() { return tw.backend().headlessSystem(); }
};

TEST_F(KeyboardPlay, ALevelIsClearedAndEveryScreenReachedWithoutAPointer) {
    // The main menu: Enter starts level 1, which opens with its tutorial.
    StartLevel();
    ASSERT_EQ(Lumiq::LevelManager::Instance()->SelectedLevel, 1);
    Lumiq::TutorialController* tutorial = Play()->Tutorial.Get();
    auto tutorialShown = [&] { return tutorial->NextButton->gameObject()->activeSelf(); };
    EXPECT_TRUE(tutorialShown());
    Key(KeyCode::F1);
    EXPECT_FALSE(tutorialShown());
    Key(KeyCode::F1);
    EXPECT_TRUE(tutorialShown());
    TabTo("NextPage");
    Key(KeyCode::Space);
    EXPECT_EQ(tutorial->CurrentPage, 1);
    Key(KeyCode::Escape);
    EXPECT_FALSE(tutorialShown());

    // Level 1 with the arrows and Space, to the level-cleared popup.
    ClearByKeys();
    ASSERT_FALSE(HasFatalFailure());
    Lumiq::LevelClearController* cleared = Lumiq::LevelClearController::Instance();
    ASSERT_TRUE(tw.RunUntil([&] { return cleared->paddingArea->transform()->localScale().x > 0.999f; }, 5.0))
        << "the level-cleared popup never opened";
    Settle();
    EXPECT_EQ(FocusedTile(), std::nullopt) << "no focus on a board that is cleared";
    Key(KeyCode::Tab);
    EXPECT_EQ(Ringed(), "Next") << "the popup's first button";
    Key(KeyCode::Return);
    ASSERT_TRUE(tw.RunUntil([] { return Playing() && Lumiq::LevelManager::Instance()->SelectedLevel == 2; }, 10.0));
    Settle();

    // The options, and from them the leaderboard and the credits; each closes with Esc back to
    // the options.
    TabTo("Options");
    Key(KeyCode::Return);
    ASSERT_TRUE(OptionsOpen());
    auto leaderboard = [] { return platform::gameservices::ServicesRuntime::Get()->Screen(); };
    TabTo("Leaderboard");
    Key(KeyCode::Return);
    if (leaderboard() == nullptr) {
        // Not signed in yet: the first press signs in, as on a phone; the next one shows it.
        auto* services = Nobrin::GameService::GameServiceManager::Instance();
        ASSERT_TRUE(tw.RunUntil([&] { return services->IsSignedIn(); }, 5.0));
        ASSERT_EQ(Ringed(), "Leaderboard");
        Key(KeyCode::Return);
    }
    ASSERT_NE(leaderboard(), nullptr) << "no leaderboard";
    EXPECT_EQ(Ringed(), "") << "the ring's button lies under the leaderboard";
    Key(KeyCode::Escape);
    EXPECT_EQ(leaderboard(), nullptr);
    EXPECT_EQ(Ringed(), "Leaderboard") << "back on the button that opened it";
    TabTo("Credits");
    Key(KeyCode::Return);
    ASSERT_TRUE(Lumiq::CreditsController::Instance()->IsOpen());
    Key(KeyCode::Escape);
    EXPECT_FALSE(Lumiq::CreditsController::Instance()->IsOpen());
    ASSERT_TRUE(OptionsOpen());

    // Home from the options, through its question.
    TabTo("Exit");
    Key(KeyCode::Return);
    ASSERT_EQ(Dialog(), Phrase("Comment_ExitGame"));
    Key(KeyCode::Tab);
    EXPECT_EQ(Ringed(), "Button1");
    Key(KeyCode::Return);
    ASSERT_TRUE(tw.RunUntil([&] { return InMenu(); }, 10.0));
    Settle();

    // The more-games question of the main menu, declined, and the options from there.
    TabTo("More");
    Key(KeyCode::Space);
    EXPECT_EQ(Dialog(), Phrase("Comment_ShowMore"));
    Key(KeyCode::Escape);
    EXPECT_EQ(Dialog(), "");
    EXPECT_TRUE(System().OpenedURLs().empty()) << "declined: no store opened";
    TabTo("Options");
    Key(KeyCode::Return);
    EXPECT_TRUE(OptionsOpen());
    Key(KeyCode::Escape);

    // Out, as closing the window goes: the progress is on the disk.
    tw.input().FeedKey(KeyCode::LeftControl, true);
    tw.input().FeedKey(KeyCode::Q, true);
    EXPECT_FALSE(tw.world().Step());
    const std::string prefs = ReadFile(std::filesystem::path(tw.dataDir()) / "prefs.json");
    EXPECT_NE(prefs.find("\"SAVED_LEVEL\""), std::string::npos) << prefs;
    EXPECT_EQ(Lumiq::LevelManager::Instance()->SavedLevel(), 1);
}

// The board's focus on level 2 (two layers): a take moves it to the free tile nearest the one
// taken, an undone tile that comes back over it moves it off, and a shuffle leaves it on a free
// tile; in no frame does its ring stand on a tile the rules do not let a tap take.
class BoardFocus : public keys_test::KeyboardGame {
protected:
    // Steps frames one by one for `seconds`, checking the focus in each.
    void WatchFrames(double seconds) {
        const double until = tw.world().time() + seconds;
        while (tw.world().time() < until) {
            tw.Step();
            ASSERT_TRUE(FocusOnAFreeTile()) << "at " << tw.world().time() << " s";
        }
    }
    // A free tile on a higher layer that lies on another tile.
    std::optional<int> ACoveringFreeTile() const {
        const Lumiq::PlayModel& model = CurrentBoard()->Model();
        for (int id : model.FreeTiles()) {
            const int index = model.IndexOf(id);
            for (const auto& below : model.CoveredBy())
                for (int over : below)
                    if (over == index) return id;
        }
        return std::nullopt;
    }
};

TEST_F(BoardFocus, FollowsTheRulesThroughTakesUndoAndShuffle) {
    StartLevel();
    Lumiq::OptionManager::Instance()->SetUndoCount(5);
    Lumiq::OptionManager::Instance()->SetShuffleCount(5);
    const std::optional<int> upper = ACoveringFreeTile();
    ASSERT_TRUE(upper) << "level 2 has a tile lying on another";
    FocusOn(*upper);
    const engine::Vector3 at = CurrentBoard()->Model().Find(*upper)->origin;

    tw.PressKey(KeyCode::Space);
    const std::optional<int> next = FocusedTile();
    ASSERT_TRUE(next);
    EXPECT_EQ(next, Lumiq::TileFocus::NearestFree(CurrentBoard()->Model(), {at.x, at.y}))
        << "on to the free tile nearest the one taken";
    WatchFrames(0.5);

    // The taken tile comes back: if it lies over the focused tile, the focus leaves that tile.
    tw.PressKey(KeyCode::U);
    ASSERT_TRUE(CurrentBoard()->Model().IsOnBoard(*upper));
    EXPECT_TRUE(FocusOnAFreeTile());
    WatchFrames(0.5);

    tw.PressKey(KeyCode::S);
    WatchFrames(0.6);  // the tiles turn over; the ring turns with its tile
    const std::optional<int> shuffled = FocusedTile();
    ASSERT_TRUE(shuffled);

    // A few more takes and undos in quick succession, watched frame by frame.
    for (int round = 0; round < 3; ++round) {
        tw.PressKey(KeyCode::Space);
        WatchFrames(0.1);
        tw.PressKey(KeyCode::RightArrow);
        tw.PressKey(KeyCode::Space);
        WatchFrames(0.3);
        tw.PressKey(KeyCode::U);
        WatchFrames(0.3);
    }
}

// Pressed towards the edge of the board, the focus moves tile by tile and then stays.
TEST_F(BoardFocus, StaysWhereNoFreeTileLiesThatWay) {
    StartLevel();
    Key(KeyCode::RightArrow);
    for (FocusDirection d : {FocusDirection::Left, FocusDirection::Right, FocusDirection::Up, FocusDirection::Down}) {
        SCOPED_TRACE(ArrowName(d));
        std::optional<int> before;
        for (int presses = 0; presses < 20 && FocusedTile() != before; ++presses) {
            before = FocusedTile();
            tw.PressKey(Arrow(d));
        }
        ASSERT_EQ(FocusedTile(), before) << "the focus never came to a stop";
        EXPECT_EQ(Lumiq::TileFocus::InDirection(CurrentBoard()->Model(), *before, d), std::nullopt);
        tw.PressKey(Arrow(d));
        EXPECT_EQ(FocusedTile(), before);
        EXPECT_TRUE(FocusOnAFreeTile());
    }
}

// A focus standing still changes nothing on the screen: the game sleeps as it does without one.
TEST_F(BoardFocus, AFocusAtRestLetsTheGameSleep) {
    StartLevel();
    Settle();
    ASSERT_TRUE(tw.world().IsIdle());
    Key(KeyCode::RightArrow);
    Settle();
    EXPECT_TRUE(tw.world().IsIdle()) << "the board's focus keeps the frames running";
    Key(KeyCode::Tab);
    Settle();
    EXPECT_TRUE(tw.world().IsIdle()) << "the ring over the buttons keeps the frames running";
}

// A lost level's tiles tumble: the focus leaves them, and the arrows do not bring it back.
TEST_F(BoardFocus, LeavesALevelThatIsLost) {
    StartLevel();
    Key(KeyCode::RightArrow);
    ASSERT_TRUE(FocusedTile());
    Play()->GameOver();
    tw.Step();
    EXPECT_EQ(FocusedTile(), std::nullopt);
    Key(KeyCode::RightArrow);
    EXPECT_EQ(FocusedTile(), std::nullopt) << "no focus on a lost level";
}

}  // namespace
