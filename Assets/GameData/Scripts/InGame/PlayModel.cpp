// SPDX-License-Identifier: MIT
#include "GameData/Scripts/InGame/PlayModel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <utility>

#include "GameData/Scripts/InGame/ShufflePattern.h"
#include "Nobrin/ListArray/ArrayControl.h"

namespace Lumiq {

namespace {

// A judgement falls due at the first moment its time has come, as the engine's timers do.
constexpr double kDueEpsilon = 1e-6;

// The covering pass looks only at tiles in the same or a neighbouring cell of this size, which is
// at least the covering distance: a board of n tiles costs about n, not n squared.
constexpr float kCellSize = PlayModel::kCoverDistance;

std::size_t U(int i) { return static_cast<std::size_t>(i); }

}  // namespace

const char* ToString(PlayModel::EventKind kind) {
    using K = PlayModel::EventKind;
    switch (kind) {
        case K::Taken: return "Taken";
        case K::Refused: return "Refused";
        case K::Returned: return "Returned";
        case K::RowChanged: return "RowChanged";
        case K::Freed: return "Freed";
        case K::Covered: return "Covered";
        case K::Matched: return "Matched";
        case K::Cleared: return "Cleared";
        case K::SlotOffered: return "SlotOffered";
        case K::Lost: return "Lost";
        case K::Reshuffled: return "Reshuffled";
        case K::Unlocked: return "Unlocked";
    }
    return "?";
}

int PlayModel::UsePatternCount(std::size_t tileCount) {
    const int triples = static_cast<int>(tileCount / 3);
    return triples / 3 + (triples % 3 != 0 ? 1 : 0);
}

// ---- building ---------------------------------------------------------------------------------

PlayModel::PlayModel(std::vector<TileSpec> tiles, const std::vector<bool>& extraSlots) {
    tiles_.reserve(tiles.size());
    for (const TileSpec& spec : tiles) {
        Tile t;
        t.id = spec.id;
        t.layer = spec.layer;
        t.origin = spec.origin;
        t.pattern = spec.pattern;
        // A repeated id names its first tile; the later ones stay on the board unnamed.
        indexOf_.emplace(spec.id, static_cast<int>(tiles_.size()));
        order_.push_back(static_cast<int>(tiles_.size()));
        tiles_.push_back(t);
    }
    for (bool extra : extraSlots) slots_.push_back(Slot{extra, extra, -1});
    BuildCovering();
}

void PlayModel::BuildCovering() {
    const std::size_t n = tiles_.size();
    coveredBy_.assign(n, {});
    liesOn_.assign(n, {});
    coverCount_.assign(n, 0);

    // Tiles bucketed by cell; a pair closer than the covering distance lies in neighbouring cells.
    auto cellOf = [](float v) { return static_cast<long long>(std::floor(v / kCellSize)); };
    std::map<std::pair<long long, long long>, std::vector<int>> cells;
    for (std::size_t i = 0; i < n; ++i)
        cells[{cellOf(tiles_[i].origin.x), cellOf(tiles_[i].origin.y)}].push_back(static_cast<int>(i));
    for (std::size_t low = 0; low < n; ++low) {
        const Tile& lower = tiles_[low];
        const long long cx = cellOf(lower.origin.x);
        const long long cy = cellOf(lower.origin.y);
        for (long long dx = -1; dx <= 1; ++dx) {
            for (long long dy = -1; dy <= 1; ++dy) {
                const auto cell = cells.find({cx + dx, cy + dy});
                if (cell == cells.end()) continue;
                for (int high : cell->second) {
                    const Tile& upper = At(high);
                    if (Covers(upper.layer, upper.origin.xy(), lower.layer, lower.origin.xy())) {
                        coveredBy_[low].push_back(high);
                        liesOn_[U(high)].push_back(static_cast<int>(low));
                    }
                }
            }
        }
    }
    for (auto& list : coveredBy_) std::sort(list.begin(), list.end());
    for (auto& list : liesOn_) std::sort(list.begin(), list.end());
    for (std::size_t i = 0; i < n; ++i) {
        coverCount_[i] = CoverersOnBoard(static_cast<int>(i));
        tiles_[i].free = tiles_[i].place == Place::Board && coverCount_[i] == 0;
    }
}

int PlayModel::CoverersOnBoard(int index) const {
    int count = 0;
    for (int high : coveredBy_[U(index)])
        if (At(high).place == Place::Board) ++count;
    return count;
}

// ---- reading ----------------------------------------------------------------------------------

int PlayModel::IndexOf(int id) const {
    const auto found = indexOf_.find(id);
    return found == indexOf_.end() ? -1 : found->second;
}

const PlayModel::Tile* PlayModel::Find(int id) const {
    const int i = IndexOf(id);
    return i < 0 ? nullptr : &At(i);
}

bool PlayModel::IsFree(int id) const {
    const Tile* t = Find(id);
    return t != nullptr && t->free;
}

bool PlayModel::IsOnBoard(int id) const {
    const Tile* t = Find(id);
    return t != nullptr && t->place == Place::Board;
}

bool PlayModel::IsInTray(int id) const {
    const Tile* t = Find(id);
    return t != nullptr && t->place == Place::Tray;
}

std::vector<int> PlayModel::ListOrder() const {
    std::vector<int> ids;
    ids.reserve(order_.size());
    for (int i : order_) ids.push_back(At(i).id);
    return ids;
}

std::vector<int> PlayModel::FreeTiles() const {
    std::vector<int> ids;
    for (int i : order_)
        if (At(i).free) ids.push_back(At(i).id);
    return ids;
}

std::vector<int> PlayModel::Row() const {
    std::vector<int> row;
    for (const Slot& slot : slots_)
        if (slot.tile >= 0) row.push_back(slot.tile);
    return row;
}

std::vector<int> PlayModel::TakingOrder() const {
    std::vector<int> row = Row();
    std::stable_sort(row.begin(), row.end(), [this](int a, int b) { return Find(a)->takenAt < Find(b)->takenAt; });
    return row;
}

int PlayModel::AllowedCount() const {
    return static_cast<int>(std::count_if(slots_.begin(), slots_.end(), [](const Slot& s) { return !s.locked; }));
}

int PlayModel::UsedCount() const {
    return static_cast<int>(std::count_if(slots_.begin(), slots_.end(), [](const Slot& s) { return s.tile >= 0; }));
}

bool PlayModel::HasLockedSlot() const {
    return std::any_of(slots_.begin(), slots_.end(), [](const Slot& s) { return s.locked; });
}

std::size_t PlayModel::BoardCount() const {
    return static_cast<std::size_t>(
        std::count_if(tiles_.begin(), tiles_.end(), [](const Tile& t) { return t.place == Place::Board; }));
}

std::size_t PlayModel::TileCount() const { return order_.size(); }

std::optional<double> PlayModel::NextJudgementAt() const {
    if (pending_.empty()) return std::nullopt;
    double due = pending_.front().due;
    for (const Pending& p : pending_) due = std::min(due, p.due);
    return due;
}

// ---- events -----------------------------------------------------------------------------------

void PlayModel::Add(Events& events, EventKind kind, std::vector<int> ids, int count) {
    Event e;
    e.kind = kind;
    e.ids = std::move(ids);
    e.count = count;
    events.push_back(std::move(e));
}

// Appends the id to the last event of that kind among the events of this move, or starts one.
void PlayModel::AddTo(Events& events, EventKind kind, int id) {
    for (auto it = events.rbegin(); it != events.rend(); ++it) {
        if (it->kind == kind) {
            it->ids.push_back(id);
            return;
        }
    }
    Add(events, kind, {id});
}

// ---- covering ---------------------------------------------------------------------------------

void PlayModel::LeaveBoard(int index, Events& events) {
    Tile& tile = At(index);
    tile.free = false;
    for (int low : liesOn_[U(index)]) {
        if (--coverCount_[U(low)] == 0 && At(low).place == Place::Board) {
            At(low).free = true;
            AddTo(events, EventKind::Freed, At(low).id);
        }
    }
}

void PlayModel::EnterBoard(int index, Events& events) {
    Tile& tile = At(index);
    tile.place = Place::Board;
    tile.takenAt = 0;
    tile.free = coverCount_[U(index)] == 0;
    for (int low : liesOn_[U(index)]) {
        if (coverCount_[U(low)]++ == 0 && At(low).place == Place::Board) {
            At(low).free = false;
            AddTo(events, EventKind::Covered, At(low).id);
        }
    }
    if (!tile.free) AddTo(events, EventKind::Covered, tile.id);
}

// ---- the tray's row ---------------------------------------------------------------------------

int PlayModel::InsertPosition(int pattern) const {
    const int used = UsedCount();
    if (used == 0) return 0;
    for (std::size_t i = slots_.size(); i-- > 0;) {
        const int id = slots_[i].tile;
        if (id >= 0 && Find(id)->pattern == pattern) return static_cast<int>(i) + 1;
    }
    return used;
}

void PlayModel::PlaceRow(const std::vector<int>& row) {
    // Tiles are laid into the slots by position; at most the unlocked count is ever admitted, and
    // the extra slots come last, so no tile lands in a locked slot.
    for (std::size_t i = 0; i < slots_.size(); ++i) slots_[i].tile = i < row.size() ? row[i] : -1;
}

void PlayModel::Schedule(double now, bool afterMatch) { pending_.push_back({now + kSettleDelay, afterMatch}); }

// ---- moves ------------------------------------------------------------------------------------

PlayModel::Events PlayModel::Take(int id, double now) {
    Events events;
    const int index = IndexOf(id);
    auto refuse = [&](Refusal why) {
        Add(events, EventKind::Refused, {id});
        events.back().refusal = why;
    };
    if (!IsPlaying()) {
        refuse(Refusal::Decided);
        return events;
    }
    if (index < 0 || At(index).place != Place::Board) {
        refuse(Refusal::NotOnBoard);
        return events;
    }
    if (!At(index).free) {
        refuse(Refusal::Covered);
        return events;
    }
    if (UsedCount() >= AllowedCount()) {
        // Full: the tile stays on the board, and the tray is judged right away.
        refuse(Refusal::TrayFull);
        Events judged = Judge(false, now);
        events.insert(events.end(), std::make_move_iterator(judged.begin()), std::make_move_iterator(judged.end()));
        return events;
    }

    const int position = InsertPosition(At(index).pattern);
    std::vector<int> row = Row();
    row.insert(row.begin() + std::min<std::ptrdiff_t>(position, static_cast<std::ptrdiff_t>(row.size())), id);

    Tile& tile = At(index);
    tile.place = Place::Tray;
    tile.takenAt = ++takeCounter_;
    Add(events, EventKind::Taken, {id});
    LeaveBoard(index, events);
    PlaceRow(row);
    Add(events, EventKind::RowChanged);
    Schedule(now, false);
    return events;
}

PlayModel::Events PlayModel::Undo(double now) {
    Events events;
    if (!IsPlaying()) return events;
    const std::vector<int> taking = TakingOrder();
    if (taking.empty()) return events;
    const int id = taking.back();
    const int index = IndexOf(id);

    std::vector<int> row = Row();
    row.erase(std::find(row.begin(), row.end(), id));
    PlaceRow(row);
    Add(events, EventKind::Returned, {id});
    EnterBoard(index, events);
    Add(events, EventKind::RowChanged);
    Schedule(now, false);
    return events;
}

PlayModel::Events PlayModel::Advance(double now) {
    Events events;
    for (;;) {
        // The earliest judgement that is due; one made during this call is never due yet.
        auto due = pending_.end();
        for (auto it = pending_.begin(); it != pending_.end(); ++it)
            if (now + kDueEpsilon >= it->due && (due == pending_.end() || it->due < due->due)) due = it;
        if (due == pending_.end()) break;
        const bool afterMatch = due->afterMatch;
        pending_.erase(due);
        Events judged = Judge(afterMatch, now);
        events.insert(events.end(), std::make_move_iterator(judged.begin()), std::make_move_iterator(judged.end()));
    }
    return events;
}

PlayModel::Events PlayModel::Settle() {
    Events events;
    while (!pending_.empty()) {
        const auto first = std::min_element(pending_.begin(), pending_.end(),
                                            [](const Pending& a, const Pending& b) { return a.due < b.due; });
        const double at = first->due;
        Events judged = Advance(at);
        // A judgement made while settling falls due later still; it is run by the next round.
        events.insert(events.end(), std::make_move_iterator(judged.begin()), std::make_move_iterator(judged.end()));
    }
    return events;
}

PlayModel::Events PlayModel::Judge(bool afterMatch, double now) {
    Events events;
    // A level that has been decided is never judged again (a test still pending from its last
    // moves must not end it a second time, nor offer the slot again).
    if (!IsPlaying()) return events;

    // The first tile, in taking order, of which three stand in the tray names the matched
    // pattern; every tray tile of that pattern leaves.
    const std::vector<int> taking = TakingOrder();
    std::optional<int> pattern;
    for (int id : taking) {
        const int p = Find(id)->pattern;
        const auto same = std::count_if(taking.begin(), taking.end(), [&](int other) {
            return other == id || Find(other)->pattern == p;
        });
        if (same >= kSetSize) {
            pattern = p;
            break;
        }
    }
    if (pattern) {
        // Exactly a set leaves, the first three of the pattern in taking order. A fourth tile that
        // quick taps brought in before the test stays: taking it out as well would leave the
        // pattern with tiles that can never make a set, and the board could never be cleared.
        std::vector<int> matched;
        for (int id : taking)
            if (Find(id)->pattern == *pattern && static_cast<int>(matched.size()) < kSetSize) matched.push_back(id);
        std::vector<int> rest;
        for (int id : Row())
            if (std::find(matched.begin(), matched.end(), id) == matched.end()) rest.push_back(id);
        for (int id : matched) {
            Tile& tile = At(IndexOf(id));
            tile.place = Place::Gone;
            tile.takenAt = 0;
        }
        std::erase_if(order_, [this](int i) { return At(i).place == Place::Gone; });
        PlaceRow(rest);
        ++combo_;
        Add(events, EventKind::Matched, matched, combo_);
        Add(events, EventKind::RowChanged);
        Schedule(now, true);
        if (order_.empty()) {
            outcome_ = Outcome::Cleared;
            pending_.clear();
            Add(events, EventKind::Cleared);
        }
        return events;
    }

    if (UsedCount() >= AllowedCount()) {
        if (HasLockedSlot()) {
            Add(events, EventKind::SlotOffered);
        } else {
            outcome_ = Outcome::Lost;
            pending_.clear();
            Add(events, EventKind::Lost);
        }
    }
    if (!afterMatch) combo_ = 0;
    return events;
}

PlayModel::Events PlayModel::Shuffle() {
    Events events;
    if (!IsPlaying()) return events;
    // The tally: per pattern, in order of first appearance over the list, how many tiles still on
    // the board show it (every tile counted, then the tray's taken off).
    ShufflePattern tally;
    std::vector<int> all;
    std::vector<int> tray;
    for (int i : order_) all.push_back(At(i).pattern);
    for (int id : TakingOrder()) tray.push_back(Find(id)->pattern);
    tally.UpdatePatternList(all);
    tally.DecreaseSelectGroupTiles(tray);

    Nobrin::ListArray::ArrayControl::Shuffle(order_);

    std::vector<int> dealt;
    for (int i : order_) {
        Tile& tile = At(i);
        if (tile.place != Place::Board) continue;
        // With the tray's tiles exactly the taken tiles of the list the tally never runs out;
        // if it did, the rest would keep their pictures.
        if (const std::optional<int> next = tally.TakeNext()) tile.pattern = *next;
        dealt.push_back(tile.id);
    }
    Add(events, EventKind::Reshuffled, dealt);
    return events;
}

PlayModel::Events PlayModel::UnlockSlots() {
    Events events;
    std::vector<int> opened;
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        if (!slots_[i].locked) continue;
        slots_[i].locked = false;
        opened.push_back(static_cast<int>(i));
    }
    if (!opened.empty()) Add(events, EventKind::Unlocked, opened);
    return events;
}

PlayModel::Events PlayModel::GiveUp() {
    Events events;
    if (!IsPlaying()) return events;
    outcome_ = Outcome::Lost;
    pending_.clear();
    Add(events, EventKind::Lost);
    return events;
}

PlayModel::Events PlayModel::Remove(int id) {
    Events events;
    const int index = IndexOf(id);
    if (index < 0 || At(index).place == Place::Gone) return events;
    if (At(index).place == Place::Tray) {
        std::vector<int> row = Row();
        row.erase(std::find(row.begin(), row.end(), id));
        PlaceRow(row);
        Add(events, EventKind::RowChanged);
    } else {
        LeaveBoard(index, events);
    }
    At(index).place = Place::Gone;
    At(index).takenAt = 0;
    At(index).free = false;
    std::erase(order_, index);
    return events;
}

// ---- dealing ----------------------------------------------------------------------------------

void PlayModel::DealPatterns(const std::vector<int>& pictureOfRank) {
    std::vector<int> dealt = order_;
    Nobrin::ListArray::ArrayControl::Shuffle(dealt);
    const int pictures = static_cast<int>(pictureOfRank.size());
    int k = 0;
    for (std::size_t i = 0; i < dealt.size(); ++i) {
        At(dealt[i]).pattern = pictures > 0 ? pictureOfRank[U(k)] : 0;
        if (i % 3 == 2) k = (k + 1 > pictures - 1) ? 0 : k + 1;
    }
}

void PlayModel::SetPattern(int id, int pattern) {
    const int index = IndexOf(id);
    if (index >= 0) At(index).pattern = pattern;
}

// ---- the snapshot -----------------------------------------------------------------------------

namespace {

// A place saved from a level file and the same place built again from it agree to the last
// digit; the margin only absorbs the trip through text.
constexpr float kSamePlace = 1e-3f;

bool SamePlace(engine::Vector3 a, engine::Vector3 b) {
    return std::fabs(a.x - b.x) <= kSamePlace && std::fabs(a.y - b.y) <= kSamePlace &&
           std::fabs(a.z - b.z) <= kSamePlace;
}

std::string PlaceText(engine::Vector3 p) {
    char text[96];
    std::snprintf(text, sizeof text, "(%.2f, %.2f, %.2f)", static_cast<double>(p.x), static_cast<double>(p.y),
                  static_cast<double>(p.z));
    return text;
}

std::string TileName(int id) { return "tile " + std::to_string(id); }
std::string SlotName(int index) { return "slot " + std::to_string(index); }

bool AllInThrees(const std::map<int, int>& counts) {
    return std::all_of(counts.begin(), counts.end(), [](const auto& entry) { return entry.second % 3 == 0; });
}

}  // namespace

std::optional<std::string> PlayModel::Misfit(const std::vector<SavedTile>& saved, const std::vector<SavedSlot>& savedSlots,
                                             std::size_t patternCount) const {
    // The save that follows a level's last match holds no tiles; the clear sequence deletes it a
    // moment later. Put back, it would be a board that is empty and never cleared.
    if (saved.empty()) return "it holds no tiles";

    std::set<int> listed;
    for (const SavedTile& entry : saved) {
        const Tile* built = Find(entry.id);
        if (built == nullptr || built->place == Place::Gone) return TileName(entry.id) + " is not on this board";
        if (!listed.insert(entry.id).second) return TileName(entry.id) + " is listed twice";
        if (entry.pattern < 0 || static_cast<std::size_t>(entry.pattern) >= patternCount)
            return TileName(entry.id) + " shows picture " + std::to_string(entry.pattern) + ", the game has " +
                   std::to_string(patternCount) + " pictures";
        // The numbers name other tiles once the level's file has changed (a new version of the game).
        if (!SamePlace(entry.origin, built->origin))
            return TileName(entry.id) + " stood at " + PlaceText(entry.origin) + ", the level puts it at " +
                   PlaceText(built->origin);
    }

    // A level whose tiles divide by three is dealt in whole triples of each picture, and every move
    // keeps it so; a snapshot that breaks this would leave tiles that can never be matched.
    std::map<int, int> dealt;
    for (int i : order_) ++dealt[At(i).pattern];
    if (AllInThrees(dealt)) {
        std::map<int, int> counts;
        for (const SavedTile& entry : saved) ++counts[entry.pattern];
        for (const auto& [pattern, count] : counts)
            if (count % 3 != 0)
                return "picture " + std::to_string(pattern) + " is on " + std::to_string(count) +
                       " tiles, so the board could never be cleared";
    }

    std::set<int> slotsListed;
    std::map<int, int> slotOfTile;
    int trayTiles = 0;
    for (const SavedSlot& entry : savedSlots) {
        if (entry.index < 0 || static_cast<std::size_t>(entry.index) >= slots_.size())
            return SlotName(entry.index) + " is not in the tray";
        if (!slotsListed.insert(entry.index).second) return SlotName(entry.index) + " is listed twice";
        if (entry.locked && !slots_[U(entry.index)].extra)
            return SlotName(entry.index) + " is locked but is no extra slot";
        if (entry.tile < 0) continue;
        if (listed.count(entry.tile) == 0)
            return TileName(entry.tile) + " stands in " + SlotName(entry.index) + " but is not among its tiles";
        if (const auto [first, isNew] = slotOfTile.emplace(entry.tile, entry.index); !isNew)
            return TileName(entry.tile) + " stands in two slots, " + std::to_string(first->second) + " and " +
                   std::to_string(entry.index);
        ++trayTiles;
    }

    // Slots the snapshot does not list keep the lock the fresh tray gave them.
    int openSlots = 0;
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        const auto entry = std::find_if(savedSlots.begin(), savedSlots.end(),
                                        [i](const SavedSlot& s) { return s.index == static_cast<int>(i); });
        if (!(entry != savedSlots.end() ? entry->locked : slots_[i].locked)) ++openSlots;
    }
    if (trayTiles > openSlots)
        return std::to_string(trayTiles) + " tiles stand in the tray, which has " + std::to_string(openSlots) +
               " open slots";
    for (const SavedSlot& entry : savedSlots)
        if (entry.locked && entry.tile >= 0)
            return SlotName(entry.index) + " is locked but holds " + TileName(entry.tile);
    return std::nullopt;
}

void PlayModel::Restore(const std::vector<SavedTile>& saved, const std::vector<SavedSlot>& savedSlots) {
    std::map<int, std::size_t> savedOrder;
    for (std::size_t i = 0; i < saved.size(); ++i) savedOrder.emplace(saved[i].id, i);

    // Tiles the snapshot no longer holds have been matched; the others take their saved pattern.
    for (Tile& tile : tiles_) {
        const auto entry = savedOrder.find(tile.id);
        if (entry == savedOrder.end()) {
            tile.place = Place::Gone;
        } else {
            tile.place = Place::Board;
            tile.pattern = saved[entry->second].pattern;
        }
        tile.takenAt = 0;
    }
    std::erase_if(order_, [this](int i) { return At(i).place == Place::Gone; });
    // The list takes the saved order (a shuffle had reordered it), so the next snapshot lists the
    // tiles as the last one did.
    std::stable_sort(order_.begin(), order_.end(),
                     [&](int a, int b) { return savedOrder.at(At(a).id) < savedOrder.at(At(b).id); });

    // Locks first, so that the tray admits as many tiles as the snapshot had open slots; then the
    // tiles in slot order, which the admission rule turns back into the same row.
    std::vector<SavedSlot> bySlot = savedSlots;
    std::stable_sort(bySlot.begin(), bySlot.end(), [](const SavedSlot& a, const SavedSlot& b) { return a.index < b.index; });
    for (Slot& slot : slots_) slot.tile = -1;
    for (const SavedSlot& entry : bySlot)
        if (entry.index >= 0 && static_cast<std::size_t>(entry.index) < slots_.size())
            slots_[U(entry.index)].locked = entry.locked;
    for (const SavedSlot& entry : bySlot) {
        const int index = IndexOf(entry.tile);
        if (entry.tile < 0 || index < 0 || At(index).place != Place::Board) continue;
        if (UsedCount() >= AllowedCount()) break;
        const int position = InsertPosition(At(index).pattern);
        std::vector<int> row = Row();
        row.insert(row.begin() + std::min<std::ptrdiff_t>(position, static_cast<std::ptrdiff_t>(row.size())), entry.tile);
        At(index).place = Place::Tray;
        At(index).takenAt = ++takeCounter_;
        PlaceRow(row);
    }

    pending_.clear();
    combo_ = 0;
    outcome_ = Outcome::Playing;
    for (std::size_t i = 0; i < tiles_.size(); ++i) {
        coverCount_[i] = CoverersOnBoard(static_cast<int>(i));
        tiles_[i].free = tiles_[i].place == Place::Board && coverCount_[i] == 0;
    }
}

// ---- checks -----------------------------------------------------------------------------------

std::vector<std::string> PlayModel::BrokenRules(bool settled) const {
    std::vector<std::string> broken;
    auto fail = [&broken](std::string what) { broken.push_back(std::move(what)); };

    // The row: tiles in slots 0 .. k-1 without a gap, none twice, none in a locked slot, no more
    // than the unlocked slots, each a tray tile; tiles of one picture side by side.
    const std::vector<int> row = Row();
    std::set<int> inRow;
    bool gap = false;
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        const int id = slots_[i].tile;
        if (id < 0) {
            gap = true;
            continue;
        }
        if (gap) fail("slot " + std::to_string(i) + " holds a tile after an empty slot");
        if (slots_[i].locked) fail("locked slot " + std::to_string(i) + " holds tile " + std::to_string(id));
        if (!inRow.insert(id).second) fail("tile " + std::to_string(id) + " stands in two slots");
        const Tile* t = Find(id);
        if (t == nullptr || t->place != Place::Tray) fail("slot " + std::to_string(i) + " holds a tile not in the tray");
    }
    if (static_cast<int>(row.size()) > AllowedCount())
        fail(std::to_string(row.size()) + " tiles in a tray of " + std::to_string(AllowedCount()) + " open slots");
    std::set<int> seen;
    for (std::size_t i = 0; i < row.size(); ++i) {
        const int p = Find(row[i])->pattern;
        const bool startsRun = i == 0 || Find(row[i - 1])->pattern != p;
        if (startsRun && !seen.insert(p).second) fail("picture " + std::to_string(p) + " stands apart in the tray");
    }
    std::map<int, int> inTray;
    for (int id : row) ++inTray[Find(id)->pattern];
    if (settled || pending_.empty()) {
        for (const auto& [pattern, count] : inTray)
            if (count >= kSetSize) fail("picture " + std::to_string(pattern) + " stands three times in a settled tray");
    }

    // The tiles: every tile on the board, in the tray or gone; the list holds exactly those not
    // gone; a board tile is free exactly when no board tile covers it; tray tiles are in the row.
    std::set<int> listed(order_.begin(), order_.end());
    if (listed.size() != order_.size()) fail("the board's list holds a tile twice");
    for (std::size_t i = 0; i < tiles_.size(); ++i) {
        const Tile& t = tiles_[i];
        const bool inList = listed.count(static_cast<int>(i)) != 0;
        if ((t.place != Place::Gone) != inList) fail("tile " + std::to_string(t.id) + " is listed wrongly");
        if (t.place == Place::Tray && inRow.count(t.id) == 0) fail("tile " + std::to_string(t.id) + " is in the tray but in no slot");
        const bool free = t.place == Place::Board && CoverersOnBoard(static_cast<int>(i)) == 0;
        if (t.free != free) fail("tile " + std::to_string(t.id) + (t.free ? " is free but covered" : " is covered but free"));
    }
    if (outcome_ == Outcome::Cleared && !order_.empty()) fail("cleared with tiles left");
    return broken;
}

}  // namespace Lumiq
