// SPDX-License-Identifier: MIT
#pragma once

// The whole game for the fault tests: started from its splash scene on a data folder and a
// resource overlay of the test's own, and played through taps on its real buttons.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "GameData/Scenes/GameScenes.h"
#include "GameData/Scripts/UI/Buttons/ButtonBase.h"
#include "GameData/Scripts/UI/MessageBox/MessageController.h"
#include "GameData/Scripts/UI/MessageBox/MessageDialog.h"
#include "Nobrin/ListArray/ArrayControl.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "support/TestWorld.h"

namespace faults_test {

// Makes a fresh world on `dataDir` and runs the game until its main menu stands.
inline void StartToMainMenu(std::optional<engine::testing::TestWorld>& tw, const std::string& dataDir,
                            const std::string& resourceOverlay, int seed) {
    engine::testing::TestWorldOptions options;
    options.dataDir = dataDir;
    options.resourceOverlay = resourceOverlay;
    tw.emplace(options);
    Nobrin::ListArray::ArrayControl::Seed(seed);
    Lumiq::Scenes::RegisterGameScenes(tw->world());
    tw->world().LoadScene(Lumiq::Scenes::kSplashScene);
    ASSERT_TRUE(tw->RunUntil([&] { return tw->world().activeScene() == Lumiq::Scenes::kMainScene; }, 15.0));
    tw->Advance(1.5);
}

// The button of that name under `root`, or null (two screens may have buttons of one name).
inline const Lumiq::ButtonBase* ButtonUnder(engine::GameObject* root, const std::string& name) {
    if (!root) return nullptr;
    for (const Lumiq::ButtonBase* button : root->GetComponentsInChildren<Lumiq::ButtonBase>())
        if (button->gameObject()->name() == name) return button;
    return nullptr;
}

// A tap in the middle of a button, as a player makes it, and time for the screen to answer;
// false without a button.
inline bool Tap(engine::testing::TestWorld& tw, const Lumiq::ButtonBase* button, double answerSeconds = 0.6) {
    if (!button) return false;
    auto* rect = button->gameObject()->GetComponent<engine::RectTransform>();
    tw.Click(rect->canvas()->CanvasToScreenPoint(rect->CanvasRect().Center()));
    tw.Advance(answerSeconds);
    return true;
}

// The text of the dialog on screen, or empty.
inline std::string DialogText() {
    const Lumiq::MessageController* host = Lumiq::MessageController::Instance();
    const Lumiq::MessageDialog* dialog = host ? host->CurrentMessage() : nullptr;
    return dialog && dialog->comment ? dialog->comment->text() : std::string();
}

// The first button of the dialog on screen, or null.
inline const Lumiq::ButtonBase* DialogButton1() {
    const Lumiq::MessageController* host = Lumiq::MessageController::Instance();
    const Lumiq::MessageDialog* dialog = host ? host->CurrentMessage() : nullptr;
    return dialog ? dialog->button1.Get() : nullptr;
}

}  // namespace faults_test
