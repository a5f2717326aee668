#include "GameData/Scripts/InGame/SelectQueue.h"

#include "GameData/Scripts/InGame/Tile.h"
#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"

namespace Lumiq {

void SelectQueue::Init(int index) {
    Index = index;
    UpdateOrder(index + 5);
    UpdateLocker(true);
}

void SelectQueue::Reset() {
    OverlapTile.Reset();
    IsLocked = IsAdditionQueue;
    UpdateLocker(true);
}

void SelectQueue::UpdateLocker(bool init) {
    SelectQueueLock* overlay = locker.Get();
    if (overlay == nullptr) return;
    if (IsLocked) {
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

bool SelectQueue::IsUsed() const { return OverlapTile.Get() != nullptr; }

}  // namespace Lumiq
