// SPDX-License-Identifier: MIT
#include "GameData/Scripts/Controllers/MainMenuController.h"

#include "GameData/Scripts/Controllers/BannerController.h"
#include "GameData/Scripts/Controllers/OptionController.h"
#include "GameData/Scripts/Managers/GameManager.h"
#include "GameData/Scripts/Managers/LevelManager.h"
#include "GameData/Scripts/Managers/TransitionManager.h"
#include "GameData/Scripts/UI/MessageBox/MessageBoxType.h"
#include "GameData/Scripts/UI/MessageBox/MessageController.h"
#include "GameData/Scripts/UI/LevelText.h"
#include "GameData/Scripts/UI/Title/TitleBase.h"
#include "Nobrin/Common/Common.h"
#include "engine/core/World.h"
#include "platform/Localization.h"

namespace Lumiq {

// Brings the menu in and out behind the transition cover. Awake covers the screen at once, Start
// fills in the level label and fades the cover out, and the title and banner start when the fade
// ends. Managers are looked up at each use, and a missing one just skips its step.
void MainMenuController::Awake() {
    if (TransitionManager* transition = TransitionManager::Instance()) transition->Show(true, nullptr);
}

void MainMenuController::Start() {
    if (LevelManager* levels = LevelManager::Instance()) {
        // Has to come before SelectedLevel is read, so that the label shows the updated choice.
        levels->UpdateSelectLevel();
        if (engine::Text* label = levelLabel.Get()) label->SetText(LevelText(levels->SelectedLevel));
    }
    TransitionManager* transition = TransitionManager::Instance();
    if (transition == nullptr) return;
    // The cover belongs to the persistent transition manager: the menu may be gone by the time
    // the fade ends.
    transition->Hide(false, [self = engine::Ref<MainMenuController>(this)] {
        MainMenuController* menu = self.Get();
        if (menu == nullptr) return;
        if (TitleBase* t = menu->title.Get()) t->ShowMain();
        if (BannerController* banner = BannerController::Instance()) banner->Show();
    });
}

void MainMenuController::DoStart() {
    // The scene is loaded from the callback, once the cover is up, so the change is not seen. The
    // lambda captures nothing and does not depend on this menu.
    if (TransitionManager* transition = TransitionManager::Instance())
        transition->Show(false, [] { engine::SceneManager::LoadScene("PlayScene"); });
    // The banner outlives this scene, so it would stay on screen during play if it were not hidden
    // here.
    if (BannerController* banner = BannerController::Instance()) banner->Hide(false);
}

void MainMenuController::DoOption() {
    if (OptionController* options = OptionController::Instance()) options->Open();
}

void MainMenuController::DoMore() {
    MessageController* host = MessageController::Instance();
    if (host == nullptr) return;
    // The store page opens from the dialog's callback, so a tap on the menu button alone does not
    // leave the game.
    host->ShowMessage(MessageBoxType::Double, platform::Localization::Get("Comment_ShowMore"),
                      [] { Nobrin::Common::OpenUrl(GameManager::StoreURL()); }, nullptr);
}

}  // namespace Lumiq
