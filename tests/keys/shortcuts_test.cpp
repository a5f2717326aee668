// The keyboard in the shipped scenes, as a player at a desktop uses it: Esc, Enter, Ctrl+Z and F11
// on every screen, and what the player sees afterwards. Each key must do what a click on the
// button it stands for does, and nothing where that click would do nothing.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameData/Scenes/GameScenes.h"
#include "GameData/Scripts/Controllers/GameOverController.h"
#include "GameData/Scripts/Controllers/LevelClearController.h"
#include "GameData/Scripts/Controllers/OptionController.h"
#include "GameData/Scripts/Controllers/PlayController.h"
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
#include "support/TestWorld.h"

namespace {

using engine::KeyCode;
using engine::testing::TestWorld;

Lumiq::PlayController* Play() { return Lumiq::PlayController::Instance(); }

bool Playing() {
    const Lumiq::PlayController* play = Play();
    return play && play->CurrentBoard() && !play->IsCleared() && !play->IsGameOver();
}

bool OptionsOpen() { return Lumiq::OptionController::Instance()->IsOpen(); }

// The text of the dialog on screen, or empty.
std::string Dialog() {
    const Lumiq::MessageDialog* dialog = Lumiq::MessageController::Instance()->CurrentMessage();
    return dialog && dialog->comment ? dialog->comment->text() : std::string();
}

std::string Phrase(const char* key) { return platform::Localization::Get(key); }

int TrayCount() { return static_cast<int>(Play()->QueueGroup()->TileList().size()); }

// The ad on screen, if any.
platform::ads::AdOverlay* VideoAd() {
    platform::ads::AdsRuntime* runtime = platform::ads::AdsRuntime::Find();
    return runtime ? runtime->Overlay() : nullptr;
}

// The game from its splash to the main menu, on level 2 (level 1 has the tutorial and free
// items), with nothing of the outside world.
class Shortcuts : public ::testing::Test {
protected:
    void SetUp() override {
        Nobrin::ListArray::ArrayControl::Seed(7);
        tw.world().prefs().SetInt(Lumiq::LevelManager::kSavedLevelKey, 1);
        Lumiq::Scenes::RegisterGameScenes(tw.world());
        tw.world().LoadScene(Lumiq::Scenes::kSplashScene);
        ASSERT_TRUE(tw.RunUntil([&] { return tw.world().activeScene() == Lumiq::Scenes::kMainScene; }, 15.0));
        Settle();
    }

    // Long enough for any popup, dialog or transition to finish its animation.
    void Settle() { tw.Advance(1.5); }
    void Key(KeyCode key, std::initializer_list<KeyCode> held = {}) {
        tw.PressKey(key, held);
        Settle();
    }
    bool InMenu() { return tw.world().activeScene() == Lumiq::Scenes::kMainScene; }

    // Enter in the main menu starts the selected level.
    void StartLevel() {
        ASSERT_TRUE(InMenu());
        tw.PressKey(KeyCode::Return);
        ASSERT_TRUE(tw.RunUntil(Playing, 10.0)) << "Enter did not start the level";
        Settle();
    }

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

    bool Heard(const std::string& clip, std::size_t since) {
        const auto& events = tw.backend().headlessAudio().Recorded();
        for (std::size_t i = since; i < events.size(); ++i)
            if (events[i].kind == engine::AudioEvent::Kind::Play && events[i].clip == clip) return true;
        return false;
    }
    std::size_t SoundMark() { return tw.backend().headlessAudio().Recorded().size(); }

    TestWorld tw;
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
    while (!Playing() || tw.world().activeScene() != Lumiq::Scenes::kPlayScene) {
        ASSERT_LT(tw.world().time(), 60.0) << "the level never came";
        tw.PressKey(KeyCode::Escape);
        tw.PressKey(KeyCode::Z, {KeyCode::LeftControl});
        pressedWhileCovered = true;
    }
    Settle();
    EXPECT_TRUE(pressedWhileCovered);
    EXPECT_FALSE(OptionsOpen());
    EXPECT_EQ(Dialog(), "");
    EXPECT_EQ(TrayCount(), 0);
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
