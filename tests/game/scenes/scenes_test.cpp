// SPDX-License-Identifier: MIT
// The shipped scenes, built as the game builds them, looked at the way a player sees them: what is
// drawn stays on the 1080-wide canvas, and a closed popup leaves nothing of itself on the screen.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameData/Scenes/GameScenes.h"
#include "GameData/Scripts/Controllers/GameOverController.h"
#include "GameData/Scripts/Controllers/LevelClearController.h"
#include "GameData/Scripts/Controllers/MainMenuController.h"
#include "GameData/Scripts/Controllers/OptionController.h"
#include "GameData/Scripts/Controllers/PlayController.h"
#include "GameData/Scripts/InGame/Board.h"
#include "GameData/Scripts/UI/MessageBox/MessageController.h"
#include "Nobrin/ListArray/ArrayControl.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "platform/Localization.h"
#include "support/TestWorld.h"

namespace {

using engine::testing::TestWorld;

// The scale an element is drawn at: its own times every parent's.
float DrawnScale(const engine::Transform* t) {
    // Multiplies x by y at each level, so the result is a factor of area: one element at half size
    // both ways gives 0.25. A single parent scaled to 0 makes the whole product 0, which is how a
    // shrunken panel hides its children.
    float scale = 1.0f;
    for (; t; t = t->parent()) scale *= t->localScale().x * t->localScale().y;
    return scale;
}

template <class G>
bool Seen(const G* g) {
    // The limit of 1e-4 is an area, about 0.01 of full size in each direction. Alpha is the
    // element's own; a parent's alpha isn't considered.
    return g->gameObject()->activeInHierarchy() && g->color().a > 0.01f && DrawnScale(g->transform()) > 1e-4f;
}

// "Name: what" for every element under `root` that a player sees outside the canvas.
std::vector<std::string> OffCanvas(engine::GameObject* root) {
    std::vector<std::string> out;
    // One generic lambda serves images and texts. Since the type of `g` is deduced, the
    // GetComponent call needs the `template` keyword.
    auto check = [&](const auto* g) {
        const auto* rect = g->gameObject()->template GetComponent<engine::RectTransform>();
        const engine::Canvas* canvas = rect ? rect->canvas() : nullptr;
        // Unseen elements are skipped, so a closed popup gives an empty list too. A test has to
        // open a popup before this result means anything.
        if (!canvas || !Seen(g)) return;
        const engine::Rect r = rect->CanvasRect();
        const engine::Vector2 size = canvas->size();
        // Half a unit of slack absorbs rounding: on a canvas 1080 wide, a right edge at 1080.5
        // still passes and 1080.6 is reported.
        if (r.x < -0.5f || r.y < -0.5f || r.x + r.w > size.x + 0.5f || r.y + r.h > size.y + 0.5f)
            out.push_back(g->gameObject()->name());
    };
    for (const engine::Image* image : root->GetComponentsInChildren<engine::Image>()) check(image);
    for (const engine::Text* text : root->GetComponentsInChildren<engine::Text>()) check(text);
    return out;
}

// The game from its splash scene to the main menu, with the text of a long-worded language.
class ShippedScenes : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before the scenes are built, so that their texts are created in this language. It is
        // shared by the whole process, hence the reset in TearDown.
        platform::Localization::SetLanguage("de");
        // A fixed seed keeps the shuffling the same from run to run.
        Nobrin::ListArray::ArrayControl::Seed(7);
        Lumiq::Scenes::RegisterGameScenes(tw.world());
        tw.world().LoadScene(Lumiq::Scenes::kSplashScene);
        // The splash scene moves on by itself. If it doesn't, the failure in SetUp keeps the test
        // body from running.
        ASSERT_TRUE(tw.RunUntil([&] { return tw.world().activeScene() == Lumiq::Scenes::kMainScene; }, 15.0));
        tw.Advance(1.5);
    }
    void TearDown() override { platform::Localization::Reset(); }

    // Static, so that it can be handed to RunUntil as a plain function. There is no controller
    // outside the play scene, and both end flags are set until a board is in play.
    static bool Playing() {
        const Lumiq::PlayController* play = Lumiq::PlayController::Instance();
        return play && play->CurrentBoard() && !play->IsCleared() && !play->IsGameOver();
    }
    void Play() {
        // Works from the main menu alone, where the menu controller exists.
        tw.world().FindObjectOfType<Lumiq::MainMenuController>()->DoStart();
        ASSERT_TRUE(tw.RunUntil(Playing, 10.0));
        tw.Advance(1.0);
    }
    std::vector<std::string> OffCanvasUnder(const char* rootName) {
        engine::GameObject* root = tw.world().Find(rootName);
        // Not an ASSERT, as those can't be used in a function that returns a value. A missing root
        // is reported here, and the empty list then adds no second failure.
        EXPECT_NE(root, nullptr) << rootName;
        return root ? OffCanvas(root) : std::vector<std::string>{};
    }

    TestWorld tw;
};

TEST_F(ShippedScenes, EveryScreenStaysOnTheCanvas) {
    EXPECT_EQ(OffCanvasUnder("MainMenu"), std::vector<std::string>{});
    // The options popup is checked here and again during play, where its play-only elements take
    // up room as well.
    Lumiq::OptionController::Instance()->Open();
    tw.Advance(1.0);
    EXPECT_EQ(OffCanvasUnder("OptionsPopup"), std::vector<std::string>{}) << "from the menu";
    Lumiq::OptionController::Instance()->DoClose();
    tw.Advance(1.0);

    Play();
    EXPECT_EQ(OffCanvasUnder("Play"), std::vector<std::string>{});
    Lumiq::OptionController::Instance()->Open();
    tw.Advance(1.0);
    EXPECT_EQ(OffCanvasUnder("OptionsPopup"), std::vector<std::string>{}) << "in the play scene";
    Lumiq::OptionController::Instance()->DoClose();
    tw.Advance(1.0);

    // Goes through both dialog layouts with the same long text, closing one before showing the
    // next.
    for (Lumiq::MessageBoxType type : {Lumiq::MessageBoxType::Single, Lumiq::MessageBoxType::Double}) {
        Lumiq::MessageController::Instance()->ShowMessage(type, platform::Localization::Get("Comment_UnLockQueue"));
        tw.Advance(0.6);
        EXPECT_EQ(OffCanvasUnder("Dialogs"), std::vector<std::string>{});
        Lumiq::MessageController::Instance()->CloseMessage();
        tw.Advance(0.6);
    }

    // Shown directly, without finishing the level. It stays open under the game-over popup, which
    // does no harm because each check looks under its own root.
    Lumiq::LevelClearController::Instance()->Show();
    tw.Advance(1.5);
    EXPECT_EQ(OffCanvasUnder("LevelClearPopup"), std::vector<std::string>{});
    Lumiq::GameOverController::Instance()->Show();
    tw.Advance(1.5);
    EXPECT_EQ(OffCanvasUnder("GameOverPopup"), std::vector<std::string>{});
}

TEST_F(ShippedScenes, AClosedResultPopupLeavesNothingOfItselfOverTheNextLevel) {
    Play();
    Lumiq::LevelClearController* clear = Lumiq::LevelClearController::Instance();
    clear->Show();
    tw.Advance(1.5);
    // A reference that turns null when the board is destroyed. The level was never really cleared,
    // so Playing() could hold on the old board; waiting for `before` to be gone as well proves the
    // reload.
    const engine::Ref<Lumiq::Board> before = Lumiq::PlayController::Instance()->CurrentBoard();
    clear->DoRetry();
    ASSERT_TRUE(tw.RunUntil([&] { return Playing() && !before; }, 10.0)) << "the level was not loaded again";
    // Long enough for the title's tile to pop in again (a cycle lasts 1.8 s).
    for (int i = 0; i < 4; ++i) {
        // Four steps of 0.5 s make 2 s, more than one 1.8 s cycle, and looking after every step
        // catches a tile that shows for just part of it.
        tw.Advance(0.5);
        for (const engine::Image* image : clear->gameObject()->GetComponentsInChildren<engine::Image>())
            EXPECT_FALSE(Seen(image)) << image->gameObject()->name() << " shows over the level";
    }
}

}  // namespace
