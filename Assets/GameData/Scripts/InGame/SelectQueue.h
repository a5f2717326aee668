#pragma once

// One slot of the tray. Extra slots (IsAdditionQueue) start every level locked and carry a lock
// overlay; ordinary slots have none.

#include "GameData/Scripts/InGame/SelectQueueLock.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Lumiq {

class Tile;

class SelectQueue : public engine::Component {
public:
    // Numbers the slot, sets the drawing orders of its sprites from index + 5 and shows or hides
    // its lock overlay at once.
    void Init(int index);
    // Empties the slot and locks it again when it is an extra slot (overlay updated at once).
    void Reset();
    // Shows the overlay while locked, hides it otherwise; nothing without an overlay.
    void UpdateLocker(bool init);
    // The slot's sprite renderers (its own first, then its children's in hierarchy order) get
    // order, order + 1, order + 2, ...
    void UpdateOrder(int order);

    // The slot holds a tile.
    bool IsUsed() const;

    int Index = -1;
    bool IsAdditionQueue = false;
    engine::Ref<SelectQueueLock> locker;
    engine::Ref<Tile> OverlapTile;
    bool IsLocked = false;
};

}  // namespace Lumiq
