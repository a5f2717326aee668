// SPDX-License-Identifier: MIT
// The credits popup in the shipped scenes: reached from the options popup by its button, showing
// the credits of the player's language over the options, closed by its close button or Esc back
// to the options it came from.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "GameData/Scenes/GameScenes.h"
#include "GameData/Scripts/Controllers/CreditsController.h"
#include "GameData/Scripts/Controllers/OptionController.h"
#include "GameData/Scripts/Credits/Credits.h"
#include "GameData/Scripts/UI/Shortcuts/KeyboardShortcuts.h"
#include "Nobrin/ListArray/ArrayControl.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "platform/Localization.h"
#include "support/TestWorld.h"

namespace {

using engine::testing::TestWorld;

class CreditsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Nobrin::ListArray::ArrayControl::Seed(7);
        Lumiq::Scenes::RegisterGameScenes(tw.world());
        tw.world().LoadScene(Lumiq::Scenes::kSplashScene);
        ASSERT_TRUE(tw.RunUntil([&] { return tw.world().activeScene() == Lumiq::Scenes::kMainScene; }, 15.0));
        tw.Advance(1.5);
        options = Lumiq::OptionController::Instance();
        credits = Lumiq::CreditsController::Instance();
        ASSERT_NE(options, nullptr);
        ASSERT_NE(credits, nullptr);
    }
    void TearDown() override { platform::Localization::Reset(); }

    // A click on the middle of the named button, if a click there would reach it.
    bool ClickButton(const std::string& name) {
        engine::GameObject* button = tw.world().Find(name);
        if (button == nullptr) return false;
        const std::optional<engine::Vector2> at = Lumiq::KeyboardShortcuts::ReachablePoint(button);
        if (!at) return false;
        tw.Click(*at);
        tw.Advance(1.5);
        return true;
    }
    std::string Shown() const { return credits->body ? credits->body->text() : std::string(); }

    TestWorld tw;
    Lumiq::OptionController* options = nullptr;
    Lumiq::CreditsController* credits = nullptr;
};

TEST_F(CreditsTest, TheOptionsButtonOpensTheCreditsAndEscLeadsBackToTheOptions) {
    EXPECT_FALSE(ClickButton("Credits")) << "the options are closed: their buttons are out of reach";
    options->Open();
    tw.Advance(1.5);
    ASSERT_TRUE(ClickButton("Credits"));
    EXPECT_TRUE(credits->IsOpen());
    EXPECT_EQ(Shown(), Lumiq::Credits::Text());
    for (const Lumiq::Credits::Work& work : Lumiq::Credits::Works()) EXPECT_NE(Shown().find(work.name), std::string::npos);
    // Over the options: their buttons cannot be reached while the credits stand open.
    EXPECT_TRUE(options->IsOpen());
    EXPECT_FALSE(Lumiq::KeyboardShortcuts::ReachablePoint(tw.world().Find("Leaderboard")).has_value());

    tw.PressKey(engine::KeyCode::Escape);
    tw.Advance(1.5);
    EXPECT_FALSE(credits->IsOpen());
    EXPECT_TRUE(options->IsOpen()) << "Esc closes the credits, not the options below them";
    // The close button closes them as well.
    ASSERT_TRUE(ClickButton("Credits"));
    ASSERT_TRUE(credits->IsOpen());
    engine::Transform* close = credits->paddingArea->transform()->Find("Close");
    ASSERT_NE(close, nullptr);
    const std::optional<engine::Vector2> at = Lumiq::KeyboardShortcuts::ReachablePoint(close->gameObject());
    ASSERT_TRUE(at.has_value());
    tw.Click(*at);
    tw.Advance(1.5);
    EXPECT_FALSE(credits->IsOpen());
    tw.PressKey(engine::KeyCode::Escape);
    tw.Advance(1.5);
    EXPECT_FALSE(options->IsOpen());
}

TEST_F(CreditsTest, TheCreditsSpeakThePlayersLanguageAndKeepTheNamesOfTheWorks) {
    platform::Localization::SetLanguage("de");
    options->Open();
    tw.Advance(1.5);
    ASSERT_TRUE(ClickButton("Credits"));
    const std::string shown = Shown();
    EXPECT_NE(shown.find(platform::Localization::Get("Credits_Role_Emoji")), std::string::npos) << shown;
    EXPECT_NE(shown.find("die Bilder auf den Pl\xC3\xA4ttchen"), std::string::npos) << shown;
    EXPECT_NE(shown.find("Noto Color Emoji"), std::string::npos);
    EXPECT_NE(shown.find("Apache License 2.0"), std::string::npos);
}

}  // namespace
