// SPDX-License-Identifier: MIT
// The keyboard in the shipped scenes, as a player at a desktop uses it: Esc, Enter, Space, Tab,
// the arrows, the letter keys, F1, F11 and Ctrl+Q on every screen, and what the player sees
// afterwards. Each key must do what a click on the
// button it stands for does, and nothing where that click would do nothing.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "GameData/Scenes/GameScenes.h"
#include "GameData/Scripts/Controllers/GameOverController.h"
#include "GameData/Scripts/Controllers/LevelClearController.h"
#include "GameData/Scripts/Controllers/OptionController.h"
#include "GameData/Scripts/Controllers/PlayController.h"
#include "GameData/Scripts/Controllers/TutorialController.h"
#include "GameData/Scripts/InGame/Board.h"
#include "GameData/Scripts/InGame/SelectQueueGroup.h"
#include "GameData/Scripts/InGame/Tile.h"
#include "GameData/Scripts/Managers/AdManager.h"
#include "GameData/Scripts/Managers/LevelManager.h"
#include "GameData/Scripts/Managers/OptionManager.h"
#include "GameData/Scripts/UI/MessageBox/MessageController.h"
#include "GameData/Scripts/UI/MessageBox/MessageDialog.h"
#include "GameData/Scripts/UI/Shortcuts/KeyboardShortcuts.h"
#include "GameData/Scripts/UI/Shortcuts/KeyShortcut.h"
#include "Nobrin/GameService/GameServiceManager.h"
#include "Nobrin/ListArray/ArrayControl.h"
#include "engine/backends/headless/HeadlessAudio.h"
#include "engine/backends/headless/HeadlessSystem.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "platform/Localization.h"
#include "platform/ads/AdsRuntime.h"
#include "platform/gameservices/ServicesRuntime.h"
#include "keys/KeyboardGame.h"
#include "support/TestWorld.h"

namespace {

using engine::KeyCode;
using engine::testing::TestWorld;

// The ad on screen, if any.
platform::ads::AdOverlay* VideoAd() {
    platform::ads::AdsRuntime* runtime = platform::ads::AdsRuntime::Find();
    return runtime ? runtime->Overlay() : nullptr;
}

// The game from its splash to the main menu, on level 2, with nothing of the outside world.
class Shortcuts : public keys_test::KeyboardGame {
protected:
    // Takes a free tile through the board's own path, as a tap does.
    void TakeATile() {
        Lumiq::Board* board = Play()->CurrentBoard();
        for (const auto& ref : board->TileList()) {
            Lumiq::Tile* tile = ref.Get();
            if (!tile || !tile->IsActivated || tile->IsSelected()) continue;
            board->SelectTile(tile);
            Play()->AddQueueTile(tile, false);
            board->UnSelectTile();
            tw.Advance(0.5);
            return;
        }
        FAIL() << "no free tile";
    }
};

TEST_F(Shortcuts, EscOpensTheOptionsAndClosesThemAgainInTheMenuAndInPlay) {
    for (const char* where : {"main menu", "play"}) {
        SCOPED_TRACE(where);
        if (std::string(where) == "play") StartLevel();
        const std::size_t mark = SoundMark();
        Key(KeyCode::Escape);
        EXPECT_TRUE(OptionsOpen());
        EXPECT_TRUE(Heard("button", mark)) << "the key presses the options button, sound and all";
        Key(KeyCode::Escape);
        EXPECT_FALSE(OptionsOpen());
    }
    EXPECT_EQ(tw.world().activeScene(), Lumiq::Scenes::kPlayScene) << "closing the options leaves the level alone";
}

TEST_F(Shortcuts, KeysDoNothingWhileATransitionCoversTheScreen) {
    tw.PressKey(KeyCode::Return);  // the cover fades in, the play scene loads behind it, then it fades out
    bool pressedWhileCovered = false;
    auto covered = [&] { return !Playing() || tw.world().activeScene() != Lumiq::Scenes::kPlayScene; };
    const KeyCode keys[] = {KeyCode::Escape, KeyCode::Z, KeyCode::RightArrow, KeyCode::Space, KeyCode::Tab, KeyCode::F1};
    for (std::size_t i = 0; covered(); ++i) {
        ASSERT_LT(tw.world().time(), 60.0) << "the level never came";
        const KeyCode key = keys[i % std::size(keys)];
        if (key == KeyCode::Z)
            tw.PressKey(key, {KeyCode::LeftControl});
        else
            tw.PressKey(key);
        pressedWhileCovered = true;
    }
    Settle();
    EXPECT_TRUE(pressedWhileCovered);
    EXPECT_FALSE(OptionsOpen());
    EXPECT_EQ(Dialog(), "");
    EXPECT_EQ(TrayCount(), 0);
    EXPECT_EQ(FocusedTile(), std::nullopt);
    EXPECT_EQ(Ringed(), "");
    EXPECT_FALSE(Play()->Tutorial->NextButton->gameObject()->activeSelf());
}

TEST_F(Shortcuts, DialogsTakeEscAsTheirCancelButtonAndEnterAsTheirMainOne) {
    StartLevel();
    const engine::Ref<Lumiq::Board> board = Play()->CurrentBoard();
    Play()->DoRestart();
    Settle();
    ASSERT_EQ(Dialog(), Phrase("Comment_Restart"));
    Key(KeyCode::Escape);
    EXPECT_EQ(Dialog(), "");
    EXPECT_TRUE(board) << "No keeps the level as it is";
    EXPECT_TRUE(Playing());

    Play()->DoRestart();
    Settle();
    Key(KeyCode::KeypadEnter);
    EXPECT_EQ(Dialog(), "");
    EXPECT_TRUE(tw.RunUntil([&] { return Playing() && !board; }, 10.0)) << "Yes restarts the level";

    // A dialog with one button: Esc and Enter both answer with it.
    for (KeyCode key : {KeyCode::Escape, KeyCode::Return}) {
        int answered = 0;
        Lumiq::MessageController::Instance()->ShowMessage(Lumiq::MessageBoxType::Single, "Note", [&] { ++answered; });
        Settle();
        Key(key);
        EXPECT_EQ(answered, 1) << engine::ToString(key);
        EXPECT_EQ(Dialog(), "");
        EXPECT_FALSE(OptionsOpen()) << "the key answered the dialog and did nothing else";
    }
}

TEST_F(Shortcuts, EscClosesOnlyWhatIsOnTop) {
    StartLevel();
    Key(KeyCode::Escape);
    ASSERT_TRUE(OptionsOpen());

    // The home button's question over the options popup.
    Lumiq::OptionController::Instance()->DoExit();
    Settle();
    ASSERT_EQ(Dialog(), Phrase("Comment_ExitGame"));
    Key(KeyCode::Escape);
    EXPECT_EQ(Dialog(), "");
    EXPECT_TRUE(OptionsOpen());

    // The leaderboard over the options popup (the first press signs in, as on a phone).
    auto* services = Nobrin::GameService::GameServiceManager::Instance();
    services->ShowLeaderboardUI();
    ASSERT_TRUE(tw.RunUntil([&] { return services->IsSignedIn(); }, 5.0));
    services->ShowLeaderboardUI();
    Settle();
    ASSERT_NE(platform::gameservices::ServicesRuntime::Get()->Screen(), nullptr);
    Key(KeyCode::Escape);
    EXPECT_EQ(platform::gameservices::ServicesRuntime::Get()->Screen(), nullptr);
    EXPECT_TRUE(OptionsOpen());

    Key(KeyCode::Escape);
    EXPECT_FALSE(OptionsOpen());
    EXPECT_EQ(tw.world().activeScene(), Lumiq::Scenes::kPlayScene);
}

TEST_F(Shortcuts, CtrlZIsTheUndoButton) {
    StartLevel();
    Lumiq::OptionManager* options = Lumiq::OptionManager::Instance();
    options->SetUndoCount(3);
    TakeATile();
    ASSERT_EQ(TrayCount(), 1);

    Key(KeyCode::Z);
    Key(KeyCode::Z, {KeyCode::LeftControl, KeyCode::LeftShift});
    Key(KeyCode::Z, {KeyCode::LeftAlt, KeyCode::RightControl});
    EXPECT_EQ(TrayCount(), 1) << "only Ctrl+Z is Undo";
    EXPECT_EQ(options->UndoCount(), 3);

    const std::size_t mark = SoundMark();
    Key(KeyCode::Z, {KeyCode::RightControl});
    EXPECT_EQ(TrayCount(), 0);
    EXPECT_EQ(options->UndoCount(), 2);
    EXPECT_TRUE(Heard("item", mark));

    // Not while the options popup lies over the button.
    TakeATile();
    Key(KeyCode::Escape);
    ASSERT_TRUE(OptionsOpen());
    Key(KeyCode::Z, {KeyCode::LeftControl});
    EXPECT_EQ(TrayCount(), 1);
    Key(KeyCode::Escape);

    // With the stock used up the key offers a video, as the button does.
    options->SetUndoCount(0);
    Key(KeyCode::Z, {KeyCode::LeftControl});
    EXPECT_EQ(Dialog(), Phrase("Comment_Charge"));
    EXPECT_EQ(TrayCount(), 1);
}

// U, S and R press the Undo, Shuffle and Restart buttons, so each does what its click does
// (Restart asks first); with Ctrl or Alt held they are other keys.
TEST_F(Shortcuts, USAndRPressUndoShuffleAndRestart) {
    StartLevel();
    Lumiq::OptionManager* options = Lumiq::OptionManager::Instance();
    options->SetUndoCount(3);
    options->SetShuffleCount(3);
    TakeATile();
    for (KeyCode key : {KeyCode::U, KeyCode::S, KeyCode::R})
        for (KeyCode held : {KeyCode::LeftControl, KeyCode::RightAlt}) Key(key, {held});
    EXPECT_EQ(TrayCount(), 1);
    EXPECT_EQ(options->UndoCount(), 3);
    EXPECT_EQ(options->ShuffleCount(), 3);
    EXPECT_EQ(Dialog(), "");

    std::size_t mark = SoundMark();
    Key(KeyCode::U);
    EXPECT_EQ(TrayCount(), 0);
    EXPECT_EQ(options->UndoCount(), 2);
    EXPECT_TRUE(Heard("item", mark));
    mark = SoundMark();
    Key(KeyCode::S);
    EXPECT_EQ(options->ShuffleCount(), 2);
    EXPECT_TRUE(Heard("item", mark));
    Key(KeyCode::R);
    EXPECT_EQ(Dialog(), Phrase("Comment_Restart"));
    Key(KeyCode::Escape);

    // Not while the options popup lies over the buttons.
    Key(KeyCode::Escape);
    ASSERT_TRUE(OptionsOpen());
    for (KeyCode key : {KeyCode::U, KeyCode::S, KeyCode::R}) Key(key);
    EXPECT_EQ(options->UndoCount(), 2);
    EXPECT_EQ(options->ShuffleCount(), 2);
    EXPECT_EQ(Dialog(), "");
}

// F1 shows the tutorial's pages, the ones level 1 opens with, from the first page; F1 again or
// Esc puts them away. Only on the play screen in play, and only with nothing over it.
TEST_F(Shortcuts, F1ShowsTheTutorialsPagesAndF1OrEscPutsThemAway) {
    Key(KeyCode::F1);
    EXPECT_FALSE(OptionsOpen()) << "the main menu has no tutorial";
    StartLevel();
    Lumiq::TutorialController* tutorial = Play()->Tutorial.Get();
    auto shown = [&] { return tutorial->NextButton->gameObject()->activeSelf(); };
    ASSERT_FALSE(shown()) << "level 2 opens without the tutorial";
    Key(KeyCode::F1);
    EXPECT_TRUE(shown());
    EXPECT_EQ(tutorial->CurrentPage, 0);
    TabTo("NextPage");
    Key(KeyCode::Return);
    EXPECT_EQ(tutorial->CurrentPage, 1) << "the ring reaches the pages' arrows";
    Key(KeyCode::F1);
    EXPECT_FALSE(shown());
    Key(KeyCode::F1);
    EXPECT_TRUE(shown());
    EXPECT_EQ(tutorial->CurrentPage, 0) << "shown again from the first page";
    Key(KeyCode::Escape);
    EXPECT_FALSE(shown());
    EXPECT_FALSE(OptionsOpen()) << "Esc put the pages away and did nothing else";

    Key(KeyCode::Escape);
    ASSERT_TRUE(OptionsOpen());
    Key(KeyCode::F1);
    EXPECT_FALSE(shown()) << "not under the options popup";
}

// Ctrl+Q ends the run the way closing the window does: the world's loop stops after the frame,
// with the level in play saved as after every move. Q alone, or with Alt, is no key of the game;
// in a browser, where a page cannot close itself, Ctrl+Q would only stop the game and does nothing.
TEST_F(Shortcuts, CtrlQQuitsAsClosingTheWindowDoes) {
    StartLevel();
    TakeATile();
    Key(KeyCode::Q);
    Key(KeyCode::Q, {KeyCode::LeftControl, KeyCode::LeftAlt});
    tw.backend().headlessSystem().SetPlatformName(Lumiq::KeyboardShortcuts::kWebPlatform);
    Key(KeyCode::Q, {KeyCode::LeftControl});
    EXPECT_FALSE(tw.world().quitRequested());
    tw.backend().headlessSystem().SetPlatformName("Linux");
    tw.input().FeedKey(KeyCode::RightControl, true);
    tw.input().FeedKey(KeyCode::Q, true);
    EXPECT_FALSE(tw.world().Step()) << "the loop ends with the frame that saw Ctrl+Q";
    EXPECT_TRUE(tw.world().quitRequested());
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(tw.dataDir()) / "saveinfo.json"))
        << "the level in play stays saved";
}

// The pointer and the keyboard take turns: using the pointer hides both focuses, and only one of
// them is shown at a time.
TEST_F(Shortcuts, ThePointerHidesTheFocusesAndOnlyOneIsShownAtATime) {
    StartLevel();
    Key(KeyCode::RightArrow);
    const std::optional<int> tile = FocusedTile();
    ASSERT_TRUE(tile);
    Key(KeyCode::Tab);
    EXPECT_EQ(Ringed(), "Restart");
    EXPECT_EQ(FocusedTile(), std::nullopt) << "Tab took the focus off the board";
    Key(KeyCode::LeftArrow);
    EXPECT_EQ(Ringed(), "");
    EXPECT_EQ(FocusedTile(), tile) << "back where it stood, without moving";

    tw.input().FeedMouseMove({5.0f, 5.0f});
    tw.Step(2);
    EXPECT_EQ(FocusedTile(), std::nullopt);
    Key(KeyCode::Tab);
    ASSERT_EQ(Ringed(), "Restart");
    tw.Click({5.0f, 5.0f});
    tw.Step(2);
    EXPECT_EQ(Ringed(), "");
    Key(KeyCode::Space);
    EXPECT_EQ(TrayCount(), 0) << "nothing is focused, nothing is taken";
}

// A tile is taken by key through the board's own tap: where a tap on it would take nothing, so
// does the key, and the arrows do not move the focus under a screen.
TEST_F(Shortcuts, ATileKeyDoesNothingWhereATapWouldDoNothing) {
    StartLevel();
    Lumiq::OptionManager::Instance()->SetUndoCount(0);
    Key(KeyCode::RightArrow);
    const std::optional<int> tile = FocusedTile();
    ASSERT_TRUE(tile);
    struct Case {
        const char* what;
        std::function<void()> open;
    };
    const Case cases[] = {
        {"the options popup", [&] { Key(KeyCode::Escape); }},
        {"the Restart question", [&] { Key(KeyCode::R); }},
        {"a video for an Undo", [&] {
             Key(KeyCode::U);
             tw.PressKey(KeyCode::Return);  // yes, show the video
             ASSERT_TRUE(tw.RunUntil([] { return VideoAd() != nullptr; }, 5.0));
             tw.Advance(1.0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.open();
        ASSERT_TRUE(OptionsOpen() || !Dialog().empty() || VideoAd());
        for (KeyCode arrow : {KeyCode::LeftArrow, KeyCode::UpArrow, KeyCode::DownArrow}) Key(arrow);
        Key(KeyCode::Space);
        EXPECT_EQ(TrayCount(), 0);
        EXPECT_EQ(FocusedTile(), tile);
        Key(KeyCode::Escape);
        ASSERT_FALSE(OptionsOpen() || !Dialog().empty() || VideoAd());
    }
    const std::size_t mark = SoundMark();
    Key(KeyCode::Space);
    EXPECT_EQ(TrayCount(), 1) << "with nothing over the board the key takes the tile";
    EXPECT_TRUE(Heard("pickup", mark) && Heard("drop", mark)) << "picked up and put down as by a tap";
    EXPECT_FALSE(CurrentBoard()->Model().IsOnBoard(*tile));
}

// Tab and Shift+Tab visit the buttons of the screen on top, top to bottom and left to right, and
// Space or Enter press the one under the ring (before any main answer Enter stands for).
TEST_F(Shortcuts, TabVisitsTheButtonsOfTheTopmostScreenInReadingOrder) {
    using Names = std::vector<std::string>;
    EXPECT_EQ(TabRound(), (Names{"Start", "Options", "More"}));
    EXPECT_EQ(TabRound(true), (Names{"More", "Options", "Start"}));
    TabTo("Start");
    StartLevel();
    EXPECT_EQ(TabRound(), (Names{"Restart", "PrevLevel", "NextLevel", "Options", "Undo", "Shuffle"}));

    Key(KeyCode::R);
    ASSERT_EQ(Dialog(), Phrase("Comment_Restart"));
    EXPECT_EQ(Ringed(), "") << "the ring's button lies under the dialog";
    EXPECT_EQ(TabRound(), (Names{"Button1", "Button2"}));
    const engine::Ref<Lumiq::Board> board = Play()->CurrentBoard();
    TabTo("Button2");
    Key(KeyCode::Return);
    EXPECT_EQ(Dialog(), "");
    EXPECT_TRUE(board) << "Enter pressed No under the ring, not the main answer";

    Key(KeyCode::Escape);
    ASSERT_TRUE(OptionsOpen());
    EXPECT_EQ(TabRound(), (Names{"Exit", "Close", "Music", "Sound", "Haptic", "Dark", "Leaderboard", "Share",
                                 "Feedback", "More", "Credits"}));
    Lumiq::OptionManager* options = Lumiq::OptionManager::Instance();
    const bool sound = options->IsSoundOn();
    TabTo("Sound");
    Key(KeyCode::Space);
    EXPECT_NE(options->IsSoundOn(), sound) << "Space pressed the switch under the ring";
    TabTo("Close");
    Key(KeyCode::Return);
    EXPECT_FALSE(OptionsOpen());
}

TEST_F(Shortcuts, EscClosesTheVideoAdAsItsCloseButtonWithoutTheReward) {
    StartLevel();
    Lumiq::OptionManager::Instance()->SetUndoCount(0);
    Key(KeyCode::Z, {KeyCode::LeftControl});
    ASSERT_EQ(Dialog(), Phrase("Comment_Charge"));
    tw.PressKey(KeyCode::Return);  // yes, show the video
    ASSERT_TRUE(tw.RunUntil([] { return VideoAd() != nullptr; }, 5.0));
    tw.Advance(2.0);
    Key(KeyCode::Escape);
    EXPECT_EQ(VideoAd(), nullptr);
    EXPECT_EQ(Lumiq::OptionManager::Instance()->UndoCount(), 0) << "closed early: no reward";
    EXPECT_FALSE(OptionsOpen()) << "the key closed the ad and did nothing else";
    EXPECT_TRUE(Playing());
}

// Neither result popup has a close button: Esc goes home as their home button does, Enter takes
// the main answer (the next level after a win, another try after a loss).
TEST_F(Shortcuts, ResultPopupsGoHomeOnEscAndOnWithEnter) {
    struct Case {
        bool cleared;
        KeyCode key;
        const char* expect;
    };
    const Case cases[] = {{true, KeyCode::Escape, "menu"},
                          {true, KeyCode::Return, "next level"},
                          {false, KeyCode::Escape, "menu"},
                          {false, KeyCode::Return, "same level again"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.cleared ? "level cleared, " : "game over, ") + c.expect);
        if (!InMenu()) {
            Lumiq::PlayController::Instance()->DoExit();
            ASSERT_TRUE(tw.RunUntil([&] { return InMenu(); }, 10.0));
            Settle();
        }
        StartLevel();
        const int level = Lumiq::LevelManager::Instance()->SelectedLevel;
        const engine::Ref<Lumiq::Board> board = Play()->CurrentBoard();
        if (c.cleared) {
            Lumiq::LevelManager::Instance()->SetSavedLevel(level);  // as clearing the board does
            Lumiq::LevelClearController::Instance()->Show();
        } else {
            Lumiq::GameOverController::Instance()->Show();
        }
        Settle();
        tw.PressKey(c.key);
        if (std::string(c.expect) == "menu") {
            EXPECT_TRUE(tw.RunUntil([&] { return InMenu(); }, 10.0));
        } else {
            ASSERT_TRUE(tw.RunUntil([&] { return Playing() && !board; }, 10.0));
            EXPECT_EQ(Lumiq::LevelManager::Instance()->SelectedLevel, c.cleared ? level + 1 : level);
        }
        Settle();
        EXPECT_FALSE(OptionsOpen());
    }
}

TEST_F(Shortcuts, F11SwitchesFullscreenOnEveryScreen) {
    engine::HeadlessSystem& system = tw.backend().headlessSystem();
    tw.PressKey(KeyCode::F11);
    EXPECT_TRUE(system.IsFullscreen());
    tw.PressKey(KeyCode::Return);  // the cover comes: the window still answers
    tw.PressKey(KeyCode::F11);
    EXPECT_FALSE(system.IsFullscreen());
    EXPECT_EQ(system.FullscreenRequests(), (std::vector<bool>{true, false}));
    EXPECT_FALSE(OptionsOpen());
}

// A button on a canvas of its own, counting its clicks.
engine::Button* MakeButton(const std::string& name, int sortingOrder, engine::Vector2 position, int& clicks) {
    engine::GameObject* canvas = engine::GameObject::Create(name + "Canvas");
    canvas->AddComponent<engine::RectTransform>();
    canvas->AddComponent<engine::Canvas>()->SetSortingOrder(sortingOrder);
    engine::GameObject* g = engine::GameObject::Create(name, canvas->transform());
    auto* rect = g->AddComponent<engine::RectTransform>();
    rect->SetSizeDelta({300.0f, 200.0f});
    rect->SetAnchoredPosition(position);
    g->AddComponent<engine::Image>();
    auto* button = g->AddComponent<engine::Button>();
    button->onClick.Add([&clicks] { ++clicks; });
    return button;
}

TEST(ShortcutTargets, AKeyPressesOnlyAButtonThatAClickWouldReach) {
    TestWorld tw;
    engine::GameObject::Create("Keys")->AddComponent<Lumiq::KeyboardShortcuts>();
    int covered = 0, cover = 0, open = 0;
    // The topmost marked button lies under another screen's button; a lower one is in the open.
    Lumiq::KeyShortcut::Add(MakeButton("Covered", 10, {0.0f, 0.0f}, covered), Lumiq::ShortcutAction::Back);
    MakeButton("Cover", 20, {0.0f, 0.0f}, cover);
    Lumiq::KeyShortcut::Add(MakeButton("Open", 0, {0.0f, 600.0f}, open), Lumiq::ShortcutAction::Back);
    tw.Step();
    tw.PressKey(KeyCode::Escape);
    EXPECT_EQ(open, 1);
    EXPECT_EQ(covered, 0);
    EXPECT_EQ(cover, 0) << "the key pressed a button it does not stand for";
    tw.PressKey(KeyCode::Return);
    EXPECT_EQ(open + covered + cover, 1) << "no button is marked for Enter";
}

}  // namespace
