#pragma once

// The tray: the row of slots that taken tiles fly into. It decides where a taken tile lands
// (right after the rightmost tile of its pattern), finds three of a pattern, closes gaps, gives
// back the last taken tile on Undo and keeps the extra slots locked until they are earned.
//
// Invariant after every operation: the tiles of TileList (taking order) are exactly the tiles in
// the slots, standing in slots 0 .. k-1 without gaps (row order). Extra slots come last.

#include <optional>
#include <vector>

#include "GameData/Scripts/InGame/SelectQueue.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace Lumiq {

class Tile;

class SelectQueueGroup : public engine::Component {
public:
    // Reads the slot size from the tray's HorizontalGroup, numbers the slots and hides the tray.
    void Init();
    // Empties every slot, locks the extra slots again and forgets the tiles (not touching them).
    void ClearQueue();
    // Admits a taken tile when the tray holds fewer tiles than it has unlocked slots; false (and
    // nothing changes) otherwise.
    bool AddQueue(Tile* tile, bool init);
    // Gives back the most recently taken tile still in the tray; false when there is none.
    bool UndoQueue();
    // Takes out every tile of the first pattern (in taking order) that has three tiles in the
    // tray and starts closing the gap; empty when nothing matches.
    std::vector<engine::Ref<Tile>> UpdateMatch();
    // Frees every locked slot, the overlays shrinking away.
    void UnLockQueue();

    int GetAllowQueueCount() const;
    int GetUsedQueueCount() const;
    bool IsExistLockedQueue() const;
    // The slot whose Index is `index`, or null.
    SelectQueue* GetSelectQueue(int index) const;

    void Show();
    void Hide(bool init);

    // The row position a tile of this pattern is inserted at: right after the rightmost slot
    // holding that pattern, else the first free slot (0 for an empty tray).
    int GetSamePatternTileIndex(int patternIndex) const;
    // The current row with `tile` inserted before the tile at `position`.
    std::vector<Tile*> AddQueueSort(Tile* tile, int position) const;
    // Puts the row into the slots and sends every tray tile to its slot at once; 0.2 s later
    // tells the play controller that the tray has settled.
    void SortQueueTiles(std::vector<Tile*> row, bool isAfterMatch, bool init);
    // Each tray tile draws at its slot's index + 6, above its slot's sprites.
    void UpdateQueuedTileOrder();
    // The pattern of the first tile, in taking order, of which three stand in the tray.
    std::optional<int> MatchPatternType() const;
    // Empties the slots of the matched tiles, drops them from TileList and closes the gaps.
    void ProcessMatchTiles(const std::vector<engine::Ref<Tile>>& matchTiles);
    void MatchQueueSort();
    void UndoQueueSort();

    std::vector<engine::Ref<SelectQueue>> QueueList;
    std::vector<engine::Ref<Tile>> TileList;
    float queueSize = 1.0f;

private:
    // The tiles still in slots, in slot order.
    std::vector<Tile*> CurrentRow() const;
    engine::Routine Rearrange(std::vector<Tile*> row, bool isAfterMatch, bool init);
};

}  // namespace Lumiq
