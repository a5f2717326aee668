// SPDX-License-Identifier: MIT
#include "GameData/Scripts/InGame/MovePlanner.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <unordered_set>
#include <utility>

#include "GameData/Scripts/InGame/PlayModel.h"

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

MovePlanner::Result MovePlanner::Solve(const PlayModel& model, int trayCapacity, std::size_t nodeBudget) {
    // The search's tiles: those on the board and in the tray, numbered densely; the covering is
    // the model's own.
    const std::vector<PlayModel::Tile>& all = model.Tiles();
    std::vector<int> searchIndex(all.size(), -1);
    std::vector<int> modelIndex;
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (all[i].place == PlayModel::Place::Gone) continue;
        searchIndex[i] = static_cast<int>(modelIndex.size());
        modelIndex.push_back(static_cast<int>(i));
    }

    Search s;
    s.n = modelIndex.size();
    s.capacity = trayCapacity;
    s.budget = nodeBudget;
    s.covers.resize(s.n);
    s.coverCount.assign(s.n, 0);
    for (std::size_t high = 0; high < s.n; ++high)
        for (int low : model.LiesOn()[static_cast<std::size_t>(modelIndex[high])])
            if (const int lowIndex = searchIndex[static_cast<std::size_t>(low)]; lowIndex >= 0) {
                s.covers[high].push_back(lowIndex);
                ++s.coverCount[static_cast<std::size_t>(lowIndex)];
            }
    std::map<int, int> dense;
    for (int i : modelIndex) dense.emplace(all[static_cast<std::size_t>(i)].pattern, static_cast<int>(dense.size()));
    for (int i : modelIndex) s.patternOf.push_back(dense.at(all[static_cast<std::size_t>(i)].pattern));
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
    // The tray's tiles, taken in the order they were.
    for (int id : model.TakingOrder()) s.Take(searchIndex[static_cast<std::size_t>(model.IndexOf(id))]);
    s.line.clear();

    Result result;
    Verdict verdict = Verdict::Lose;
    // A tray already at its allowed count without a set has lost.
    if (s.trayUsed < trayCapacity) verdict = s.Run();
    result.nodes = s.nodes;
    switch (verdict) {
        case Verdict::Win:
            result.outcome = Outcome::Cleared;
            for (int i : s.line) result.line.push_back(all[static_cast<std::size_t>(modelIndex[static_cast<std::size_t>(i)])].id);
            break;
        case Verdict::Lose: result.outcome = Outcome::NoSolution; break;
        case Verdict::OutOfBudget: result.outcome = Outcome::Undecided; break;
    }
    return result;
}

std::optional<std::vector<int>> MovePlanner::FindClearingLine(const PlayModel& model, int trayCapacity,
                                                              std::size_t nodeBudget) {
    Result r = Solve(model, trayCapacity, nodeBudget);
    if (r.outcome != Outcome::Cleared) return std::nullopt;
    return std::move(r.line);
}

std::optional<int> MovePlanner::ThumbChoice(const PlayModel& model, int trayCapacity) {
    const std::vector<int> free = model.FreeTiles();
    std::map<int, int> inTray;
    for (int id : model.Row()) ++inTray[model.Find(id)->pattern];
    const int room = trayCapacity - model.UsedCount();
    std::map<int, int> freeCount;
    for (int id : free) ++freeCount[model.Find(id)->pattern];

    std::optional<int> best;
    int bestScore = -1;
    for (int id : free) {
        const PlayModel::Tile& t = *model.Find(id);
        const auto held = inTray.find(t.pattern);
        const int have = held == inTray.end() ? 0 : held->second % 3;
        const int copies = freeCount.at(t.pattern);
        int score = 0;
        if (have >= 2) {
            score = 1000;
        } else if (have == 1 && copies >= 2 && room >= 2) {
            score = 800;
        } else if (have == 1) {
            score = room >= 3 ? 500 : 0;
        } else if (copies >= 3 && room >= 3) {
            score = 600;
        } else if (copies == 2 && room >= 4) {
            score = 300;
        } else {
            score = room >= 5 ? 100 : 0;
        }
        if (score == 0) continue;
        score += t.layer * 5;
        if (score > bestScore) {
            bestScore = score;
            best = t.id;
        }
    }
    return best;
}

bool MovePlanner::ThumbClears(const PlayModel& start, int trayCapacity) {
    // The same tiles on a tray of that many ordinary slots, the tray's tiles taken again in their
    // order.
    std::vector<PlayModel::TileSpec> specs;
    for (int id : start.ListOrder()) {
        const PlayModel::Tile& t = *start.Find(id);
        specs.push_back({t.id, t.layer, t.origin, t.pattern});
    }
    PlayModel model(std::move(specs), std::vector<bool>(static_cast<std::size_t>(std::max(0, trayCapacity)), false));
    double now = 0.0;
    for (int id : start.TakingOrder()) model.Take(id, now);
    model.Settle();

    while (model.IsPlaying()) {
        const std::vector<int> free = model.FreeTiles();
        if (free.empty()) break;
        const int take = ThumbChoice(model, trayCapacity).value_or(free.front());
        now += 1.0;
        model.Take(take, now);
        model.Settle();
    }
    return model.outcome() == PlayModel::Outcome::Cleared;
}

}  // namespace Lumiq
