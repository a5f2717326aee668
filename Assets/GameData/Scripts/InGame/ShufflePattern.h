#pragma once

// The Shuffle item's tally: per pattern, in order of first appearance, how many tiles still on
// the board show it. ApplyShuffle hands the tallied patterns out again over a (shuffled) tile
// list, so the same multiset of pictures lands on the board's tiles in a new arrangement.

#include <vector>

#include "GameData/Scripts/InGame/PatternData.h"
#include "engine/core/Object.h"

namespace Lumiq {

class Tile;

class ShufflePattern {
public:
    void Reset();
    // Counts the pattern of every given tile (board and tray tiles alike).
    void UpdatePatternList(const std::vector<engine::Ref<Tile>>& tiles);
    // Takes the given tiles (the tray's) off the tally.
    void DecreaseSelectGroupTiles(const std::vector<engine::Ref<Tile>>& tiles);
    // Walks the tiles in order, skipping taken ones, and gives each the first tallied pattern
    // with some left, showing its picture. Tiles left over when the tally runs out keep theirs.
    void ApplyShuffle(const std::vector<engine::Ref<Tile>>& tiles);
    // The entry of that pattern, or null.
    PatternData* GetData(int index);
    // The first entry with a count above 0, or null.
    PatternData* GetData();

    std::vector<PatternData> PatternList;
};

}  // namespace Lumiq
