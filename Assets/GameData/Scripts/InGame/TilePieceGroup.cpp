// SPDX-License-Identifier: MIT
#include "GameData/Scripts/InGame/TilePieceGroup.h"

#include "GameData/Scripts/InGame/TilePiece.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace Lumiq {

// Hands the same shared picture to each TilePiece found below the group, then schedules
// DeleteSelf, which destroys the group's own object after kLifetime.
void TilePieceGroup::Init(std::shared_ptr<const engine::Sprite> picture) {
    for (TilePiece* piece : gameObject()->GetComponentsInChildren<TilePiece>()) piece->Init(picture);
    Invoke(&TilePieceGroup::DeleteSelf, kLifetime);
}

void TilePieceGroup::DeleteSelf() { engine::Destroy(gameObject()); }

}  // namespace Lumiq
