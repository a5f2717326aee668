#pragma once

// Looks ahead for the --autoplay bot: from the tiles still in play (on the board and in the tray)
// it searches for an order of takes that clears the board without filling the tray, using the
// board's own covering rule. The tray is modelled by counts: a picture's tiles in the tray are its
// taken tiles modulo three, since every third one completes a set that leaves.

#include <cstddef>
#include <optional>
#include <vector>

#include "engine/core/Math.h"

namespace app {

class MovePlanner {
public:
    struct TileState {
        int id = 0;            // the caller's identifier (the tile's UniqueID)
        int pattern = 0;
        int layer = 0;
        engine::Vector2 at;    // layout position on the board
        bool taken = false;    // already in the tray
    };

    // A clearing order of the untaken tiles' ids, or none when the search found none within
    // `nodeBudget` states (the board may still be clearable).
    static std::optional<std::vector<int>> FindClearingLine(const std::vector<TileState>& tiles, int trayCapacity,
                                                            std::size_t nodeBudget = 200000);
};

}  // namespace app
