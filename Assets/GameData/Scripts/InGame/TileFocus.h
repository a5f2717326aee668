// SPDX-License-Identifier: MIT
#pragma once

// The keyboard's focus on the board: a ring over one free tile that the arrow keys move and that
// Space or Enter takes. It lives in the play scene and is driven by KeyboardShortcuts, which hands
// it the board in play with every key; it shows nothing until the first arrow press.
//
// The focus only ever stands on a tile the level's rules call free (what a tap could take now).
// When that changes under it (its tile was taken, an undone tile came back over it) it moves at
// once to the free tile nearest to where it stood; with no free tile left, or once the level is
// won or lost, it goes away. The pointer hides it too (KeyboardShortcuts tells it).
//
// A take goes through the board's own tap (Board::TapTile): the same hooks, so it is refused
// exactly when a tap on the tile would be.
//
// The ring is a sprite made a child of the focused tile, so it moves, scales and turns with it
// (the layers' pop-in, the pick-up, the Shuffle's turn), and draws above every tile of the board
// and below the tiles in flight.

#include <memory>
#include <optional>

#include "GameData/Scripts/InGame/PlayModel.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"

namespace Lumiq {

class Board;
class Tile;

enum class FocusDirection { Left, Right, Up, Down };

const char* ToString(FocusDirection direction);

class TileFocus : public engine::Component {
public:
    // The ring's draw order: above every tile on the board, below the tiles flying to the tray.
    static constexpr int kRingOrder = 999;
    // The ring's size in tiles (its picture leaves room around the tile).
    static constexpr float kRingSize = 1.3f;

    // ---- the choice of tile, on the rules alone ----

    // The free board tile the arrow moves to from tile `fromId`: of the free tiles whose offset
    // from it lies within 45 degrees of the direction, the nearest; on a tie the one closer to
    // the direction's own line, then the lower id. None when no free tile lies that way. A tile
    // at exactly 45 degrees (a neighbour in the half-offset row above or below) lies Up or Down,
    // never Left or Right: the four directions share the plane without overlapping, which keeps
    // every free tile of every shipped level within reach of the arrows (a diagonal neighbour
    // claimed by two directions is picked so often that it hides the tiles behind it).
    static std::optional<int> InDirection(const PlayModel& model, int fromId, FocusDirection direction);
    // The free board tile nearest to `point` (board x-y), ties to the lower id; none without one.
    static std::optional<int> NearestFree(const PlayModel& model, engine::Vector2 point);
    // The middle of the box around every tile of the level (board x-y).
    static engine::Vector2 Centre(const PlayModel& model);

    // ---- in play ----

    // Set by the scene builder.
    std::shared_ptr<const engine::Sprite> ringSprite;

    static TileFocus* Instance();
    static inline engine::Ref<TileFocus> instance;

    // An arrow pressed on this board. A focus not shown comes back (on the tile it stood on if
    // that is still free, else the free tile nearest the board's middle) without moving; a shown
    // one moves that way, or stays when no free tile lies that way. False when the board takes
    // no touches now (nothing happens then).
    bool Move(Board& board, FocusDirection direction);
    // Space or Enter: the focused tile is tapped. False when no focus is shown or the tap was
    // refused.
    bool Take();
    void Hide();
    bool IsShown() const;
    // The focused tile's id while shown.
    std::optional<int> Focused() const;
    // Puts the focus back on a free tile (or away) after the rules changed; Update runs it every
    // frame, KeyboardShortcuts after every key that may have changed the board.
    void Refresh();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    // Whether a key may act on the board now: it takes touches and the level is in play.
    static bool Accepts(Board& board);
    void FocusOn(int id);
    void ShowRing();
    engine::GameObject* Ring();

    engine::Ref<Board> board_;
    int focused_ = -1;
    bool shown_ = false;
    engine::Vector2 lastAt_;  // where the focused tile stands on the board
    engine::Ref<engine::GameObject> ring_;
};

}  // namespace Lumiq
