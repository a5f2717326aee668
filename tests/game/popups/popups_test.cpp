// SPDX-License-Identifier: MIT
// The options, level-cleared and game-over popups on the headless backend: their open and close
// sequences with IsOpen, the play-only elements, the toggles, and when each action runs.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameData/Scripts/Controllers/GameOverController.h"
#include "GameData/Scripts/Controllers/LevelClearController.h"
#include "GameData/Scripts/Controllers/MainMenuController.h"
#include "GameData/Scripts/Controllers/OptionController.h"
#include "GameData/Scripts/Controllers/PlayController.h"
#include "GameData/Scripts/InGame/Board.h"
#include "GameData/Scripts/InGame/SelectQueueGroup.h"
#include "GameData/Scripts/UI/Title/TitleBase.h"
#include "GameData/Scripts/UI/Title/TitleTile.h"
#include "GameData/Scripts/UI/ToggleButton/ToggleButton.h"
#include "GameData/Scripts/UI/ToggleButton/ToggleSwitch.h"
#include "engine/backends/headless/HeadlessSystem.h"
#include "engine/core/World.h"
#include "game/controls/ScreenScene.h"
#include "platform/Localization.h"

namespace screens_test {
namespace {

using Lumiq::OptionController;
using Lumiq::ToggleButton;

// Reads x alone. The popup tests take 0 as a closed panel and 1 as a fully grown one.
float ScaleOf(const GameObject* g) { return g->transform()->localScale().x; }
float AlphaOf(const Lumiq::Overlay* o) { return o->Base->color().a; }

// A button that calls `action` when tapped.
GameObject* MakeActionButton(const std::string& name, GameObject* parent, Vector2 at, std::function<void()> action) {
    // Tests tap these buttons where the route from press to action matters, and call the popup's
    // methods directly elsewhere.
    GameObject* g = MakeBox(name, parent, at, {200, 100});
    g->AddComponent<engine::Image>();
    g->AddComponent<Lumiq::ButtonBase>()->onClick().Add(std::move(action));
    return g;
}

// The play scene's controller, present but not started: it sets the play scene's popups up as
// the play scene does and answers lookups, without loading a level.
Lumiq::PlayController* MakeIdlePlayScene(Lumiq::TransitionManager* transition) {
    GameObject* g = GameObject::Create("PlayController");
    auto* play = g->AddComponent<Lumiq::PlayController>();
    // Has to come before the next world step, or the controller would start and load a level.
    play->SetEnabled(false);
    transition->Hide(true);  // it covers the screen when created
    return play;
}

// Builds an options popup by hand, closed and silent, so that each test can follow its timing from
// zero. The sequence these tests pin down is: backdrop fades in for about 0.3 s, sound and haptic
// play, the panel waits 0.15 s and grows for 0.3 s. Closing shrinks the panel for 0.3 s and then
// fades the backdrop.
class OptionsTest : public ScreenScene {
protected:
    void SetUp() override {
        ScreenScene::SetUp();
        messages = MakeMessageHost();
        GameObject* root = MakeCanvas("Options", 50);  // persistent: a root canvas of its own
        popup = root->AddComponent<OptionController>();
        backdrop = MakeOverlay("Backdrop", root);
        panel = MakeBox("Panel", root, {0, 0}, {900, 1200});
        // The window is the whole root, while paddingArea is the panel that grows and shrinks, so
        // tests measure the panel's scale.
        popup->window = root->GetComponent<engine::RectTransform>();
        popup->paddingArea = panel->GetComponent<engine::RectTransform>();
        popup->MusicBtn = MakeToggle("Music", {0, 400});
        popup->SoundBtn = MakeToggle("Sound", {0, 250});
        popup->HapticBtn = MakeToggle("Haptic", {0, 100});
        popup->DarkBtn = MakeToggle("Dark", {0, -50});
        exitButton = MakeActionButton("Exit", panel, {-200, -400}, [this] { popup->DoExit(); });
        closeButton = MakeActionButton("Close", panel, {200, -400}, [this] { popup->DoClose(); });
        // Just the exit button is play-only. The close button stays out of the list, as it is
        // tapped in the main menu too.
        popup->playOnlyElms = {exitButton};
        // Runs after all the wiring because it puts the stored options on the toggles and shrinks
        // the panel to 0.
        popup->Initialize();
        tw.Step();
        // Drops sounds and haptics from the setup, since tests compare the complete lists of what
        // was heard and felt.
        ForgetSenses();
    }

    // Builds a track with a knob half its width as a child. The toggle's `img`, whose colour the
    // tests read, is not set here.
    ToggleButton* MakeToggle(const std::string& name, Vector2 at) {
        GameObject* track = MakeBox(name, panel, at, {160, 80});
        track->AddComponent<engine::Image>();
        auto* toggle = track->AddComponent<ToggleButton>();
        GameObject* knob = MakeBox(name + "Knob", track, {0, 0}, {80, 80});
        knob->AddComponent<engine::Image>();
        toggle->token = knob->AddComponent<Lumiq::ToggleSwitch>();
        return toggle;
    }

    // Opens the popup and waits until it is fully open.
    void OpenFully() {
        popup->Open();
        // The backdrop's 0.3 s, the 0.15 s wait and the 0.3 s of growth make 0.75 s, just under
        // this.
        tw.Advance(0.8);
    }

    MessageHost messages;
    OptionController* popup = nullptr;
    Lumiq::Overlay* backdrop = nullptr;
    GameObject* panel = nullptr;
    GameObject* exitButton = nullptr;
    GameObject* closeButton = nullptr;
};

TEST_F(OptionsTest, InitializeShowsStoredOptionsOnAClosedPopup) {
    EXPECT_EQ(OptionController::Instance(), popup);
    EXPECT_TRUE(popup->gameObject()->IsPersistent());
    EXPECT_EQ(ScaleOf(panel), 0.0f);
    EXPECT_FALSE(popup->IsOpen());
    EXPECT_FLOAT_EQ(AlphaOf(backdrop), 0.0f);
    // With nothing stored yet, music, sound and haptic default to on and the dark theme to off.
    EXPECT_TRUE(popup->MusicBtn->IsOn());
    EXPECT_TRUE(popup->SoundBtn->IsOn());
    EXPECT_TRUE(popup->HapticBtn->IsOn());
    EXPECT_FALSE(popup->DarkBtn->IsOn());

    // Stored values, read by a popup set up later (as after a restart).
    options->SetIsMusicOn(false);
    options->SetIsDarkModeOn(true);
    // Initialize can run again on the same popup and reads the options afresh; setting an option
    // alone is not what this test relies on to move a toggle.
    popup->Initialize();
    EXPECT_FALSE(popup->MusicBtn->IsOn());
    EXPECT_TRUE(popup->DarkBtn->IsOn());
    EXPECT_EQ(popup->DarkBtn->img->color(), theme->DefaultLight) << "on, in the dark theme";
}

TEST_F(OptionsTest, OpenAndCloseFromTheMainMenuWithIsOpenCoveringTheWholeTime) {
    // The menu controller's presence is what makes this the main menu case, as a PlayController
    // does for the play scene.
    GameObject::Create("Menu")->AddComponent<Lumiq::MainMenuController>();
    tw.Step();
    ForgetSenses();

    popup->Open();
    EXPECT_TRUE(popup->IsOpen()) << "from the press on";
    // Stops short of the backdrop's fade, so neither sound nor panel may have started.
    tw.Advance(0.25);
    EXPECT_TRUE(Heard().empty()) << "the sound waits for the backdrop";
    EXPECT_EQ(ScaleOf(panel), 0.0f);
    // Reaches 0.32 s, just past the fade, where sound and haptic are due but the panel is still in
    // its 0.15 s wait.
    tw.Advance(0.07);
    EXPECT_EQ(Heard(), std::vector<std::string>{"popup"});
    EXPECT_EQ(Felt(), std::vector<platform::HapticKind>{platform::HapticKind::Success});
    EXPECT_EQ(ScaleOf(exitButton), 0.0f) << "play-only elements are hidden in the main menu";
    // Reaches 0.82 s, past the 0.75 s at which the panel has finished growing.
    tw.Advance(0.5);
    EXPECT_FLOAT_EQ(ScaleOf(panel), 1.0f) << "grown 0.15 + 0.3 s after the backdrop";

    Tap(closeButton);
    tw.Advance(0.25);
    EXPECT_TRUE(popup->IsOpen());
    // Now 0.35 s after the tap: the shrink is over, but the backdrop has just begun to fade.
    // IsOpen has to hold through that fade too, which ends before 0.65 s.
    tw.Advance(0.1);
    EXPECT_EQ(ScaleOf(panel), 0.0f) << "shrunk in 0.3 s";
    EXPECT_TRUE(popup->IsOpen()) << "until the backdrop has faded out";
    tw.Advance(0.3);
    EXPECT_FALSE(popup->IsOpen());
    EXPECT_FLOAT_EQ(AlphaOf(backdrop), 0.0f);
}

TEST_F(OptionsTest, InThePlaySceneThePlayOnlyElementsShowAndExitAsksThenLeavesAfterTheClose) {
    auto* play = MakeIdlePlayScene(transition);
    bool menuLoaded = false;
    // The lambda writes to a local of this test, so the scene has to load, if it does, before the
    // test returns.
    tw.world().RegisterScene("MainScene", [&] { menuLoaded = true; });
    tw.Step();
    ASSERT_EQ(Lumiq::PlayController::Instance(), play);

    OpenFully();
    EXPECT_EQ(ScaleOf(exitButton), 1.0f);

    Tap(exitButton);
    ASSERT_TRUE(messages.host->IsOpen());
    EXPECT_EQ(messages.host->CurrentMessage()->comment->text(), platform::Localization::Get("Comment_ExitGame"));
    // Lets the dialog finish opening before its button is tapped.
    tw.Advance(0.5);
    Tap(DialogButton(1));
    EXPECT_FALSE(messages.host->IsOpen());
    // Ends within the 0.3 s shrink, so the dialog's answer has been given but the exit is still
    // held back by the closing popup.
    tw.Advance(0.25);
    EXPECT_FLOAT_EQ(AlphaOf(cover), 0.0f) << "the level is left only once the popup has shrunk";
    EXPECT_FALSE(menuLoaded);
    ASSERT_TRUE(tw.RunUntil([&] { return menuLoaded; }, 1.0));
}

TEST_F(OptionsTest, SecondExitButtonOnlyClosesTheDialog) {
    MakeIdlePlayScene(transition);
    OpenFully();
    popup->DoExit();
    tw.Advance(0.5);
    // The second button refuses. After a full second the popup is still open at full size and the
    // cover has not moved, so nothing was queued for later.
    Tap(DialogButton(2));
    tw.Advance(1.0);
    EXPECT_FALSE(messages.host->IsOpen());
    EXPECT_TRUE(popup->IsOpen());
    EXPECT_FLOAT_EQ(ScaleOf(panel), 1.0f);
    EXPECT_FLOAT_EQ(AlphaOf(cover), 0.0f);
}

TEST_F(OptionsTest, TogglesStoreTheOptionAndRecolourThePopup) {
    OpenFully();
    // Calls the handler directly, which has to change the stored option and the toggle's own state
    // alike.
    popup->DoToggleMusic();
    EXPECT_FALSE(options->IsMusicOn());
    EXPECT_FALSE(popup->MusicBtn->IsOn());
    popup->DoToggleHaptic();
    EXPECT_FALSE(options->IsHapticOn());
    // The haptic option also has to reach the platform switch, or vibration would go on despite
    // the setting.
    EXPECT_FALSE(platform::Haptics::IsEnabled());

    // Dark theme: every toggle of the open popup fades to the dark theme's colours.
    popup->DoToggleDark();
    EXPECT_TRUE(options->IsDarkModeOn());
    EXPECT_TRUE(popup->DarkBtn->IsOn());
    // Covers the colour fade, so that final colours are compared.
    tw.Advance(0.4);
    // Sound was never toggled, so its new colour shows that the theme change reaches the whole
    // popup and not just the toggle pressed. Music was switched off above and so takes the
    // opposite colour.
    EXPECT_EQ(popup->SoundBtn->img->color(), theme->DefaultLight) << "on, dark theme";
    EXPECT_EQ(popup->MusicBtn->img->color(), theme->DefaultDark) << "off, dark theme";
    EXPECT_EQ(popup->DarkBtn->img->color(), theme->DefaultLight);

    // A toggle that is not wired: the option still flips and is stored.
    popup->SoundBtn.Reset();
    popup->DoToggleSound();
    EXPECT_FALSE(options->IsSoundOn());
}

TEST_F(OptionsTest, MoreGamesOpensTheStorePage) {
    OpenFully();
    popup->DoMore();
    // The headless system records the address instead of opening it.
    EXPECT_EQ(tw.backend().headlessSystem().OpenedURLs(), std::vector<std::string>{Lumiq::GameManager::StoreURL()});
    EXPECT_TRUE(popup->IsOpen());
}

TEST_F(OptionsTest, WithoutPanelThePopupNeverClosesItsBackdrop) {
    // The panel's shrink is what leads on to the backdrop's fade and the close callback. With no
    // panel, neither comes, and the popup goes on counting as open.
    popup->paddingArea.Reset();
    popup->Open();
    tw.Advance(0.5);
    int done = 0;
    popup->Close(false, [&] { ++done; });
    // Well over the 0.6 s or so that a normal close takes, so a late callback would have been
    // counted.
    tw.Advance(1.0);
    EXPECT_TRUE(popup->IsOpen());
    EXPECT_EQ(done, 0);
    EXPECT_EQ(Heard(), std::vector<std::string>{"popup"}) << "opening still sounds";
}

// ---- the level-cleared and game-over popups --------------------------------------------------

template <class Popup>
class ResultPopupTest : public ScreenScene {
protected:
    // The wiring order matters: the popup's fields first, then the options popup, then the play
    // controller, which sets the result popup up from those fields.
    void SetUp() override {
        ScreenScene::SetUp();
        GameObject* popupCanvas = MakeCanvas("PopupCanvas", 40);
        root = MakeFill("Popup", popupCanvas);
        popup = root->AddComponent<Popup>();
        backdrop = MakeOverlay("Backdrop", root);
        panel = MakeBox("Panel", root, {0, 0}, {900, 1100});
        // The title is wired while inactive, as the scene builder does, then activated.
        GameObject* titleObject = MakeBox("Title", panel, {0, 350}, {600, 200});
        titleObject->SetActive(false);
        titleImage = titleObject->AddComponent<engine::Image>();
        auto* title = titleObject->AddComponent<Lumiq::TitleBase>();
        title->main = titleImage;
        GameObject* tileObject = MakeBox("Tile", titleObject, {250, 0}, {120, 120});
        title->tile = tileObject->AddComponent<Lumiq::TitleTile>();
        titleObject->SetActive(true);
        // Needed before the play controller exists, because that is when the popup is closed and
        // its panel scaled to 0.
        popup->title = title;
        popup->paddingArea = panel->GetComponent<engine::RectTransform>();
        popup->window = root->GetComponent<engine::RectTransform>();
        // The persistent options popup, which the popups' link actions go through.
        MakeCanvas("Options", 50)->AddComponent<Lumiq::OptionController>();
        // The play controller sets the popup up when the play scene is created.
        play = MakeIdlePlayScene(transition);
        // Sets a flag instead of building a menu, which is enough to tell that play was left.
        tw.world().RegisterScene("MainScene", [this] { menuLoaded = true; });
        tw.Step();
    }
    void ShowFully() {
        popup->Show();
        // Longer than the 0.75 s of fade, wait and growth, so the title and panel are at their
        // final values.
        tw.Advance(1.0);
    }
    // The action reached the play controller: it started covering the screen.
    bool Covering() const { return AlphaOf(cover) > 0.0f; }

    GameObject* root = nullptr;
    Popup* popup = nullptr;
    Lumiq::Overlay* backdrop = nullptr;
    GameObject* panel = nullptr;
    engine::Image* titleImage = nullptr;
    Lumiq::PlayController* play = nullptr;
    bool menuLoaded = false;
};

using ResultPopups = ::testing::Types<Lumiq::LevelClearController, Lumiq::GameOverController>;
// Runs every TYPED_TEST once for each of the two popups. The fixture's base depends on the type
// parameter, so its members have to be reached through `this->`.
TYPED_TEST_SUITE(ResultPopupTest, ResultPopups);

TYPED_TEST(ResultPopupTest, ShowFadesTheBackdropThenGrowsThePanelWhileTheTitleFadesIn) {
    EXPECT_EQ(TypeParam::Instance(), this->popup);
    // Unlike the options popup, a result popup belongs to its scene and goes with it.
    EXPECT_FALSE(this->root->IsPersistent());
    EXPECT_EQ(ScaleOf(this->panel), 0.0f) << "closed from the start";

    this->popup->Show();
    this->tw.Advance(0.25);
    EXPECT_GT(AlphaOf(this->backdrop), 0.0f);
    EXPECT_EQ(this->titleImage->color().a, 0.0f);
    // At 0.4 s the title has begun, but the panel starts at about 0.3 + 0.15 = 0.45 s and must
    // still be at 0.
    this->tw.Advance(0.15);
    EXPECT_GT(this->titleImage->color().a, 0.0f) << "the title starts with the panel, not after it";
    EXPECT_EQ(ScaleOf(this->panel), 0.0f) << "the panel waits 0.15 s";
    // At 0.9 s both are past their ends.
    this->tw.Advance(0.5);
    EXPECT_FLOAT_EQ(ScaleOf(this->panel), 1.0f);
    EXPECT_FLOAT_EQ(this->titleImage->color().a, 1.0f);
}

TYPED_TEST(ResultPopupTest, RetryAndExitActOnlyOnceThePanelHasShrunk) {
    this->ShowFully();
    this->popup->DoRetry();
    EXPECT_EQ(this->titleImage->color().a, 0.0f) << "the title goes at once";
    this->tw.Advance(0.25);
    EXPECT_FALSE(this->Covering());
    // At 0.35 s the 0.3 s shrink is over and the action runs, while the backdrop is still fading
    // behind the rising cover.
    this->tw.Advance(0.1);
    EXPECT_TRUE(this->Covering());
    this->tw.Advance(0.5);
    EXPECT_FLOAT_EQ(AlphaOf(this->backdrop), 0.0f);

    // Takes the cover away at once, or Covering() would still be true from the retry and say
    // nothing about the exit. The same popup is then shown a second time.
    this->transition->Hide(true);
    this->ShowFully();
    this->popup->DoExit();
    this->tw.Advance(0.25);
    EXPECT_FALSE(this->Covering());
    EXPECT_TRUE(this->tw.RunUntil([this] { return this->menuLoaded; }, 1.0));
}

TYPED_TEST(ResultPopupTest, ShareFeedbackAndMoreLeaveThePopupOpen) {
    this->ShowFully();
    this->popup->DoShare();
    this->popup->DoFeedback();
    this->popup->DoMore();
    this->tw.Advance(1.0);
    EXPECT_FLOAT_EQ(ScaleOf(this->panel), 1.0f);
    EXPECT_FLOAT_EQ(AlphaOf(this->backdrop), 1.0f);
    EXPECT_FALSE(this->Covering());
    // Sharing opens no address, so the list holds just the feedback and store pages, in the order
    // of the calls.
    EXPECT_EQ(this->tw.backend().headlessSystem().OpenedURLs(),
              (std::vector<std::string>{Lumiq::GameManager::ContactURL(), Lumiq::GameManager::StoreURL()}));
}

using LevelClearTest = ResultPopupTest<Lumiq::LevelClearController>;

// LevelClearTest is a concrete fixture, so members are reached without `this->`.
TEST_F(LevelClearTest, NextLevelRunsOnlyAfterThePanelHasShrunk) {
    // The button is made before the popup is shown, so it grows with the panel and can be tapped
    // at full size.
    GameObject* next = MakeActionButton("Next", panel, {0, -400}, [this] { popup->DoNext(); });
    ShowFully();
    Tap(next);
    tw.Advance(0.25);
    EXPECT_FALSE(Covering()) << "the panel shrinks for 0.3 s first";
    EXPECT_TRUE(tw.RunUntil([this] { return Covering(); }, 0.5));
}

}  // namespace
}  // namespace screens_test
