// SPDX-License-Identifier: MIT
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

void CameraColor::ApplyTheme() {
    const ThemeManager* theme = ThemeManager::Instance();
    engine::Camera* camera = TargetCamera(*this);
    if (theme == nullptr || camera == nullptr) return;
    camera->SetBackgroundColor(theme->GetDefaultColor(IsReverse));
}

void CameraColor::OnEnable() {
    ThemedComponent::OnEnable();
    OnUpdateTheme();  // does nothing without a theme manager, like the subscription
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
