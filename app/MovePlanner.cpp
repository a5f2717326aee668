/*
 * Finds an order of takes by depth-first search with backtracking. FindClearingLine fills one
 * Search with covering lists, dense pattern numbers and a hash key per tile, then replays the
 * tiles already taken, which needs the numbers and keys to be in place. Solve then tries moves
 * through Take, undoes those that fail, and leaves the winning order in line, as indices that are
 * turned into ids at the end.
 */
#include "app/MovePlanner.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <unordered_set>

#include "GameData/Scripts/InGame/Board.h"

namespace app {
namespace {

struct Search {
    std::vector<MovePlanner::TileState> tiles;
    std::vector<std::vector<int>> coveredBy;  // for each tile, the tiles lying on it
    std::vector<int> patternOf;               // dense pattern numbers
    int patternCount = 0;
    int capacity = 7;
    std::size_t budget = 0;
    std::size_t nodes = 0;
    std::vector<char> taken;
    std::vector<int> takenOfPattern;
    std::unordered_set<std::uint64_t> dead;   // hashes of states known to lose
    std::vector<std::uint64_t> zobrist;
    std::uint64_t hash = 0;
    std::vector<int> line;

    // Counts of 4, 2 and 3 give 1 + 2 + 0, so three tiles are in the tray.
    int TrayUsed() const {
        int used = 0;
        for (int n : takenOfPattern) used += n % 3;
        return used;
    }

    bool IsFree(int i) const {
        if (taken[static_cast<std::size_t>(i)]) return false;
        for (int upper : coveredBy[static_cast<std::size_t>(i)])
            if (!taken[static_cast<std::size_t>(upper)]) return false;
        return true;
    }

    // Undoes itself when called with the opposite flag, since a second XOR with the same key
    // restores the hash. The hash depends on which tiles are taken, not on their order, so
    // different routes to one state meet in dead.
    void Take(int i, bool on) {
        const auto u = static_cast<std::size_t>(i);
        taken[u] = on ? 1 : 0;
        takenOfPattern[static_cast<std::size_t>(patternOf[u])] += on ? 1 : -1;
        hash ^= zobrist[u];
    }

    bool Solve() {
        if (++nodes > budget) return false;
        if (std::all_of(taken.begin(), taken.end(), [](char t) { return t != 0; })) return true;
        if (dead.count(hash)) return false;
        const int used = TrayUsed();

        // Moves in order of promise: a tile that completes a set, then one that joins a tile of its
        // picture, then the rest, the ones that free most tiles first.
        std::vector<std::pair<int, int>> moves;  // (score, tile)
        for (int i = 0; i < static_cast<int>(tiles.size()); ++i) {
            if (!IsFree(i)) continue;
            const int inTray = takenOfPattern[static_cast<std::size_t>(patternOf[static_cast<std::size_t>(i)])] % 3;
            // With capacity 7 and 6 used, a first or second tile would make 7 and is skipped,
            // while a third one is allowed because it brings the tray down to 4.
            if (inTray < 2 && used >= capacity - 1) continue;  // this take would fill the tray
            int score = inTray == 2 ? 3000 : inTray == 1 ? 2000 : 1000;
            score += tiles[static_cast<std::size_t>(i)].layer * 10;
            moves.emplace_back(score, i);
        }
        std::sort(moves.begin(), moves.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        for (const auto& [score, i] : moves) {
            Take(i, true);
            line.push_back(i);
            if (Solve()) return true;
            line.pop_back();
            Take(i, false);
            // Out of budget means unknown, not lost: leaving here keeps a half-searched state out
            // of dead.
            if (nodes > budget) return false;
        }
        dead.insert(hash);
        return false;
    }
};

}  // namespace

std::optional<std::vector<int>> MovePlanner::FindClearingLine(const std::vector<TileState>& tiles, int trayCapacity,
                                                              std::size_t nodeBudget) {
    Search s;
    s.tiles = tiles;
    s.capacity = trayCapacity;
    s.budget = nodeBudget;
    const std::size_t n = tiles.size();
    s.coveredBy.resize(n);
    for (std::size_t low = 0; low < n; ++low)
        for (std::size_t high = 0; high < n; ++high)
            if (Lumiq::Board::Covers(tiles[high].layer, tiles[high].at, tiles[low].layer, tiles[low].at))
                s.coveredBy[low].push_back(static_cast<int>(high));
    // Patterns 5, 9, 5 become 0, 1, 0, because emplace keeps the first number given to a pattern.
    std::map<int, int> dense;
    for (const TileState& t : tiles) dense.emplace(t.pattern, static_cast<int>(dense.size()));
    for (const TileState& t : tiles) s.patternOf.push_back(dense.at(t.pattern));
    s.patternCount = static_cast<int>(dense.size());
    s.takenOfPattern.assign(static_cast<std::size_t>(s.patternCount), 0);
    s.taken.assign(n, 0);
    std::uint64_t x = 0x9E3779B97F4A7C15ull;
    for (std::size_t i = 0; i < n; ++i) {  // splitmix64: fixed, so a search is repeatable
        x += 0x9E3779B97F4A7C15ull;
        std::uint64_t z = x;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        s.zobrist.push_back(z ^ (z >> 31));
    }
    // These takes go into the counts and the hash but not into line, so the result names untaken
    // tiles only.
    for (std::size_t i = 0; i < n; ++i)
        if (tiles[i].taken) s.Take(static_cast<int>(i), true);
    if (s.TrayUsed() >= trayCapacity) return std::nullopt;
    if (!s.Solve()) return std::nullopt;
    std::vector<int> ids;
    for (int i : s.line) ids.push_back(tiles[static_cast<std::size_t>(i)].id);
    return ids;
}

}  // namespace app
