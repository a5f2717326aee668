#include "GameData/Scripts/InGame/MovePlanner.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <unordered_set>
#include <utility>

#include "GameData/Scripts/InGame/Board.h"
#include "GameData/Scripts/InGame/Tile.h"

namespace Lumiq {
namespace {

enum class Verdict { Win, Lose, OutOfBudget };

struct Search {
    std::size_t n = 0;
    std::vector<std::vector<int>> covers;  // for each tile, the tiles it lies on
    std::vector<int> coverCount;           // for each tile, the untaken tiles lying on it
    std::vector<int> patternOf;            // dense picture numbers
    std::vector<char> taken;
    std::vector<int> takenOfPattern;
    std::vector<std::uint64_t> zobrist;
    std::unordered_set<std::uint64_t> dead;  // states (sets of taken tiles) known to lose
    std::uint64_t hash = 0;
    int capacity = 7;
    int trayUsed = 0;
    std::size_t remaining = 0;
    std::size_t budget = 0;
    std::size_t nodes = 0;
    std::vector<int> line;

    std::size_t U(int i) const { return static_cast<std::size_t>(i); }
    bool IsFree(int i) const { return !taken[U(i)] && coverCount[U(i)] == 0; }
    int InTray(int i) const { return takenOfPattern[U(patternOf[U(i)])] % 3; }

    void Take(int i) {
        const int before = InTray(i);
        taken[U(i)] = 1;
        ++takenOfPattern[U(patternOf[U(i)])];
        trayUsed += before == 2 ? -2 : 1;
        for (int lower : covers[U(i)]) --coverCount[U(lower)];
        hash ^= zobrist[U(i)];
        --remaining;
        line.push_back(i);
    }

    void Untake(int i) {
        line.pop_back();
        ++remaining;
        hash ^= zobrist[U(i)];
        for (int lower : covers[U(i)]) ++coverCount[U(lower)];
        --takenOfPattern[U(patternOf[U(i)])];
        trayUsed += InTray(i) == 2 ? 2 : -1;
        taken[U(i)] = 0;
    }

    // True when the tile lies on no tile still on the board: two such free tiles of one picture
    // are interchangeable.
    bool LiesOnNothing(int i) const {
        return std::none_of(covers[U(i)].begin(), covers[U(i)].end(), [this](int lower) { return !taken[U(lower)]; });
    }

    int FreedBy(int i) const {
        int freed = 0;
        for (int lower : covers[U(i)])
            if (!taken[U(lower)] && coverCount[U(lower)] == 1) ++freed;
        return freed;
    }

    Verdict Try(int i) {
        Take(i);
        const Verdict v = Run();
        if (v != Verdict::Win) Untake(i);
        return v;
    }

    Verdict Run() {
        if (remaining == 0) return Verdict::Win;
        if (++nodes > budget) return Verdict::OutOfBudget;
        if (dead.count(hash) != 0) return Verdict::Lose;

        // A take that completes a set never hurts: moving it to the front of any clearing order
        // keeps the order valid with a tray that is never fuller. So it is the only move tried.
        for (int i = 0; i < static_cast<int>(n); ++i) {
            if (IsFree(i) && InTray(i) == 2) {
                const Verdict v = Try(i);
                if (v == Verdict::Lose) dead.insert(hash);
                return v;
            }
        }

        // Any other take adds a tile; it must leave the tray short of full.
        if (trayUsed + 1 >= capacity) {
            dead.insert(hash);
            return Verdict::Lose;
        }
        std::vector<std::pair<int, int>> moves;  // (score, tile)
        std::vector<char> leafTried(takenOfPattern.size(), 0);
        for (int i = 0; i < static_cast<int>(n); ++i) {
            if (!IsFree(i)) continue;
            if (LiesOnNothing(i)) {
                char& tried = leafTried[U(patternOf[U(i)])];
                if (tried) continue;
                tried = 1;
            }
            // Joining a tile of its picture first, then the takes that uncover most.
            moves.emplace_back(InTray(i) * 1000 + FreedBy(i) * 10, i);
        }
        std::stable_sort(moves.begin(), moves.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        for (const auto& move : moves) {
            const Verdict v = Try(move.second);
            if (v != Verdict::Lose) return v;
        }
        dead.insert(hash);
        return Verdict::Lose;
    }
};

}  // namespace

const char* ToString(MovePlanner::Outcome outcome) {
    switch (outcome) {
        case MovePlanner::Outcome::Cleared: return "Cleared";
        case MovePlanner::Outcome::NoSolution: return "NoSolution";
        case MovePlanner::Outcome::Undecided: return "Undecided";
    }
    return "Undecided";
}

MovePlanner::Result MovePlanner::Solve(const std::vector<TileState>& tiles, int trayCapacity, std::size_t nodeBudget) {
    Search s;
    s.n = tiles.size();
    s.capacity = trayCapacity;
    s.budget = nodeBudget;
    s.covers.resize(s.n);
    s.coverCount.assign(s.n, 0);
    for (std::size_t high = 0; high < s.n; ++high)
        for (std::size_t low = 0; low < s.n; ++low)
            if (Board::Covers(tiles[high].layer, tiles[high].at, tiles[low].layer, tiles[low].at)) {
                s.covers[high].push_back(static_cast<int>(low));
                ++s.coverCount[low];
            }
    std::map<int, int> dense;
    for (const TileState& t : tiles) dense.emplace(t.pattern, static_cast<int>(dense.size()));
    for (const TileState& t : tiles) s.patternOf.push_back(dense.at(t.pattern));
    s.takenOfPattern.assign(dense.size(), 0);
    s.taken.assign(s.n, 0);
    s.remaining = s.n;
    std::uint64_t x = 0x9E3779B97F4A7C15ull;
    for (std::size_t i = 0; i < s.n; ++i) {  // splitmix64 from a fixed start: a search is repeatable
        x += 0x9E3779B97F4A7C15ull;
        std::uint64_t z = x;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        s.zobrist.push_back(z ^ (z >> 31));
    }
    for (std::size_t i = 0; i < s.n; ++i)
        if (tiles[i].taken) s.Take(static_cast<int>(i));
    s.line.clear();

    Result result;
    Verdict verdict = Verdict::Lose;
    // A tray already at its allowed count without a set has lost.
    if (s.trayUsed < trayCapacity) verdict = s.Run();
    result.nodes = s.nodes;
    switch (verdict) {
        case Verdict::Win:
            result.outcome = Outcome::Cleared;
            for (int i : s.line) result.line.push_back(tiles[static_cast<std::size_t>(i)].id);
            break;
        case Verdict::Lose: result.outcome = Outcome::NoSolution; break;
        case Verdict::OutOfBudget: result.outcome = Outcome::Undecided; break;
    }
    return result;
}

std::optional<std::vector<int>> MovePlanner::FindClearingLine(const std::vector<TileState>& tiles, int trayCapacity,
                                                              std::size_t nodeBudget) {
    Result r = Solve(tiles, trayCapacity, nodeBudget);
    if (r.outcome != Outcome::Cleared) return std::nullopt;
    return std::move(r.line);
}

std::vector<MovePlanner::TileState> MovePlanner::FromBoard(const Board& board) {
    std::vector<TileState> tiles;
    for (const engine::Ref<Tile>& ref : board.TileList())
        if (const Tile* t = ref.Get())
            tiles.push_back({t->UniqueID, t->PatternIndex, t->LayerIndex, t->LayoutPosition().xy(), t->IsSelected()});
    return tiles;
}

}  // namespace Lumiq
