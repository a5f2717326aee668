// SPDX-License-Identifier: MIT
#include "GameData/Scripts/Controllers/SplashController.h"

#include "GameData/Scripts/Controllers/BannerController.h"
#include "GameData/Scripts/Controllers/OptionController.h"
#include "GameData/Scripts/Managers/AudioManager.h"
#include "GameData/Scripts/Managers/ManagerHelper.h"
#include "GameData/Scripts/Managers/TransitionManager.h"
#include "GameData/Scripts/UI/MessageBox/MessageController.h"
#include "GameData/Scripts/UI/Overlay.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"

namespace Lumiq {

// Drives the start-up as a chain in which each step begins when the one before has ended. Awake
// readies the cover and the screens, Start lifts the cover, and the end of that fade starts
// LoadProcess, which sets up the managers, waits, and closes the cover before the scene changes.
// The canvas's sorting order decides whether the splash or the cover is seen, and ShowAboveCover
// switches it.
void SplashController::Awake() {
    engine::Application::SetTargetFrameRate(60);
    engine::tween::Init();
    if (TransitionManager* transition = TransitionManager::Instance()) {
        transition->Initialize();
        transition->Show(true, nullptr);  // the splash starts covered
    }
    if (OptionController* options = OptionController::Instance()) options->Initialize();
    if (MessageController* messages = MessageController::Instance()) messages->Initialize();
    canvas_ = gameObject()->GetComponentInChildren<engine::Canvas>();
    // Read before the canvas is first raised: this is the order ShowAboveCover(false) puts back,
    // and a later reading would give the raised one.
    if (const engine::Canvas* canvas = canvas_.Get()) ownOrder_ = canvas->sortingOrder();
    ShowAboveCover(true);
}

void SplashController::ShowAboveCover(bool above) {
    engine::Canvas* canvas = canvas_.Get();
    const TransitionManager* transition = TransitionManager::Instance();
    const Overlay* overlay = transition ? transition->overlay.Get() : nullptr;
    engine::Canvas* cover = overlay ? overlay->gameObject()->GetComponentInParent<engine::Canvas>() : nullptr;
    // When the splash and the cover share one canvas, a new order would move both together, so
    // nothing is changed.
    if (canvas == nullptr || cover == nullptr || cover == canvas) return;
    // One above the cover is enough: with the cover at 10, the splash is drawn at 11.
    canvas->SetSortingOrder(above ? cover->sortingOrder() + 1 : ownOrder_);
}

void SplashController::Start() {
    TransitionManager* transition = TransitionManager::Instance();
    if (transition == nullptr) {
        engine::Log("SplashController: no TransitionManager; the splash stays where it is");
        return;
    }
    engine::Ref<SplashController> self(this);
    // The managers are set up only once this fade has ended, and not at all if the splash is gone
    // by then.
    transition->Hide(false, [self] {
        if (SplashController* splash = self.Get()) splash->StartRoutine(splash->LoadProcess());
    });
}

engine::Routine SplashController::LoadProcess() {
    if (ManagerHelper* helper = ManagerHelper::Instance.Get())
        helper->Initialize();
    else
        engine::Log("SplashController: no ManagerHelper; the managers are not set up");
    // The cross-promotion banner's list download starts here; the splash never waits for it.
    if (BannerController* banner = BannerController::Instance()) banner->Initialize();
    // Suspends only this routine; frames go on being drawn meanwhile.
    co_await engine::WaitForSeconds{kHoldSeconds};
    // Must come before the cover is shown, or the splash would stay drawn on top of it and the
    // scene change would be seen.
    ShowAboveCover(false);  // the cover closes over the splash
    // The scene is loaded from the callback, once the cover has closed; the routine itself goes
    // straight on to the music.
    if (TransitionManager* transition = TransitionManager::Instance())
        transition->Show(false, [] { engine::SceneManager::LoadScene("MainScene"); });
    // The music starts during the last fade, not after it.
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayMusic();
}

}  // namespace Lumiq
