// SPDX-License-Identifier: MIT
// Frame cost of the real play scene on the largest shipped level, in the headless backend (the
// engine's frame: input, updates, routines, tweens, physics, and the draw submission of every
// sprite and UI element, without a rasterizer). The scenes are the game's own: the splash scene
// builds the persistent managers, the main menu is reached, then "PlayScene" opens the level.
//   BM_PlayFrame_Idle     the board on screen, nothing touched: the floor of every frame
//                         (cpu_p50_us: the median frame's CPU time)
//   BM_PlayFrame_Playing  a scripted player takes a tile every 0.4 s of game time (the tile
//                         flies, lands, the covering rule runs, triples match and break), and
//                         starts the level again when it ends; each iteration is one frame, so
//                         the median is the median frame, and p90/p99/max show the busy ones.
//                         "handover" frames are those in which a touch ends on a tile: the tile
//                         goes to the tray and the snapshot is handed to its writer. /1 writes it
//                         on the writer thread, as windowed play does; /0 writes it (flushed to
//                         the disk) inside the frame, as headless runs do.
// The data folder is a fresh temporary folder (TMPDIR decides the file system it lives on).
// Budget: the median frame at most 1 ms CPU. Run with --benchmark_repetitions=9 and compare the
// medians of the counters over the repetitions (tools/bench.sh does).

#include <benchmark/benchmark.h>

#include <map>
#include <optional>
#include <vector>

#include "GameData/Scenes/GameScenes.h"
#include "GameData/Scripts/Controllers/PlayController.h"
#include "GameData/Scripts/InGame/BData.h"
#include "GameData/Scripts/InGame/Board.h"
#include "GameData/Scripts/InGame/SelectQueueGroup.h"
#include "GameData/Scripts/InGame/Tile.h"
#include "GameData/Scripts/Managers/LevelManager.h"
#include "GameData/Scripts/Managers/SaveProcessManager.h"
#include "GameData/Scripts/UI/MessageBox/MessageController.h"
#include "GameData/Scripts/UI/MessageBox/MessageDialog.h"
#include "Nobrin/ListArray/ArrayControl.h"
#include "bench/FrameSamples.h"
#include "engine/backends/headless/HeadlessGraphics.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "support/TestWorld.h"

namespace {

constexpr double kSecondsBetweenTaps = 0.4;
constexpr double kRestartAfter = 4.0;  // seconds without play (result popup shown) before starting again

// The game from its splash scene up to the largest level in play, its layers popped in.
class PlayWorld {
public:
    explicit PlayWorld(bool writeInBackground = false) {
        Lumiq::SaveProcessManager::SetWriteInBackground(writeInBackground);
        Nobrin::ListArray::ArrayControl::Seed(7);  // the same deal every run
        Lumiq::Scenes::RegisterGameScenes(tw.world());
        tw.world().LoadScene(Lumiq::Scenes::kSplashScene);
        ok_ = tw.RunUntil([this] { return tw.world().activeScene() == Lumiq::Scenes::kMainScene; }, 15.0);
        if (!ok_) return;
        tw.Advance(0.5);  // the menu has selected its level; ours replaces it
        Lumiq::LevelManager* levels = Lumiq::LevelManager::Instance();
        for (const Lumiq::LevelData& entry : levels->LevelList) {
            const std::optional<Lumiq::BData> data = levels->GetLevelJSonData(entry.level);
            if (!data) continue;
            int count = 0;
            for (const Lumiq::LData& layer : data->l) count += static_cast<int>(layer.t.size());
            if (count > tiles_) {
                tiles_ = count;
                level_ = entry.level;
            }
        }
        ok_ = level_ > 0 && OpenLevel();
    }

    ~PlayWorld() { Lumiq::SaveProcessManager::SetWriteInBackground(false); }

    bool ok() const { return ok_; }
    int level() const { return level_; }
    int tiles() const { return tiles_; }
    int restarts() const { return restarts_; }
    int taps() const { return taps_; }
    engine::testing::TestWorld& world() { return tw; }

    static bool Playing() {
        const Lumiq::PlayController* play = Lumiq::PlayController::Instance();
        return play && play->CurrentBoard() && !play->IsCleared() && !play->IsGameOver();
    }

    // What the player does before the next frame: answer a dialog, take a tile, or start the
    // level again once it has ended. True when this frame will see a touch end on a tile.
    bool Act() {
        const double now = tw.world().time();
        if (pendingRelease_) {
            tw.input().FeedMouseButton(false, *pendingRelease_);
            pendingRelease_.reset();
            return true;
        }
        if (Lumiq::MessageController* host = Lumiq::MessageController::Instance(); host && host->IsOpen()) {
            if (Lumiq::MessageDialog* dialog = host->CurrentMessage(); dialog && now >= nextAction_) {
                dialog->PerformClick2();  // offers of a video are declined
                nextAction_ = now + kSecondsBetweenTaps;
            }
            return false;
        }
        if (!Playing()) {
            if (now - lastPlaying_ > kRestartAfter) {
                ++restarts_;
                tw.world().LoadScene(Lumiq::Scenes::kPlayScene);
                lastPlaying_ = now + 2.0;  // the level fades in
            }
            return false;
        }
        lastPlaying_ = now;
        if (now < nextAction_) return false;
        if (Lumiq::Tile* tile = ChooseTile()) {
            const engine::Vector3 screen = engine::Camera::main()->WorldToScreenPoint(tile->transform()->position());
            const engine::Vector2 at{screen.x, screen.y};
            tw.input().FeedMouseMove(at);
            tw.input().FeedMouseButton(true, at);
            pendingRelease_ = at;
            ++taps_;
        }
        nextAction_ = now + kSecondsBetweenTaps;
        return false;
    }

private:
    bool OpenLevel() {
        Lumiq::LevelManager::Instance()->SelectedLevel = level_;
        tw.world().LoadScene(Lumiq::Scenes::kPlayScene);
        if (!tw.RunUntil([] { return Playing(); }, 10.0)) return false;
        tw.Advance(1.5);  // every layer has popped in
        lastPlaying_ = tw.world().time();
        return true;
    }

    // A free tile, as a careful player picks: complete a pair in the tray, then extend a single
    // when the board still offers the third, then start a picture the board can complete, never
    // filling the tray with pictures that cannot match while a better move exists; higher layers
    // first (they uncover more).
    static Lumiq::Tile* ChooseTile() {
        Lumiq::PlayController* play = Lumiq::PlayController::Instance();
        Lumiq::SelectQueueGroup* tray = play->QueueGroup();
        if (tray == nullptr) return nullptr;
        std::map<int, int> inTray;
        for (const auto& ref : tray->TileList())
            if (const Lumiq::Tile* t = ref.Get()) ++inTray[t->PatternIndex];
        const int room = tray->GetAllowQueueCount() - tray->GetUsedQueueCount();
        std::map<int, int> freeCopies;
        std::vector<Lumiq::Tile*> free;
        for (const auto& ref : play->CurrentBoard()->TileList()) {
            Lumiq::Tile* t = ref.Get();
            if (!t || t->IsSelected() || !t->IsActivated) continue;
            free.push_back(t);
            ++freeCopies[t->PatternIndex];
        }
        Lumiq::Tile* best = nullptr;
        int bestScore = 0;
        for (Lumiq::Tile* t : free) {
            const int have = inTray[t->PatternIndex];
            const int copies = freeCopies[t->PatternIndex];
            int score = 0;
            if (have >= 2)
                score = 1000;
            else if (have == 1 && copies >= 2 && room >= 2)
                score = 800;
            else if (have == 0 && copies >= 3 && room >= 3)
                score = 600;
            else if (room >= 4)
                score = 100 + 50 * (have + copies);
            else
                score = 1 + have + copies;  // no good move left: the least bad one
            score += t->LayerIndex * 5;
            if (score > bestScore) {
                bestScore = score;
                best = t;
            }
        }
        return best;
    }

    engine::LogCapture quiet_{true};
    engine::testing::TestWorld tw;
    bool ok_ = false;
    int level_ = 0;
    int tiles_ = 0;
    int restarts_ = 0;
    int taps_ = 0;
    double nextAction_ = 0.0;
    double lastPlaying_ = 0.0;
    std::optional<engine::Vector2> pendingRelease_;
};

void BM_PlayFrame_Idle(benchmark::State& state) {
    PlayWorld game;
    if (!game.ok()) {
        state.SkipWithError("the largest level never came into play");
        return;
    }
    engine::World& world = game.world().world();
    bench::FrameSamples frames(state, true);
    for (auto _ : state) frames.Time([&] { world.Step(); });
    frames.Report(state);
    state.counters["level"] = game.level();
    state.counters["tiles"] = game.tiles();
    state.counters["objects"] = static_cast<double>(world.ObjectCount());
    state.counters["quads"] = static_cast<double>(game.world().backend().graphics().Stats().quadsLastFrame);
}
BENCHMARK(BM_PlayFrame_Idle)->Unit(benchmark::kMicrosecond);

void BM_PlayFrame_Playing(benchmark::State& state) {
    PlayWorld game(state.range(0) != 0);
    if (!game.ok()) {
        state.SkipWithError("the largest level never came into play");
        return;
    }
    engine::World& world = game.world().world();
    // Wall time per frame, and the CPU time of this thread per frame (the two differ where the
    // frame waits for the disk).
    bench::FrameSamples frames(state, true);
    std::vector<double> handoverWall, handoverCpu, otherWall;
    for (auto _ : state) {
        const bool handover = game.Act();  // the player's input, before the frame, as the platform delivers it
        state.SetIterationTime(frames.Time([&] { world.Step(); }));
        const double wall = frames.wall().back();
        if (handover) {
            handoverWall.push_back(wall);
            handoverCpu.push_back(frames.cpu().back());
        } else {
            otherWall.push_back(wall);
        }
    }
    frames.Report(state);
    state.counters["level"] = game.level();
    state.counters["tiles"] = game.tiles();
    state.counters["taps"] = game.taps();
    state.counters["restarts"] = game.restarts();
    state.counters["handover_p50_us"] = bench::FrameSamples::Percentile(handoverWall, 0.50);
    state.counters["handover_cpu_p50_us"] = bench::FrameSamples::Percentile(handoverCpu, 0.50);
    state.counters["handover_max_us"] = bench::FrameSamples::Percentile(handoverWall, 1.0);
    state.counters["other_p99_us"] = bench::FrameSamples::Percentile(otherWall, 0.99);
}
// 6000 frames: 100 s of game time, about one play-through of the level.
BENCHMARK(BM_PlayFrame_Playing)->Arg(0)->Arg(1)->Iterations(6000)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
