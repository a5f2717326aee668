#pragma once

// The rules the level in play must keep whenever the tray has settled (no tile flying, no match
// collapsing), checked from the outside against the board's and the tray's own lists:
//
// Tray: the slots stand in index order; the tiles stand in slots 0 .. k-1 without a gap, none in
// two slots and none in a locked slot; k is within the unlocked slots; the taking-order list holds
// exactly the tiles in the slots; tiles of one picture stand together; no picture stands three
// times (three alike have left); every tray tile is taken and stands at its slot.
//
// Board: every tile of the level is on the board, in the tray, or gone, and tiles go in threes;
// the board's list is the union of its layers' lists, without repeats; a tile on the board is
// free exactly when no other tile on the board covers it by Board::Covers, and stands where the
// board put it.

#include <string>
#include <vector>

namespace Lumiq {
class Board;
class SelectQueueGroup;
}  // namespace Lumiq

namespace soak {

class PlayInvariants {
public:
    // Every rule broken, one line each with its detail; empty when all hold. `levelTileCount` is
    // the number of tiles of the level file the board was built from.
    static std::vector<std::string> Check(const Lumiq::Board& board, const Lumiq::SelectQueueGroup& tray,
                                          int levelTileCount);
};

}  // namespace soak
