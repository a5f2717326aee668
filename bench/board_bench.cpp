// SPDX-License-Identifier: MIT
// Cost of the covering rule, Board::UpdateLayers: it runs after every completed tile flight, so
// it sits in the frame in which a tile lands in the tray or back on the board. It compares every
// pair of tiles and recomputes every draw order each time.
//   BM_UpdateLayers_LargestShipped  the shipped level with the most tiles, found in the level list
//   BM_UpdateLayers_Synthetic/N     N tiles in 6 stacked layers (150, 300, 450, 600), with the
//                                   growth fitted over N (expected: quadratic)
//   BM_UpdateLayers_MidPlay         the largest shipped level with a third of its tiles taken
//   BM_CoverPairs_Plain/N           the pair test alone on the same synthetic positions, plain
//                                   numbers in a vector: the floor of the rule's own arithmetic,
//                                   against which the cost of the objects around it shows
// Tiles are the game's own tile template (face, picture child, veil child, trigger collider).
// Run with --benchmark_repetitions=9 --benchmark_report_aggregates_only=true and compare medians.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <vector>

#include "GameData/Scenes/Templates.h"
#include "GameData/Scripts/Controllers/PlayController.h"
#include "GameData/Scripts/InGame/BData.h"
#include "GameData/Scripts/InGame/Board.h"
#include "GameData/Scripts/InGame/MovePlanner.h"
#include "GameData/Scripts/InGame/PlayModel.h"
#include "GameData/Scripts/InGame/LData.h"
#include "GameData/Scripts/InGame/TData.h"
#include "GameData/Scripts/InGame/Tile.h"
#include "GameData/Scripts/Managers/LevelManager.h"
#include "GameData/Scripts/Managers/OptionManager.h"
#include "GameData/Scripts/Managers/ThemeManager.h"
#include "Nobrin/ListArray/ArrayControl.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "support/TestWorld.h"

namespace {

using engine::Vector3;

constexpr int kSyntheticLayers = 6;

// A headless world with a camera and a level loader that builds the game's tiles; the level
// list is read the way the game reads it at start-up.
struct BoardWorld {
    BoardWorld() {
        engine::GameObject::Create("Main Camera")->AddComponent<engine::Camera>();
        // The managers the tiles reach while they change state: the veil follows the theme.
        engine::GameObject* managers = engine::GameObject::Create("Managers");
        managers->AddComponent<Lumiq::OptionManager>();
        managers->AddComponent<Lumiq::ThemeManager>();
        levels = managers->AddComponent<Lumiq::LevelManager>();
        levels->TileTemplate = Lumiq::Scenes::TileTemplate();
        levels->Initialize();
        tw.Step(5);  // the list routine spreads over four frames
    }

    // The level with the most tiles, and its tile and layer counts.
    struct Largest {
        int level = 0;
        int tiles = 0;
        int layers = 0;
    };
    Largest FindLargest() {
        Largest best;
        for (const Lumiq::LevelData& entry : levels->LevelList) {
            const std::optional<Lumiq::BData> data = levels->GetLevelJSonData(entry.level);
            if (!data) continue;
            int tiles = 0;
            for (const Lumiq::LData& layer : data->l) tiles += static_cast<int>(layer.t.size());
            if (tiles > best.tiles) best = {entry.level, tiles, static_cast<int>(data->l.size())};
        }
        return best;
    }

    // Built, initialized and shown at once, as the board stands during play.
    Lumiq::Board* Open(int level) {
        Lumiq::Board* board = levels->GetBoardFromJSon(level);
        if (board) Ready(board);
        return board;
    }
    Lumiq::Board* Build(Lumiq::BData data) {
        Lumiq::Board* board = levels->CreateBoard(data);
        board->Init();
        Ready(board);
        return board;
    }
    void Ready(Lumiq::Board* board) {
        board->Show(true);
        tw.Step(2);
    }

    engine::LogCapture quiet{true};
    engine::testing::TestWorld tw;
    Lumiq::LevelManager* levels = nullptr;
};

// `count` tiles stacked like the shipped boards: a pyramid of near-square grids one unit apart,
// each layer holding fewer tiles than the one below and every other layer shifted by half a tile,
// so most tiles are covered by two to four tiles of the layer above.
Lumiq::BData SyntheticBoard(int count, int layers) {
    int weightSum = 0;
    for (int k = 0; k < layers; ++k) weightSum += layers - k;
    Lumiq::BData data;
    int placed = 0;
    for (int k = 0; k < layers; ++k) {
        const int inLayer = k == layers - 1 ? count - placed : count * (layers - k) / weightSum;
        placed += inLayer;
        const int columns = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(inLayer))));
        const int rows = (inLayer + columns - 1) / columns;
        const float shift = (k % 2 == 1) ? 0.5f : 0.0f;
        Lumiq::LData layer;
        layer.i = k;
        for (int n = 0; n < inLayer; ++n) {
            const float x = static_cast<float>(n % columns) - 0.5f * static_cast<float>(columns - 1) + shift;
            const float y = static_cast<float>(n / columns) - 0.5f * static_cast<float>(rows - 1) + shift;
            layer.t.push_back(Lumiq::TData{Vector3{x, y, 0.0f}, k, false});
        }
        data.l.push_back(std::move(layer));
    }
    return data;
}

int FreeTiles(const Lumiq::Board& board) {
    int n = 0;
    for (const auto& ref : board.TileList())
        if (const Lumiq::Tile* t = ref.Get(); t && t->IsActivated && !t->IsSelected()) ++n;
    return n;
}

void BM_UpdateLayers_LargestShipped(benchmark::State& state) {
    BoardWorld w;
    const BoardWorld::Largest largest = w.FindLargest();
    Lumiq::Board* board = largest.level > 0 ? w.Open(largest.level) : nullptr;
    if (board == nullptr) {
        state.SkipWithError("no shipped level could be opened");
        return;
    }
    for (auto _ : state) board->UpdateLayers();
    state.counters["level"] = largest.level;
    state.counters["tiles"] = static_cast<double>(board->TileList().size());
    state.counters["layers"] = largest.layers;
    state.counters["free"] = FreeTiles(*board);
}
BENCHMARK(BM_UpdateLayers_LargestShipped)->Unit(benchmark::kMicrosecond);

void BM_UpdateLayers_Synthetic(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    BoardWorld w;
    Lumiq::Board* board = w.Build(SyntheticBoard(count, kSyntheticLayers));
    for (auto _ : state) board->UpdateLayers();
    state.SetComplexityN(count);
    state.counters["tiles"] = static_cast<double>(board->TileList().size());
    state.counters["layers"] = kSyntheticLayers;
    state.counters["free"] = FreeTiles(*board);
}
BENCHMARK(BM_UpdateLayers_Synthetic)
    ->Arg(150)
    ->Arg(300)
    ->Arg(450)
    ->Arg(600)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::oNSquared);

// Plays the largest level by the rules of thumb, every take settled, until a third of its tiles
// have left the board.
void PlayAThird(Lumiq::Board& board) {
    Lumiq::PlayModel& model = board.Model();
    const std::size_t start = model.BoardCount();
    double now = 0.0;
    while (model.IsPlaying() && model.BoardCount() * 3 > start * 2) {
        const std::vector<int> free = model.FreeTiles();
        if (free.empty()) break;
        model.Take(Lumiq::MovePlanner::ThumbChoice(model, model.AllowedCount()).value_or(free.front()), now += 1.0);
        model.Settle();
    }
}

// The largest shipped level, opened and played a third of the way; null (the benchmark told
// why) when no level opens.
Lumiq::Board* MidPlay(BoardWorld& w, benchmark::State& state) {
    const BoardWorld::Largest largest = w.FindLargest();
    Lumiq::Board* board = largest.level > 0 ? w.Open(largest.level) : nullptr;
    if (board == nullptr) {
        state.SkipWithError("no shipped level could be opened");
        return nullptr;
    }
    PlayAThird(*board);
    return board;
}

// During play some tiles stand in the tray and some are gone; the board shows the rest.
void BM_UpdateLayers_MidPlay(benchmark::State& state) {
    BoardWorld w;
    Lumiq::Board* board = MidPlay(w, state);
    if (board == nullptr) return;
    for (auto _ : state) board->UpdateLayers();
    state.counters["tiles"] = static_cast<double>(board->TileList().size());
    state.counters["taken"] = static_cast<double>(board->Model().UsedCount());
    state.counters["free"] = FreeTiles(*board);
}
BENCHMARK(BM_UpdateLayers_MidPlay)->Unit(benchmark::kMicrosecond);

// What a move costs the rules now that covering is kept up move by move: a take of a free tile of
// the largest level and its undo (each updates the tiles it lies on), on the board of the middle
// of a game.
void BM_TakeAndUndo_MidPlay(benchmark::State& state) {
    BoardWorld w;
    Lumiq::Board* board = MidPlay(w, state);
    if (board == nullptr) return;
    Lumiq::PlayModel& model = board->Model();
    const std::vector<int> free = model.FreeTiles();
    if (free.empty() || model.IsTrayFull()) {
        state.SkipWithError("no free tile to take in the middle of the game");
        return;
    }
    std::size_t next = 0;
    double now = 0.0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(model.Take(free[next++ % free.size()], now));
        benchmark::DoNotOptimize(model.Undo(now));
        now += 1.0;
    }
    state.counters["tiles"] = static_cast<double>(model.TileCount());
}
BENCHMARK(BM_TakeAndUndo_MidPlay)->Unit(benchmark::kMicrosecond);

// Opening the largest level as the play scene does: the board built from its file and dealt
// (BM_OpenLevel), and the fair-deal check the play controller runs on the fresh deal
// (BM_FairDealCheck, a new deal each time): the solver's share of a level's opening.
void BM_OpenLevel(benchmark::State& state) {
    BoardWorld w;
    const BoardWorld::Largest largest = w.FindLargest();
    int seed = 1;
    for (auto _ : state) {
        Nobrin::ListArray::ArrayControl::Seed(seed++);
        Lumiq::Board* board = w.levels->GetBoardFromJSon(largest.level);
        state.PauseTiming();
        if (board) engine::Destroy(board->gameObject());
        w.tw.Step();
        state.ResumeTiming();
    }
    state.counters["tiles"] = largest.tiles;
}
BENCHMARK(BM_OpenLevel)->Unit(benchmark::kMicrosecond);

void BM_FairDealCheck(benchmark::State& state) {
    BoardWorld w;
    const BoardWorld::Largest largest = w.FindLargest();
    int seed = 1;
    double states = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        Nobrin::ListArray::ArrayControl::Seed(seed++);
        Lumiq::Board* board = w.levels->GetBoardFromJSon(largest.level);
        state.ResumeTiming();
        if (board) states += static_cast<double>(
                       board->MakeDealFair(Lumiq::PlayController::kMaxDeals, Lumiq::PlayController::kDealCheckBudget).states);
        state.PauseTiming();
        if (board) engine::Destroy(board->gameObject());
        w.tw.Step();
        state.ResumeTiming();
    }
    state.counters["tiles"] = largest.tiles;
    state.counters["states_per_check"] = benchmark::Counter(states, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FairDealCheck)->Unit(benchmark::kMicrosecond);

// The covering rule on bare numbers: for every tile, is any tile of a higher layer within 0.9?
void BM_CoverPairs_Plain(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    struct Spot {
        int layer;
        float x, y;
    };
    std::vector<Spot> spots;
    for (const Lumiq::LData& layer : SyntheticBoard(count, kSyntheticLayers).l)
        for (const Lumiq::TData& t : layer.t) spots.push_back({layer.i, t.p.x, t.p.y});
    const float limit = Lumiq::Board::kCoverDistance * Lumiq::Board::kCoverDistance;
    std::vector<char> free(spots.size());
    for (auto _ : state) {
        for (std::size_t i = 0; i < spots.size(); ++i) {
            const Spot& low = spots[i];
            free[i] = std::none_of(spots.begin(), spots.end(), [&](const Spot& high) {
                const float dx = high.x - low.x;
                const float dy = high.y - low.y;
                return high.layer > low.layer && dx * dx + dy * dy < limit;
            });
        }
        benchmark::DoNotOptimize(free.data());
        benchmark::ClobberMemory();
    }
    state.SetComplexityN(count);
    state.counters["free"] = static_cast<double>(std::count(free.begin(), free.end(), 1));
}
BENCHMARK(BM_CoverPairs_Plain)
    ->Arg(150)
    ->Arg(300)
    ->Arg(450)
    ->Arg(600)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::oNSquared);

}  // namespace

BENCHMARK_MAIN();
