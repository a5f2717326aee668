// SPDX-License-Identifier: MIT
#pragma once

// The tray, as the player sees it: the row of slots that taken tiles fly into, with the lock
// overlays of the extra slots. What stands where is the rule of the level in play (its board's
// PlayModel: where a taken tile lands, what matches, what Undo gives back); the tray shows it.
//
// The slots are laid out by the tray's HorizontalGroup, left to right in QueueList order; the
// extra slots come last.

#include <vector>

#include "engine/render/SpriteRenderer.h"

#include "GameData/Scripts/InGame/SelectQueue.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace Lumiq {

class Board;
class Tile;

class SelectQueueGroup : public engine::Component {
public:
    // Reads the slot size from the tray's HorizontalGroup, numbers the slots and hides the tray.
    void Init();
    // Shows an empty tray with its extra slots locked (overlays at once) and forgets the board.
    void ClearQueue();
    // The board whose tiles the tray shows: the level in play.
    void SetBoard(Board* board);
    Board* CurrentBoard() const;

    // Every tray tile goes to its slot (all at once with init); on landing it draws above the
    // slot's sprites.
    void ShowRow(bool init);
    // The lock overlays follow the slots' locks (shrinking away, unless init).
    void ShowLocks(bool init);

    // The tiles in the tray, in taking order.
    std::vector<engine::Ref<Tile>> TileList() const;
    // The tile standing in the slot of that index, or null.
    Tile* TileInSlot(int index) const;
    bool IsSlotLocked(int index) const;
    int GetAllowQueueCount() const;
    int GetUsedQueueCount() const;
    bool IsExistLockedQueue() const;
    // The slot whose Index is `index`, or null.
    SelectQueue* GetSelectQueue(int index) const;
    // The slots left to right, true for an extra slot: the tray the rules are played on.
    std::vector<bool> SlotKinds() const;

    void Show();
    void Hide(bool init);

    std::vector<engine::Ref<SelectQueue>> QueueList;
    float queueSize = 1.0f;

    // The warning over the tray's bar (may be absent): from the moment a tile lands in the last
    // slot but one, the rim glows warm red and pulses for a few seconds, with the warning sound,
    // until a set leaves, an extra slot opens or the level ends. It follows the rules of the level in play, not the flights: it is
    // right again after every change of the row.
    engine::Ref<engine::SpriteRenderer> warning;
    static constexpr engine::Color kWarningColor = engine::Color::Hex(0xF0503C);
    static constexpr float kWarningPulse = 0.45f;  // seconds from bright to faint
    // The tray holds as many tiles as its open slots but one, or more, in a level in play.
    bool IsNearlyFull() const;
    bool IsWarning() const { return warningOn_; }
    // The warning follows IsNearlyFull (at once with init); every change of the row, of the
    // locks and of the level's outcome calls it.
    void FollowWarning(bool init);

    // Where the slot stands with the tray at full size: a tile flies there even while the tray
    // is still popping in (or shrinking away), so that it always ends at its slot.
    engine::Vector3 SlotPosition(const SelectQueue& slot) const;

private:
    // A tile that has landed in the tray draws at its slot's index + 6, above the slot's sprites.
    void ShowLandedOrder(Tile& tile);
    void PulseWarning();
    void WarningSound();

    bool warningOn_ = false;

    engine::Ref<Board> board_;
};

}  // namespace Lumiq
