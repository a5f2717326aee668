// SPDX-License-Identifier: MIT
#include "GameData/Scripts/InGame/TileIcon.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"

namespace Lumiq {

// Passes a tile's picture and draw order to the sprite renderer on the same object; while the
// pointer is still null either setter looks it up again, so both work before Awake, and without a
// renderer they do nothing.
void TileIcon::Awake() { renderer_ = gameObject()->GetComponent<engine::SpriteRenderer>(); }

void TileIcon::UpdateIcon(std::shared_ptr<const engine::Sprite> picture) {
    if (renderer_ == nullptr) renderer_ = gameObject()->GetComponent<engine::SpriteRenderer>();
    if (renderer_ != nullptr) renderer_->SetSprite(std::move(picture));
}

void TileIcon::UpdateSortOrder(int order) {
    if (renderer_ == nullptr) renderer_ = gameObject()->GetComponent<engine::SpriteRenderer>();
    if (renderer_ != nullptr) renderer_->SetSortingOrder(order);
}

}  // namespace Lumiq
