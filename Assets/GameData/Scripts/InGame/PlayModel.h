// SPDX-License-Identifier: MIT
#pragma once

// The rules of one level in play, as a plain value: every tile (on the board, in the tray or
// gone), the covering rule that decides which board tiles are free, the tray's row with its extra
// slots, and the moves: take a tile, undo, shuffle, open the extra slots, and the tray's settling
// test (judge) that finds a matched set, a cleared board or a full tray. Every operation is
// applied at once and says what happened as a list of events; the scene components (Board, Tile,
// SelectQueueGroup, PlayController) only show those events, with whatever animation they like.
//
// Time is part of the rules in one place only: the tray is judged kSettleDelay seconds after
// each rearrangement of its row (a take, an undo, a set leaving). The model keeps those pending
// judgements with their due times, and Advance(now) runs the ones that are due. A take that the
// full tray refuses is judged at once. Players that only make settled moves (the solver, the
// bots' look-ahead, tests) call Settle() after each move.
//
// Tiles are named by the caller's ids (the level loader's UniqueID); the model also keeps the
// board's list order, which a shuffle reorders and the snapshot records.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"

namespace Lumiq {

class PlayModel {
public:
    // Tiles of different layers overlap when their centres are closer than this in x-y.
    static constexpr float kCoverDistance = 0.9f;
    // From a rearrangement of the tray's row to its settling test, in seconds.
    static constexpr double kSettleDelay = 0.2;
    // Tiles of one pattern that leave the tray together.
    static constexpr int kSetSize = 3;

    // The covering rule for two tiles on the board: the upper one covers the lower one when it
    // lies on a strictly higher layer and their centres are closer than kCoverDistance in x-y.
    static bool Covers(int upperLayer, engine::Vector2 upperAt, int lowerLayer, engine::Vector2 lowerAt) {
        if (upperLayer <= lowerLayer) return false;
        const engine::Vector2 d = upperAt - lowerAt;
        return d.x * d.x + d.y * d.y < kCoverDistance * kCoverDistance;
    }
    // How many pictures a board of `tileCount` tiles deals: a picture for every three triples,
    // rounded up.
    static int UsePatternCount(std::size_t tileCount);

    enum class Place : std::uint8_t { Board, Tray, Gone };
    enum class Outcome : std::uint8_t { Playing, Cleared, Lost };

    // One tile as the level builds it.
    struct TileSpec {
        int id = -1;
        int layer = 0;
        engine::Vector3 origin;  // its place on the board (world, the board built at the origin)
        int pattern = 0;
    };

    struct Tile {
        int id = -1;
        int layer = 0;
        engine::Vector3 origin;
        int pattern = 0;
        Place place = Place::Board;
        bool free = false;          // on the board and covered by no tile on the board
        std::uint64_t takenAt = 0;  // while in the tray: when it was taken (larger is later)
    };

    struct Slot {
        bool extra = false;   // an extra slot: locked at the start of every level
        bool locked = false;  // may not receive a tile
        int tile = -1;        // the id of the tile standing in it, or -1
    };

    enum class EventKind : std::uint8_t {
        Taken,        // ids[0] left the board for the tray
        Refused,      // ids[0] was not taken; `refusal` says why
        Returned,     // ids[0] left the tray for its place on the board (undo)
        RowChanged,   // the tray's row changed: every tray tile goes to its slot
        Freed,        // these board tiles are free now
        Covered,      // these board tiles are covered now
        Matched,      // these tray tiles (in taking order) leave the game together; `count` is the combo
        Cleared,      // no tile is left: the level is won
        SlotOffered,  // the tray is full and the locked slots could still be opened
        Lost,         // the tray is full and nothing can be done, or the player gave up
        Reshuffled,   // these board tiles may show another pattern now
        Unlocked,     // these slots (their indexes) are open now
    };
    enum class Refusal : std::uint8_t { None, NotOnBoard, Covered, TrayFull, Decided };

    struct Event {
        EventKind kind = EventKind::Taken;
        std::vector<int> ids;
        int count = 0;
        Refusal refusal = Refusal::None;
    };
    using Events = std::vector<Event>;

    // A board of these tiles (in the board's list order) and a tray of these slots, left to
    // right (true for an extra slot). The extra slots start locked.
    PlayModel(std::vector<TileSpec> tiles, const std::vector<bool>& extraSlots);
    PlayModel() = default;

    // ---- reading ----
    const std::vector<Tile>& Tiles() const { return tiles_; }
    const Tile* Find(int id) const;
    bool IsFree(int id) const;
    bool IsOnBoard(int id) const;
    bool IsInTray(int id) const;
    // The ids of every tile not gone, in the board's list order.
    std::vector<int> ListOrder() const;
    // The ids of the board tiles that are free, in list order.
    std::vector<int> FreeTiles() const;
    const std::vector<Slot>& Slots() const { return slots_; }
    // The tray's tiles left to right (slot order), and in taking order.
    std::vector<int> Row() const;
    std::vector<int> TakingOrder() const;
    int AllowedCount() const;  // unlocked slots
    int UsedCount() const;     // tiles standing in slots
    bool HasLockedSlot() const;
    bool IsTrayFull() const { return UsedCount() >= AllowedCount(); }
    std::size_t BoardCount() const;  // tiles on the board
    std::size_t TileCount() const;   // tiles not gone
    Outcome outcome() const { return outcome_; }
    bool IsPlaying() const { return outcome_ == Outcome::Playing; }
    int ComboCount() const { return combo_; }
    bool HasPendingJudgement() const { return !pending_.empty(); }
    // When the next pending judgement falls due; none when nothing is pending.
    std::optional<double> NextJudgementAt() const;
    // For every tile, the indexes (into Tiles()) of the tiles lying on it, whether or not they
    // are still on the board. The covering rule, worked out once per board.
    const std::vector<std::vector<int>>& CoveredBy() const { return coveredBy_; }
    const std::vector<std::vector<int>>& LiesOn() const { return liesOn_; }
    int IndexOf(int id) const;

    // ---- moves ----
    // The player takes a tile at game time `now`. A free board tile is admitted while the tray
    // holds fewer tiles than it has unlocked slots: it lands right after the rightmost tile of its
    // pattern (or in the first free slot), the tiles behind it move one slot right, and the tray
    // is judged kSettleDelay later. A full tray refuses it and is judged at once.
    Events Take(int id, double now);
    // Gives back the most recently taken tile still in the tray; the tray is judged later.
    Events Undo(double now);
    // Runs the judgements that are due at `now`, in the order they fell due.
    Events Advance(double now);
    // Runs every pending judgement now, as if the player had waited for the tray to settle.
    Events Settle();
    // The settling test, now. `afterMatch`: the rearrangement it follows closed a set's gap,
    // which keeps the combo going.
    Events Judge(bool afterMatch, double now);
    // Deals the patterns of the tiles still on the board anew (the same multiset of pictures;
    // tray tiles keep theirs), and puts the board's list in a random order.
    Events Shuffle();
    // Opens every locked slot.
    Events UnlockSlots();
    // The player declined the offer of the locked slots with a full tray: the level is lost.
    Events GiveUp();
    // Takes a tile out of the game (a tile the snapshot no longer holds). No judgement.
    Events Remove(int id);

    // ---- dealing ----
    // Deals pictures in triples over the board's tiles in a random order (the list itself keeps
    // its order): triple j shows picture pictureOfRank[j mod P], P = pictureOfRank.size(); when
    // the tile count is not a multiple of three, the last one or two tiles get the next one.
    void DealPatterns(const std::vector<int>& pictureOfRank);
    // Sets one tile's pattern (the deal of a test, or a snapshot put back).
    void SetPattern(int id, int pattern);

    // ---- the snapshot ----
    struct SavedTile {
        int id = -1;
        engine::Vector3 origin;
        int pattern = 0;
    };
    struct SavedSlot {
        int index = -1;
        int tile = -1;
        bool locked = false;
    };
    // Why a snapshot cannot be put back on this freshly built board with that many pattern
    // pictures, or none when it fits. Looks at everything before anything is changed.
    std::optional<std::string> Misfit(const std::vector<SavedTile>& tiles, const std::vector<SavedSlot>& slots,
                                      std::size_t patternCount) const;
    // Puts a fitting snapshot back: tiles without an entry leave the game, the others take their
    // saved pattern (and the saved list order), the slots their lock, and the tray its tiles in
    // slot order by the ordinary admission rule (so the row comes back as it was). Nothing is
    // judged: the caller judges once play begins.
    void Restore(const std::vector<SavedTile>& tiles, const std::vector<SavedSlot>& slots);

    // ---- checks ----
    // Every rule of the model that does not hold, one line each; empty when all hold. With
    // `settled`, also that no three alike wait in the tray.
    std::vector<std::string> BrokenRules(bool settled) const;

private:
    struct Pending {
        double due = 0.0;
        bool afterMatch = false;
    };

    Tile& At(int index) { return tiles_[static_cast<std::size_t>(index)]; }
    const Tile& At(int index) const { return tiles_[static_cast<std::size_t>(index)]; }
    void BuildCovering();
    int CoverersOnBoard(int index) const;
    // A tile left the board (taken or removed): the tiles it lay on may be free now.
    void LeaveBoard(int index, Events& events);
    // A tile came back to the board: the tiles it lies on are covered again.
    void EnterBoard(int index, Events& events);
    // The row position for a tile of this pattern.
    int InsertPosition(int pattern) const;
    void PlaceRow(const std::vector<int>& row);
    void Schedule(double now, bool afterMatch);
    static void Add(Events& events, EventKind kind, std::vector<int> ids = {}, int count = 0);
    static void AddTo(Events& events, EventKind kind, int id);

    std::vector<Tile> tiles_;
    std::unordered_map<int, int> indexOf_;
    std::vector<int> order_;  // indexes of the tiles not gone, the board's list order
    std::vector<std::vector<int>> coveredBy_;
    std::vector<std::vector<int>> liesOn_;
    std::vector<int> coverCount_;  // covering tiles still on the board
    std::vector<Slot> slots_;
    std::vector<Pending> pending_;
    std::uint64_t takeCounter_ = 0;
    Outcome outcome_ = Outcome::Playing;
    int combo_ = 0;
};

const char* ToString(PlayModel::EventKind kind);

}  // namespace Lumiq
