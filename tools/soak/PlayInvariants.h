// SPDX-License-Identifier: MIT
#pragma once

// The rules the level in play must keep, checked from the outside.
//
// After every frame: the level's rules (PlayModel::BrokenRules: the tray's row without gaps, within
// its unlocked slots, pictures side by side; every tile on the board, in the tray or gone; the
// covering); the tiles gone come in threes; the board's list is the union of its layers' lists,
// without repeats; every tray tile is shown taken and every board tile is not.
//
// Once the tray has settled (no tile flying, no match collapsing, no test pending) also: no
// picture stands three times in the tray; every tray tile stands at its slot; every board tile
// stands at its place and shows its veil exactly when the rules say it is covered.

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
    // the number of tiles of the level file the board was built from; `settled` adds the checks of
    // a settled tray.
    static std::vector<std::string> Check(const Lumiq::Board& board, const Lumiq::SelectQueueGroup& tray,
                                          int levelTileCount, bool settled);
};

}  // namespace soak
