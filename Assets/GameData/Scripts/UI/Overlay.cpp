// SPDX-License-Identifier: MIT
#include "GameData/Scripts/UI/Overlay.h"

#include <utility>

#include "GameData/Scripts/Managers/ThemeManager.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace Lumiq {
namespace {

engine::Color ThemeBackground() {
    if (const ThemeManager* theme = ThemeManager::Instance()) return theme->GetDefaultColor(false);
    return ThemeManager::kDefaultLight;
}

}  // namespace

void Overlay::OnUpdateTheme() {
    if (engine::Image* base = Base.Get()) base->SetColor(ThemeBackground().WithAlpha(base->color().a));
}

bool Overlay::IsShown() const {
    const engine::Image* base = Base.Get();
    return base != nullptr && base->raycastTarget() && base->color().a > 0.0f;
}

bool Overlay::IsShownOver(const engine::GameObject& object) {
    // The screen is the outermost canvas the object is drawn on.
    const engine::Canvas* screen = nullptr;
    for (const engine::Transform* t = object.transform(); t != nullptr; t = t->parent())
        if (const auto* canvas = t->gameObject()->GetComponent<engine::Canvas>()) screen = canvas;
    if (screen == nullptr) return false;
    for (const Overlay* overlay : screen->gameObject()->GetComponentsInChildren<Overlay>())
        if (overlay->IsShown()) return true;
    return false;
}

void Overlay::Init() {
    if (!Base) Base = gameObject()->GetComponent<engine::Image>();
    Hide(true, nullptr);
    if (auto* rect = gameObject()->GetComponent<engine::RectTransform>()) rect->SetAnchoredPosition({0.0f, 0.0f});
}

void Overlay::Show(bool init, std::function<void()> callback) { FadeTo(1.0f, init, true, std::move(callback)); }

void Overlay::Hide(bool init, std::function<void()> callback) { FadeTo(0.0f, init, false, std::move(callback)); }

void Overlay::FadeTo(float alpha, bool init, bool blocking, std::function<void()> callback) {
    engine::Image* base = Base.Get();
    if (base == nullptr) return;
    engine::tween::Kill(base);
    // The colour is the theme's from the start; the fade moves only the transparency.
    base->SetColor(ThemeBackground().WithAlpha(base->color().a));
    // Covering blocks touches from the first moment; uncovering lets them through once the
    // overlay has gone.
    if (blocking) base->SetRaycastTarget(true);
    if (init) {
        // At once means this very frame: a Show(true) followed by a fade in the same frame
        // (a scene that covers itself when created and uncovers when it starts) fades from
        // opaque, and nothing below is touchable meanwhile. The callback still comes with the
        // tween library's next update, as for any fade.
        base->SetColor(base->color().WithAlpha(alpha));
        if (!blocking) base->SetRaycastTarget(false);
    }
    engine::Ref<engine::Image> image(base);
    engine::tween::Fade(base, alpha, init ? 0.0f : duration)
        .OnComplete([image, blocking, callback = std::move(callback)] {
            if (!blocking)
                if (engine::Image* b = image.Get()) b->SetRaycastTarget(false);
            if (callback) callback();
        });
}

void Overlay::ShowThen(Overlay* overlay, bool init, std::function<void()> then) {
    if (overlay)
        overlay->Show(init, std::move(then));
    else if (then)
        then();
}

void Overlay::HideThen(Overlay* overlay, bool init, std::function<void()> then) {
    if (overlay)
        overlay->Hide(init, std::move(then));
    else if (then)
        then();
}

}  // namespace Lumiq
