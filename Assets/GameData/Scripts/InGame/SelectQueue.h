// SPDX-License-Identifier: MIT
#pragma once

// One slot of the tray. Extra slots (IsAdditionQueue) start every level locked and carry a lock
// overlay; ordinary slots have none. What the slot holds, and whether it is locked, is read from
// the rules of the level in play through the tray.

#include "GameData/Scripts/InGame/SelectQueueLock.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Lumiq {

class SelectQueueGroup;
class Tile;

class SelectQueue : public engine::Component {
public:
    // Numbers the slot, sets the drawing orders of its sprites from index + 5 and shows or hides
    // its lock overlay at once.
    void Init(int index, SelectQueueGroup* group);
    // Shows the overlay while locked, hides it otherwise; nothing without an overlay.
    void UpdateLocker(bool init);
    // The slot's sprite renderers (its own first, then its children's in hierarchy order) get
    // order, order + 1, order + 2, ...
    void UpdateOrder(int order);

    // The tile standing in this slot, or null.
    Tile* OverlapTile() const;
    // The slot holds a tile.
    bool IsUsed() const { return OverlapTile() != nullptr; }
    // The slot may not receive a tile: an extra slot not yet earned on this level.
    bool IsLocked() const;

    int Index = -1;
    bool IsAdditionQueue = false;
    engine::Ref<SelectQueueLock> locker;

private:
    engine::Ref<SelectQueueGroup> group_;
};

}  // namespace Lumiq
