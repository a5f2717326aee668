// SPDX-License-Identifier: MIT
// The screens around the moves, as shipped: the level-cleared popup with its level and its
// entrance, the start button's level, the dialogs' kit (the video offer's mark), the stand-ins'
// screens in the theme and the language, and a theme change with a screen open.

#include "GameData/Scripts/Controllers/GameOverController.h"
#include "GameData/Scripts/Controllers/LevelClearController.h"
#include "GameData/Scripts/Controllers/OptionController.h"
#include "GameData/Scripts/Managers/AdManager.h"
#include "GameData/Scripts/Managers/OptionManager.h"
#include "GameData/Scripts/Managers/ThemeManager.h"
#include "GameData/Scripts/UI/Buttons/ButtonBase.h"
#include "GameData/Scripts/UI/MessageBox/MessageController.h"
#include "GameData/Scripts/UI/MessageBox/MessageDialog.h"
#include "GameData/Scripts/UI/Overlay.h"
#include "Nobrin/GameService/GameServiceManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/feel/ShippedGame.h"
#include "platform/ads/AdOverlay.h"
#include "platform/gameservices/ServicesRuntime.h"
#include "platform/gameservices/ServicesScreen.h"

namespace feel_test {
namespace {

// Compares red, green and blue within 0.01 and leaves alpha out, so a half-faded colour still
// matches its theme colour. A test that cares about opacity has to check alpha on its own.
bool Same(engine::Color a, engine::Color b) {
    return std::abs(a.r - b.r) < 0.01f && std::abs(a.g - b.g) < 0.01f && std::abs(a.b - b.b) < 0.01f;
}

class Screens : public ShippedGame {
protected:
    Lumiq::ThemeManager* Theme() { return Lumiq::ThemeManager::Instance(); }
    Lumiq::MessageController* Dialogs() { return Lumiq::MessageController::Instance(); }
    // Matches the name of the game object, not the words shown, and returns the first hit or null.
    // Several callers use the result without a check, so renaming a "Label" object crashes them
    // instead of failing an expectation.
    engine::Text* TextUnder(engine::GameObject* root, const std::string& name) {
        for (engine::Text* t : root->GetComponentsInChildren<engine::Text>())
            if (t->gameObject()->name() == name) return t;
        return nullptr;
    }
};

// The popup is shown directly, with no tile played. Its level can therefore only come from the
// level PlayLevel opened.
TEST_F(Screens, TheClearedPopupShowsItsLevelAndPopsItsContentsInWithoutEverHidingAButton) {
    PlayLevel(3);
    Lumiq::LevelClearController* popup = Lumiq::LevelClearController::Instance();
    popup->Show();
    EXPECT_EQ(popup->levelLabel->text(), "Level 3");
    ASSERT_FALSE(popup->entrance.empty());
    bool grew = false;
    // About 90 frames, which must outlast the whole entrance: the last loop of the test expects
    // each entry at exactly full size.
    for (double t = 0.0; t < 1.5; t += 1.0 / 60.0) {
        tw.Step();
        // Frames in which the panel itself is still growing are skipped. The scales read below are
        // local, so they would not show that an entry looks small because of its panel.
        if (popup->paddingArea->transform()->localScale().x < 0.99f) continue;
        // Once the panel stands, whatever is still popping in is already there to be pressed.
        for (const auto& e : popup->entrance) {
            const float scale = e.rect->transform()->localScale().x;
            // Guards against an empty pass: if the contents stood at full size from the start, the
            // button check below would hold without any entrance having been seen.
            if (scale < 0.999f) grew = true;
            // Only entries that carry a ButtonBase are held to more than half size; a label or
            // picture may start smaller.
            if (e.rect->gameObject()->GetComponent<Lumiq::ButtonBase>()) {
                EXPECT_GT(scale, 0.5f) << e.rect->name();
            }
        }
    }
    EXPECT_TRUE(grew) << "the contents pop in after the panel";
    for (const auto& e : popup->entrance) EXPECT_FLOAT_EQ(e.rect->transform()->localScale().x, 1.0f) << e.rect->name();
}

TEST_F(Screens, TheStartButtonSaysWhichLevelItOpens) {
    auto* menu = tw.world().FindObjectOfType<Lumiq::MainMenuController>();
    ASSERT_NE(menu->levelLabel.Get(), nullptr);
    EXPECT_EQ(menu->levelLabel->text(), "Level 1");
    PlayLevel(1);
    Play()->DoExit();
    // Marks level 4 as cleared while the way back to the menu is under way. The new menu should
    // offer the one after it, level 5.
    Lumiq::LevelManager::Instance()->SetSavedLevel(4);
    ASSERT_TRUE(tw.RunUntil([&] { return tw.world().activeScene() == Lumiq::Scenes::kMainScene; }, 5.0));
    tw.Step(2);
    // Looked up again because the first pointer belongs to the menu that stood before the play
    // scene was opened.
    menu = tw.world().FindObjectOfType<Lumiq::MainMenuController>();
    EXPECT_EQ(menu->levelLabel->text(), "Level 5");
}

TEST_F(Screens, AVideoOfferMarksItsWatchButtonAndOtherDialogsDoNot) {
    PlayLevel(2);
    // With no undos left, DoUndo ends in the video offer. No tile has been taken here, so the
    // offer does not depend on there being a move to undo.
    Lumiq::OptionManager::Instance()->SetUndoCount(0);
    Play()->DoUndo();
    tw.Advance(0.5);
    Lumiq::MessageDialog* offer = Dialogs()->CurrentMessage();
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(offer->comment->text(), platform::Localization::Get("Comment_Charge"));
    ASSERT_NE(offer->videoMark.Get(), nullptr);
    EXPECT_TRUE(offer->videoMark->activeInHierarchy());
    EXPECT_EQ(TextUnder(offer->gameObject(), "Label")->text(), "Watch");
    Dialogs()->CloseMessage();
    tw.Advance(0.5);

    // The question comes second on purpose: a mark or a "Watch" label carried over from the offer
    // would show up here.
    Play()->DoRestart();
    tw.Advance(0.5);
    Lumiq::MessageDialog* question = Dialogs()->CurrentMessage();
    ASSERT_NE(question, nullptr);
    EXPECT_FALSE(question->videoMark->activeInHierarchy());
    EXPECT_EQ(TextUnder(question->gameObject(), "Label")->text(), "Yes") << "a question says yes, also after an offer";
}

// Three speeds are told apart: the backdrop has its colour after one frame, the title is checked
// after two, and the camera is still on its way then and arrives within the next 0.6 s.
TEST_F(Screens, ATurnOfThemeRecoloursAShownScreenAtOnceAndTheRestOverItsFade) {
    PlayLevel(2);
    Lumiq::OptionController* options = Lumiq::OptionController::Instance();
    options->Open();
    // Lets the opening fade finish, so that the opaque backdrop expected below is the resting
    // state and not a moment of the fade.
    tw.Advance(1.0);
    Lumiq::Overlay* backdrop = options->overlay.Get();
    ASSERT_TRUE(backdrop->IsShown());
    engine::Text* title = TextUnder(options->gameObject(), "Title");
    ASSERT_NE(title, nullptr);
    auto* camera = engine::Camera::main();

    options->DoToggleDark();
    tw.Step();
    EXPECT_TRUE(Same(backdrop->Base->color(), Theme()->DefaultDark)) << "the shown backdrop follows at once";
    // Needed beside the line above, since Same ignores alpha and would accept a recolouring that
    // made the backdrop see-through.
    EXPECT_EQ(backdrop->Base->color().a, 1.0f) << "and stays opaque";
    tw.Step();
    EXPECT_TRUE(Same(title->color(), Theme()->ClearLight)) << "so does the screen on it";
    EXPECT_FALSE(Same(camera->backgroundColor(), Theme()->DefaultDark)) << "the play screen behind it fades";
    tw.Advance(0.6);
    EXPECT_TRUE(Same(camera->backgroundColor(), Theme()->DefaultDark));

    // A hidden backdrop takes the new colour too, for its next fade.
    Lumiq::Overlay* dialogBackdrop = Dialogs()->overlay.Get();
    EXPECT_FALSE(dialogBackdrop->IsShown());
    EXPECT_TRUE(Same(dialogBackdrop->Base->color(), Theme()->DefaultDark));
}

TEST_F(Screens, TheStandInsOpenInTheThemeOfTheMoment) {
    Lumiq::OptionManager::Instance()->SetIsDarkModeOn(true);
    // The theme turn gets its 0.6 s before the ad opens, so the overlay is checked for the colours
    // it opens with, not for following a change.
    tw.Advance(0.6);
    Lumiq::AdManager::Instance()->ShowRewardAd("Undo");
    tw.Advance(0.5);
    engine::GameObject* ad = tw.world().Find("AdOverlay");
    ASSERT_NE(ad, nullptr);
    engine::Image* adBackdrop = ad->transform()->Find("Backdrop")->gameObject()->GetComponent<engine::Image>();
    EXPECT_TRUE(Same(adBackdrop->color(), Theme()->DefaultDark));
    auto* overlay = ad->GetComponent<platform::ads::AdOverlay>();
    EXPECT_TRUE(Same(overlay->titleText->color(), Theme()->ClearLight));
    overlay->Close();
    tw.Advance(1.0);

    // This time nothing waits between the theme turn and the opening; the screen must come up
    // light although the dark theme was on until now.
    Lumiq::OptionManager::Instance()->SetIsDarkModeOn(false);
    auto* services = Nobrin::GameService::GameServiceManager::Instance();
    services->ShowLeaderboardUI();
    // The screen appears some frames after the call. The runtime is tested for null first because
    // it may not exist yet either.
    ASSERT_TRUE(tw.RunUntil([] {
        auto* runtime = platform::gameservices::ServicesRuntime::Find();
        return runtime && runtime->Screen();
    }, 3.0));
    platform::gameservices::ServicesScreen* screen = platform::gameservices::ServicesRuntime::Find()->Screen();
    engine::Image* backdrop = screen->transform()->Find("Backdrop")->gameObject()->GetComponent<engine::Image>();
    EXPECT_TRUE(Same(backdrop->color(), Theme()->DefaultLight));
    // Text and backdrop change as a pair: ClearDrak on DefaultLight here, ClearLight on
    // DefaultDark in the dark half above.
    EXPECT_TRUE(Same(screen->titleText->color(), Theme()->ClearDrak));
}

// Repeats the Screens set-up with another language; the tests of Screens itself are not run again,
// as they are registered for their own fixture.
class ScreensInGerman : public Screens {
protected:
    std::string Language() const override { return "de"; }
};

TEST_F(ScreensInGerman, TheStandInsSpeakThePlayersLanguage) {
    Lumiq::AdManager::Instance()->ShowRewardAd("Undo");
    tw.Advance(0.5);
    engine::GameObject* ad = tw.world().Find("AdOverlay");
    ASSERT_NE(ad, nullptr);
    auto* overlay = ad->GetComponent<platform::ads::AdOverlay>();
    EXPECT_EQ(TextUnder(overlay->closeButton->gameObject(), "Label")->text(), platform::Localization::Get("Button_Close"));
    // Without this, the line above would also pass if the lookup gave the English word on both
    // sides.
    EXPECT_NE(platform::Localization::Get("Button_Close"), "Close");
    EXPECT_EQ(overlay->titleText->text(), "Videowerbung");
}

}  // namespace
}  // namespace feel_test
