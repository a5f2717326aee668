// SPDX-License-Identifier: MIT
#include "GameData/Scripts/InGame/SelectQueue.h"

#include "GameData/Scripts/InGame/SelectQueueGroup.h"
#include "GameData/Scripts/InGame/Tile.h"
#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"

namespace Lumiq {

// Keeps no tile or lock state of its own: both are looked up by Index through the group, which
// asks the rules of its current board. Index and group must therefore be set before the first
// overlay update.
void SelectQueue::Init(int index, SelectQueueGroup* group) {
    Index = index;
    group_ = group;
    // Slot 2 starts at 7, so three sprites would draw at 7, 8 and 9.
    UpdateOrder(index + 5);
    UpdateLocker(true);
}

void SelectQueue::UpdateLocker(bool init) {
    SelectQueueLock* overlay = locker.Get();
    if (overlay == nullptr) return;
    if (IsLocked()) {
        overlay->Lock(init);
    } else {
        overlay->UnLock(init);
    }
}

void SelectQueue::UpdateOrder(int order) {
    int j = 0;
    for (engine::SpriteRenderer* renderer : gameObject()->GetComponentsInChildren<engine::SpriteRenderer>(true))
        renderer->SetSortingOrder(order + j++);
}

Tile* SelectQueue::OverlapTile() const {
    const SelectQueueGroup* group = group_.Get();
    return group != nullptr ? group->TileInSlot(Index) : nullptr;
}

bool SelectQueue::IsLocked() const {
    const SelectQueueGroup* group = group_.Get();
    // Before a level is in play every extra slot shows locked, as the next level will have it.
    if (group == nullptr || group->CurrentBoard() == nullptr) return IsAdditionQueue;
    // With a board set, the model's lock decides, so an extra slot reads as open once unlocked.
    return group->IsSlotLocked(Index);
}

}  // namespace Lumiq
