// SPDX-License-Identifier: MIT
// A level that cannot be loaded (its file is missing, or there is no level after the last one):
// the game says so in a dialog the player can see and answer with a tap, and that answer leads
// to the main menu. The dialog must not be left under the transition cover, where no tap reaches
// it and the game would stand still for good.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "GameData/Scripts/Controllers/PlayController.h"
#include "GameData/Scripts/UI/MessageBox/MessageController.h"
#include "GameData/Scripts/UI/MessageBox/MessageDialog.h"
#include "engine/log/Log.h"
#include "engine/ui/Text.h"
#include "platform/Localization.h"
#include "support/TestWorld.h"
#include "faults/WholeGame.h"

namespace {

using engine::testing::TempDir;
using engine::testing::TestWorld;

// Two levels of three free tiles; the second one's file is missing when asked for.
void WriteLevels(const TempDir& resources, bool secondFileThere) {
    const std::string level =
        R"({"c":{"x":0,"y":0,"z":0},"b":{"x":4,"y":2,"z":1},"l":[{"i":0,"p":{"x":0,"y":0,"z":0},"t":[)"
        R"({"p":{"x":-1.3,"y":0,"z":0},"i":0,"a":true},{"p":{"x":0,"y":0,"z":0},"i":0,"a":true},)"
        R"({"p":{"x":1.3,"y":0,"z":0},"i":0,"a":true}]}]})";
    resources.Write("Levels/tiny_1.json", level);
    if (secondFileThere) resources.Write("Levels/tiny_2.json", level);
    resources.Write("levelinfo.json", R"({"items":[{"mode":0,"level":1,"filepath":"tiny_1"},)"
                                      R"({"mode":0,"level":2,"filepath":"tiny_2"}]})");
}

struct Unloadable {
    const char* label;
    bool secondFileThere;
    int cleared;          // SAVED_LEVEL on disk before the start
    bool viaNextButton;   // asked for by the play screen's next-level button
    friend void PrintTo(const Unloadable& u, std::ostream* os) { *os << u.label; }
};

class LevelThatCannotBeLoaded : public ::testing::TestWithParam<Unloadable> {
protected:
    void SetUp() override {
        WriteLevels(resources, GetParam().secondFileThere);
        data.Write("prefs.json", "{\"SAVED_LEVEL\": " + std::to_string(GetParam().cleared) + "}\n");
        faults_test::StartToMainMenu(tw, data.str(), resources.str(), 5);
    }

    void Tap(const Lumiq::ButtonBase* button) { ASSERT_TRUE(faults_test::Tap(*tw, button, 1.0)); }
    void TapNamed(const char* root, const char* name) {
        const Lumiq::ButtonBase* button = faults_test::ButtonUnder(tw->world().Find(root), name);
        ASSERT_NE(button, nullptr) << "no button " << name << " under " << root;
        Tap(button);
    }
    static std::string DialogText() { return faults_test::DialogText(); }

    TempDir resources;
    TempDir data;
    engine::LogCapture log;
    std::optional<TestWorld> tw;
};

TEST_P(LevelThatCannotBeLoaded, ItsDialogCanBeAnsweredAndLeadsToTheMainMenu) {
    TapNamed("MenuCanvas", "Start");
    if (GetParam().viaNextButton) {
        ASSERT_TRUE(tw->RunUntil([] {
            const Lumiq::PlayController* play = Lumiq::PlayController::Instance();
            return play && play->CurrentBoard() && !play->IsCleared() && !play->IsGameOver();
        })) << "the last level did not begin";
        tw->Advance(1.0);
        TapNamed("PlayCanvas", "NextLevel");
        ASSERT_EQ(DialogText(), platform::Localization::Get("Comment_LoadNextLevel"));
        Tap(Lumiq::MessageController::Instance()->CurrentMessage()->button1.Get());
    }
    ASSERT_TRUE(tw->RunUntil([&] { return DialogText() == platform::Localization::Get("Comment_LoadLevelFailed"); }, 5.0))
        << "no dialog about the level";
    tw->Advance(1.0);

    // Decline (no feedback mail): a tap on the dialog's second button.
    Tap(Lumiq::MessageController::Instance()->CurrentMessage()->button2.Get());
    EXPECT_TRUE(tw->RunUntil([&] { return tw->world().activeScene() == Lumiq::Scenes::kMainScene; }, 5.0))
        << "the tap never reached the dialog; the game stands in " << tw->world().activeScene()
        << (DialogText().empty() ? "" : " with the dialog still open");
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelThatCannotBeLoaded,
                         ::testing::Values(Unloadable{"MissingFileOnStart", false, 1, false},
                                           Unloadable{"NoLevelAfterTheLast", true, 2, true}),
                         [](const auto& p) { return std::string(p.param.label); });

}  // namespace
