// SPDX-License-Identifier: MIT
// Cost of the tween manager's frame update and of the kill-then-start pattern game code uses.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/backends/headless/HeadlessBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

namespace {

// A headless world with `count` objects, removed with its data folder afterwards.
class BenchWorld {
public:
    explicit BenchWorld(int count)
        : dir_(std::filesystem::temp_directory_path() / ("lumiq-tween-bench-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(dir_);
        engine::WorldConfig config;
        config.dataDir = dir_.string();
        world_ = std::make_unique<engine::World>(backend_, config);
        for (int i = 0; i < count; ++i) transforms_.push_back(world_->CreateObject("tile")->transform());
    }
    ~BenchWorld() {
        world_.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    engine::TweenManager& tweens() { return world_->tweens(); }
    const std::vector<engine::Transform*>& transforms() const { return transforms_; }

private:
    std::filesystem::path dir_;
    engine::HeadlessBackend backend_;
    std::unique_ptr<engine::World> world_;
    std::vector<engine::Transform*> transforms_;
};

// One frame with `n` running scale tweens (endless yoyos, so the count stays put).
void BM_UpdateRunningTweens(benchmark::State& state) {
    BenchWorld world(static_cast<int>(state.range(0)));
    for (engine::Transform* t : world.transforms())
        engine::tween::Scale(t, 1.2f, 0.3f).SetEase(engine::Ease::OutBack).SetLoops(-1, engine::LoopType::Yoyo);
    for (auto _ : state) world.tweens().Update(1.0f / 60.0f);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_UpdateRunningTweens)->Arg(100)->Arg(1000)->Arg(10000);

// Every object stops its tweens and starts a new one, as tiles do when they are taken, while
// `n` tweens run: Kill looks through all of them.
void BM_KillThenStart(benchmark::State& state) {
    BenchWorld world(static_cast<int>(state.range(0)));
    for (engine::Transform* t : world.transforms()) engine::tween::Scale(t, 1.2f, 0.3f).SetLoops(-1);
    std::size_t next = 0;
    for (auto _ : state) {
        engine::Transform* t = world.transforms()[next];
        next = (next + 1) % world.transforms().size();
        world.tweens().Kill(t);
        engine::tween::Scale(t, 1.2f, 0.3f).SetLoops(-1);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_KillThenStart)->Arg(100)->Arg(1000);

// Making a tween and running it to its end, completion included.
void BM_StartAndFinish(benchmark::State& state) {
    BenchWorld world(1);
    engine::Transform* t = world.transforms()[0];
    int done = 0;
    for (auto _ : state) {
        engine::tween::Move(t, {1, 2, 0}, 0.05f).OnComplete([&done] { ++done; });
        for (int frame = 0; frame < 4; ++frame) world.tweens().Update(1.0f / 60.0f);
    }
    benchmark::DoNotOptimize(done);
}
BENCHMARK(BM_StartAndFinish);

}  // namespace

BENCHMARK_MAIN();
