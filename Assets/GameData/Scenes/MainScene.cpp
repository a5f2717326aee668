// "MainScene": the main menu with the animated title, start, options and more-games buttons. The
// cross-promotion banner slides in over the top edge (it lives with the splash scene's objects),
// so the menu stands a little below the middle.

#include "GameData/Scenes/GameScenes.h"
#include "GameData/Scenes/SceneKit.h"
#include "GameData/Scripts/Controllers/MainMenuController.h"
#include "GameData/Scripts/Themes/CameraColor.h"
#include "GameData/Scripts/Themes/ImageClearColor.h"
#include "GameData/Scripts/UI/Buttons/ImageButton.h"
#include "GameData/Scripts/UI/Shortcuts/KeyShortcut.h"
#include "GameData/Scripts/UI/Title/TitleBase.h"
#include "engine/render/Camera.h"

namespace Lumiq::Scenes {

using engine::GameObject;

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
    start->onClick().Add(Bind(menu, &MainMenuController::DoStart));
    KeyShortcut::Add(start, ShortcutAction::Confirm);
    ImageButton* options = MakeIconButton(canvas->transform(), "Options", "options", {0.5f, 0.5f}, {-140.0f, -470.0f},
                                          170.0f);
    options->onClick().Add(Bind(menu, &MainMenuController::DoOption));
    KeyShortcut::Add(options, ShortcutAction::Back);
    ImageButton* more = MakeIconButton(canvas->transform(), "More", "more", {0.5f, 0.5f}, {140.0f, -470.0f}, 170.0f);
    more->onClick().Add(Bind(menu, &MainMenuController::DoMore));
    root->SetActive(true);
}

}  // namespace Lumiq::Scenes
