#include "GameData/Scripts/InGame/TileIcon.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"

namespace Lumiq {

void TileIcon::UpdateIcon(std::shared_ptr<const engine::Sprite> picture) {
    if (auto* renderer = gameObject()->GetComponent<engine::SpriteRenderer>()) renderer->SetSprite(std::move(picture));
}

void TileIcon::UpdateSortOrder(int order) {
    if (auto* renderer = gameObject()->GetComponent<engine::SpriteRenderer>()) renderer->SetSortingOrder(order);
}

}  // namespace Lumiq
