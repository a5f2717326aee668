#pragma once

// Looks ahead for a clearing order of takes: from the tiles still in play (on the board and in the
// tray) it searches, depth first, for an order of takes that clears the board without ever filling
// the tray, with the board's own covering rule (Board::Covers). The --autoplay bot and the level
// solver both ask it.
//
// The tray as a player meets it between taps (every take settled): a take is admitted while the tray
// holds fewer tiles than its allowed count; three tiles of one picture leave together; the tray is
// full, and the level lost, when a take that completes no set brings it to the allowed count. So a
// picture's tiles in the tray are its taken tiles modulo three, and the order inside the tray row
// does not matter.
//
// The search is exact within its node budget: a state (the set of taken tiles) once found losing is
// never searched again, a take that completes a set is always made first (it can only help), and of
// several free tiles of one picture that lie on no other tile only one is tried.

#include <cstddef>
#include <optional>
#include <vector>

#include "engine/core/Math.h"

namespace Lumiq {

class Board;

class MovePlanner {
public:
    struct TileState {
        int id = 0;            // the caller's identifier (the tile's UniqueID)
        int pattern = 0;       // tiles of equal pattern match
        int layer = 0;         // layer index: a higher one lies above
        engine::Vector2 at;    // position on the board, x-y
        bool taken = false;    // already in the tray
    };

    enum class Outcome { Cleared, NoSolution, Undecided };

    struct Result {
        Outcome outcome = Outcome::Undecided;
        std::vector<int> line;   // with Cleared: the ids of the untaken tiles in a clearing order
        std::size_t nodes = 0;   // states visited
    };

    static constexpr std::size_t kDefaultBudget = 200000;

    // Decides whether the untaken tiles can all be cleared with a tray of `trayCapacity` slots and
    // no items. Undecided when the search ran out of `nodeBudget` states first.
    static Result Solve(const std::vector<TileState>& tiles, int trayCapacity,
                        std::size_t nodeBudget = kDefaultBudget);

    // A clearing order of the untaken tiles' ids, or none when there is none or the search found
    // none within `nodeBudget` states.
    static std::optional<std::vector<int>> FindClearingLine(const std::vector<TileState>& tiles, int trayCapacity,
                                                            std::size_t nodeBudget = kDefaultBudget);

    // A casual player's rules of thumb, with no look-ahead: the id of the free tile to take next.
    // Completing a set in the tray beats everything; then extending a picture in the tray; then a
    // picture with enough free copies to be completed from the board; higher layers first (they
    // uncover more). None when every free tile would only crowd the tray.
    static std::optional<int> ThumbChoice(const std::vector<TileState>& tiles, int trayCapacity);

    // Plays the untaken tiles by ThumbChoice (any free tile when it has none) with no items: true
    // when the board is cleared, false when the tray fills first.
    static bool ThumbClears(std::vector<TileState> tiles, int trayCapacity);

    // The tiles of a live board as the search sees them: every tile of its list, with the tiles in
    // the tray marked taken.
    static std::vector<TileState> FromBoard(const Board& board);
};

const char* ToString(MovePlanner::Outcome outcome);

}  // namespace Lumiq
