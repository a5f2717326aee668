// SPDX-License-Identifier: MIT
#pragma once

// Looks ahead for a clearing order of takes: from a level's rules as they stand (its PlayModel: the
// tiles on the board and in the tray, and which tile lies on which) it searches, depth first, for an
// order of takes that clears the board without ever filling the tray. The --autoplay bots, the level
// solver and the fair deal all ask it.
//
// The search plays the tray as a player meets it between taps (every take settled): a take is
// admitted while the tray holds fewer tiles than its allowed count; three tiles of one picture
// leave together; the tray is full, and the level lost, when a take that completes no set brings it
// to the allowed count. So a picture's tiles in the tray are its taken tiles modulo three, and the
// order inside the tray row does not matter. The casual player's game (ThumbClears) is played on
// the model itself, move by move.
//
// The search is exact within its node budget: a state (the set of taken tiles) once found losing is
// never searched again, a take that completes a set is always made first (it can only help), and of
// several free tiles of one picture that lie on no other tile only one is tried.

#include <cstddef>
#include <optional>
#include <vector>

#include "engine/core/Math.h"

namespace Lumiq {

class PlayModel;

class MovePlanner {
public:
    enum class Outcome { Cleared, NoSolution, Undecided };

    struct Result {
        Outcome outcome = Outcome::Undecided;
        std::vector<int> line;   // with Cleared: the ids of the untaken tiles in a clearing order
        std::size_t nodes = 0;   // states visited
    };

    static constexpr std::size_t kDefaultBudget = 200000;

    // Decides whether the tiles on the board can all be cleared, from the tray as it stands, with
    // a tray of `trayCapacity` slots and no items. Undecided when the search ran out of
    // `nodeBudget` states first.
    static Result Solve(const PlayModel& model, int trayCapacity, std::size_t nodeBudget = kDefaultBudget);

    // A clearing order of the board tiles' ids, or none when there is none or the search found
    // none within `nodeBudget` states.
    static std::optional<std::vector<int>> FindClearingLine(const PlayModel& model, int trayCapacity,
                                                            std::size_t nodeBudget = kDefaultBudget);

    // A casual player's rules of thumb, with no look-ahead: the id of the free tile to take next.
    // Completing a set in the tray beats everything; then extending a picture in the tray; then a
    // picture with enough free copies to be completed from the board; higher layers first (they
    // uncover more). None when every free tile would only crowd the tray.
    static std::optional<int> ThumbChoice(const PlayModel& model, int trayCapacity);

    // Plays the level by ThumbChoice (any free tile when it has none) on a tray of `trayCapacity`
    // slots, every take settled, with no items: true when the board is cleared, false when the
    // tray fills first.
    static bool ThumbClears(const PlayModel& model, int trayCapacity);
};

const char* ToString(MovePlanner::Outcome outcome);

}  // namespace Lumiq
