// SPDX-License-Identifier: MIT
#include "GameData/Scripts/UI/MessageBox/VideoOfferLabel.h"

#include "GameData/Scripts/UI/Buttons/ImageButton.h"
#include "engine/core/GameObject.h"
#include "platform/LocalizedText.h"

namespace Lumiq {

namespace {
// Swaps the label's text key and geometry when enabled and puts both back when disabled; fitted_
// pairs the two, so a repeated enable can't shift the label twice or overwrite plainKey_ with the
// offer's key.
platform::LocalizedText* LabelOf(ImageButton* button) {
    engine::RectTransform* icon = button != nullptr ? button->icon.Get() : nullptr;
    return icon != nullptr ? icon->gameObject()->GetComponent<platform::LocalizedText>() : nullptr;
}
}  // namespace

void VideoOfferLabel::OnEnable() {
    platform::LocalizedText* label = LabelOf(button.Get());
    if (fitted_ || label == nullptr) return;
    fitted_ = true;
    plainKey_ = label->Key();
    label->SetKey(offerKey);
    Place(shift);
}

void VideoOfferLabel::OnDisable() {
    if (!fitted_) return;
    fitted_ = false;
    if (platform::LocalizedText* label = LabelOf(button.Get())) label->SetKey(plainKey_);
    Place(-shift);
}

void VideoOfferLabel::Place(float by) {
    ImageButton* b = button.Get();
    engine::RectTransform* rect = b != nullptr ? b->icon.Get() : nullptr;
    if (rect == nullptr) return;
    rect->SetAnchoredPosition(rect->anchoredPosition() + engine::Vector2{by, 0.0f});
    // Twice the shift comes off the width so that, with a centred pivot, the right edge stays put:
    // by 10, the centre moves 10 right and each half shrinks by 10.
    rect->SetSizeDelta(rect->sizeDelta() - engine::Vector2{2.0f * by, 0.0f});
    b->originPos.x += by;  // where a press lets the label go back to
}

}  // namespace Lumiq
