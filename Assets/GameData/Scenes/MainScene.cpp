// SPDX-License-Identifier: MIT
// "MainScene": the main menu with the animated title, start, options and more-games buttons. The
// cross-promotion banner slides in over the top edge (it lives with the splash scene's objects),
// so the menu stands a little below the middle.

#include "GameData/Scenes/GameScenes.h"
#include "GameData/Scenes/KeyboardFocus.h"
#include "GameData/Scenes/SceneKit.h"
#include "GameData/Scripts/Controllers/MainMenuController.h"
#include "GameData/Scripts/Themes/CameraColor.h"
#include "GameData/Scripts/Themes/ImageClearColor.h"
#include "GameData/Scripts/UI/Buttons/ImageButton.h"
#include "GameData/Scripts/UI/Shortcuts/KeyShortcut.h"
#include "GameData/Scripts/UI/Title/TitleBase.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Lumiq::Scenes {

using engine::GameObject;

// Puts the menu together under an inactive root and activates that root in the last line, so the
// controller already has its title, level label and button handlers when its object first becomes
// active. New objects belong before that line. The buttons hold no logic: clicks go to
// MainMenuController's methods, and the keyboard shortcuts are attached to the same buttons.
void BuildMainScene() {
    GameObject* root = InactiveRoot("MainMenu");
    GameObject* camera = GameObject::Create("Main Camera", root->transform());
    camera->AddComponent<engine::Camera>()->SetOrthographicSize(9.5f);
    camera->AddComponent<CameraColor>();

    GameObject* canvas = MakeCanvas("MenuCanvas", 0, root->transform());
    auto* menu = root->AddComponent<MainMenuController>();
    menu->title = MakeTitle(canvas->transform(), {0.5f, 0.5f}, {0.0f, 350.0f}, 900.0f);

    ImageButton* start = MakePillButton(canvas->transform(), "Start", "Button_Start", {0.5f, 0.5f}, {0.0f, -210.0f},
                                        {570.0f, 190.0f}, true);
    // "Start" over the number of the level it opens.
    if (auto* label = start->transform()->Find("Label")) {
        // MakePillButton names the caption "Label" and centres it for a single line. Here it moves
        // up to make room: on the 190 high button it covers -16 to 84 around the middle, and the
        // level line below covers -66 to -6. If the child had another name, this block would be
        // skipped and the two texts would overlap.
        auto* rect = label->gameObject()->GetComponent<engine::RectTransform>();
        rect->SetAnchoredPosition({0.0f, 34.0f});
        rect->SetSizeDelta({480.0f, 100.0f});
        label->gameObject()->GetComponent<engine::Text>()->SetFontSize(68.0f);
    }
    menu->levelLabel = MakeLabel(start->transform(), "Level", "", "", 42.0f, {0.5f, 0.5f}, {0.0f, -36.0f},
                                 {480.0f, 60.0f}, engine::FontStyle::Bold, engine::TextAlign::MiddleCenter, false);
    // The label was made unthemed, so this colour is not tied to the theme, just as the accent
    // button looks the same in both.
    menu->levelLabel->SetColor(engine::Color::White().WithAlpha(0.9f));
    start->onClick().Add(Bind(menu, &MainMenuController::DoStart));
    KeyShortcut::Add(start, ShortcutAction::Confirm);
    ImageButton* options = MakeIconButton(canvas->transform(), "Options", "options", {0.5f, 0.5f}, {-140.0f, -470.0f},
                                          170.0f);
    options->onClick().Add(Bind(menu, &MainMenuController::DoOption));
    KeyShortcut::Add(options, ShortcutAction::Back);
    ImageButton* more = MakeIconButton(canvas->transform(), "More", "more", {0.5f, 0.5f}, {140.0f, -470.0f}, 170.0f);
    more->onClick().Add(Bind(menu, &MainMenuController::DoMore));
    BuildFocusRing(root->transform());
    root->SetActive(true);
}

}  // namespace Lumiq::Scenes
