#include "GameData/Scripts/Themes/CameraColor.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"

namespace Lumiq {
namespace {

engine::Camera* TargetCamera(const engine::Component& c) {
    if (auto* own = c.gameObject()->GetComponent<engine::Camera>()) return own;
    return engine::Camera::main();
}

}  // namespace

void CameraColor::Awake() {
    const ThemeManager* theme = ThemeManager::Instance();
    engine::Camera* camera = TargetCamera(*this);
    if (theme == nullptr || camera == nullptr) return;
    camera->SetBackgroundColor(theme->GetDefaultColor(IsReverse));
}

void CameraColor::OnEnable() {
    ThemeManager* theme = ThemeManager::Instance();
    if (theme == nullptr) return;
    engine::Ref<CameraColor> self(this);
    subscription_ = theme->OnUpdateTheme.Add([self] {
        if (CameraColor* c = self.Get()) c->OnUpdateTheme();
    });
    subscribedTo_ = theme;
    // A camera switched back on catches up with a change it missed.
    OnUpdateTheme();
}

void CameraColor::OnDisable() {
    if (ThemeManager* theme = subscribedTo_.Get()) theme->OnUpdateTheme.Remove(subscription_);
    subscribedTo_.Reset();
    subscription_ = {};
}

void CameraColor::OnUpdateTheme() {
    const ThemeManager* theme = ThemeManager::Instance();
    engine::Camera* camera = TargetCamera(*this);
    if (theme == nullptr || camera == nullptr) return;
    fade_.Kill();
    // The tween belongs to the camera, so it ends with it and never touches a destroyed one.
    fade_ = engine::tween::To<engine::Color>(
        camera, [camera] { return camera->backgroundColor(); },
        [camera](engine::Color c) { camera->SetBackgroundColor(c); }, theme->GetDefaultColor(IsReverse),
        theme->UpdateDelay);
}

}  // namespace Lumiq
