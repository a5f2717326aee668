// SPDX-License-Identifier: MIT
#pragma once

// The Shuffle item's tally: per pattern, in order of first appearance, how many tiles still on
// the board show it. Handing the tallied patterns out again over a shuffled list of the board's
// tiles (TakeNext, tile by tile) puts the same multiset of pictures on the board in a new
// arrangement.

#include <optional>
#include <vector>

#include "GameData/Scripts/InGame/PatternData.h"

namespace Lumiq {

class ShufflePattern {
public:
    void Reset();
    // Counts every given pattern (of the board's and the tray's tiles alike).
    void UpdatePatternList(const std::vector<int>& patterns);
    // Takes the given patterns (the tray's tiles) off the tally.
    void DecreaseSelectGroupTiles(const std::vector<int>& patterns);
    // The pattern for the next board tile: the first tallied one with some left, counted down;
    // none once the tally has run out.
    std::optional<int> TakeNext();
    // The entry of that pattern, or null.
    PatternData* GetData(int index);
    // The first entry with a count above 0, or null.
    PatternData* GetData();

    std::vector<PatternData> PatternList;
};

}  // namespace Lumiq
