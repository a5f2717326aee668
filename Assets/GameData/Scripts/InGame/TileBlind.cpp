// SPDX-License-Identifier: MIT
#include "GameData/Scripts/InGame/TileBlind.h"

#include <algorithm>

#include "GameData/Scripts/Themes/SpriteImage.h"
#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"

namespace Lumiq {

void TileBlind::Awake() {
    renderer_ = gameObject()->GetComponent<engine::SpriteRenderer>();
    // The veil is drawn in the opposite theme's picture so that it stands out from the face.
    if (auto* image = gameObject()->GetComponent<SpriteImage>()) {
        image->isReverse = true;
        image->UpdateTheme();
    }
}

void TileBlind::Show() { gameObject()->SetActive(true); }

void TileBlind::Hide() { gameObject()->SetActive(false); }

void TileBlind::UpdateColor(int layerindex) {
    if (renderer_ == nullptr) renderer_ = gameObject()->GetComponent<engine::SpriteRenderer>();
    if (renderer_ == nullptr) return;
    // Each layer up is 5/255 more transparent; from layer 30 on the veil is clear.
    const float alpha = std::clamp(static_cast<float>(150 - 5 * layerindex) / 255.0f, 0.0f, 1.0f);
    renderer_->SetColor(renderer_->color().WithAlpha(alpha));
}

void TileBlind::UpdateSortOrder(int order) {
    if (renderer_ == nullptr) renderer_ = gameObject()->GetComponent<engine::SpriteRenderer>();
    if (renderer_ != nullptr) renderer_->SetSortingOrder(order);
}

}  // namespace Lumiq
