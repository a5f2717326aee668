// SPDX-License-Identifier: MIT
#include "GameData/Scripts/UI/Buttons/ImageButton.h"

#include "GameData/Scripts/Managers/OptionManager.h"

namespace Lumiq {

namespace {
// Without an option manager this is false, so the light sprites are used.
bool IsDark() {
    OptionManager* options = OptionManager::Instance();
    return options != nullptr && options->IsDarkModeOn();
}
}  // namespace

std::shared_ptr<const engine::Sprite> ImageButton::GetDefaultSprite() const { return IsDark() ? darkSpr : lightSpr; }

std::shared_ptr<const engine::Sprite> ImageButton::GetPushSprite() const { return IsDark() ? darkPushSpr : lightPushSpr; }

void ImageButton::Awake() { TakeOriginPos(); }

void ImageButton::Start() { TakeOriginPos(); }

// Called from both Awake and Start; the first call that finds an icon fixes the resting position.
// The flag stops a later call from storing a position the icon has been moved to.
void ImageButton::TakeOriginPos() {
    if (originTaken_) return;
    if (engine::RectTransform* r = icon.Get()) {
        originPos = r->anchoredPosition();
        originTaken_ = true;
    }
}

void ImageButton::OnPointerDown(const engine::PointerEventData& eventData) {
    ButtonBase::OnPointerDown(eventData);
    if (engine::Image* i = image.Get()) i->SetSprite(GetPushSprite());
    if (engine::RectTransform* r = icon.Get()) {
        // With the default offset an icon at (10, 20) moves to (15, 15) while held.
        const engine::Vector2 offset{static_cast<float>(pushOffset.x), static_cast<float>(pushOffset.y)};
        r->SetAnchoredPosition(r->anchoredPosition() + offset);
    }
}

void ImageButton::OnPointerUp(const engine::PointerEventData& eventData) {
    ButtonBase::OnPointerUp(eventData);
    if (engine::Image* i = image.Get()) i->SetSprite(GetDefaultSprite());
    // The release sets the stored position instead of subtracting the offset, so repeated presses
    // cannot make the icon drift, even if pushOffset changes while it is held.
    if (engine::RectTransform* r = icon.Get()) r->SetAnchoredPosition(originPos);
}

// Nothing may follow the base call here, because a click listener may destroy the button.
void ImageButton::OnPointerClick(const engine::PointerEventData& eventData) { ButtonBase::OnPointerClick(eventData); }

}  // namespace Lumiq
