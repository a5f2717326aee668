// SPDX-License-Identifier: MIT
#include <benchmark/benchmark.h>
#include <random>
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "support/TestWorld.h"
using namespace engine;

// A board like a big level: 5 layers of 30 tiles.
static std::vector<GameObject*> Board(std::vector<GameObject*>* layers = nullptr) {
    // Create is given no world here, so every benchmark declares its TestWorld before it calls
    // Board.
    std::vector<GameObject*> tiles;
    for (int l = 0; l < 5; ++l) {
        GameObject* layer = GameObject::Create("layer");
        if (layers) layers->push_back(layer);
        for (int i = 0; i < 30; ++i) {
            GameObject* g = GameObject::Create("tile", layer->transform());
            // Six columns by five rows, one unit apart, each layer shifted half a unit both ways:
            // tile 8 of layer 2 sits at (2 + 1, 1 + 1) = (3, 2).
            g->transform()->SetLocalPosition({(i % 6) * 1.0f + l * 0.5f, (i / 6) * 1.0f + l * 0.5f, 0});
            g->AddComponent<SpriteRenderer>()->SetSortingOrder(l * 10);
            g->AddComponent<BoxCollider2D>()->SetIsTrigger(true);
            tiles.push_back(g);
        }
    }
    return tiles;
}

static void BM_PointQueryStaticBoard(benchmark::State& st) {
    testing::TestWorld tw;
    Board();
    tw.Step();
    auto& ph = tw.world().physics();
    // The point lies inside the grid of all five layers; even layer 4, whose tile centres start at
    // (2, 2), reaches it.
    for (auto _ : st) benchmark::DoNotOptimize(ph.OverlapPointAll({3.0f, 2.5f}));
}
BENCHMARK(BM_PointQueryStaticBoard);

static void BM_PointQueryAfterLayersScaled(benchmark::State& st) {
    testing::TestWorld tw;
    std::vector<GameObject*> layers;
    Board(&layers);
    tw.Step();
    auto& ph = tw.world().physics();
    float s = 1.0f;
    for (auto _ : st) {
        // Grows by 0.01 a pass until it exceeds 1.5, then drops to 0.5, so no two passes in a row
        // query the same scale.
        s = s > 1.5f ? 0.5f : s + 0.01f;
        for (GameObject* l : layers) l->transform()->SetLocalScale({s, s, 1});
        // Asked after the parents change and before Simulate, so whatever the query does about the
        // changed transforms is timed.
        benchmark::DoNotOptimize(ph.OverlapPointAll({3.0f, 2.5f}));
        ph.Simulate(1.0f / 60);
    }
}
BENCHMARK(BM_PointQueryAfterLayersScaled);

static void BM_PointQueryAfterLayersMoved(benchmark::State& st) {
    testing::TestWorld tw;
    std::vector<GameObject*> layers;
    Board(&layers);
    tw.Step();
    auto& ph = tw.world().physics();
    float x = 0.0f;
    for (auto _ : st) {
        x = x > 1.0f ? 0.0f : x + 0.01f;
        for (GameObject* l : layers) l->transform()->SetLocalPosition({x, 0, 0});
        benchmark::DoNotOptimize(ph.OverlapPointAll({3.0f, 2.5f}));
        ph.Simulate(1.0f / 60);
    }
}
BENCHMARK(BM_PointQueryAfterLayersMoved);

static void BM_FrameOfTumble(benchmark::State& st) {
    testing::TestWorld tw;
    auto tiles = Board();
    // The fixed seed gives each run the same throws.
    std::mt19937 rng(1);
    std::uniform_real_distribution<float> fx(-150, 150), fy(200, 500), tq(-360, 360);
    for (GameObject* t : tiles) {
        t->GetComponent<BoxCollider2D>()->SetIsTrigger(false);
        auto* rb = t->AddComponent<Rigidbody2D>();
        // Braces evaluate left to right, so x is drawn before y; plain call arguments would leave
        // that order open.
        rb->AddForce({fx(rng), fy(rng)});
        rb->AddTorque(tq(rng));
        rb->SetGravityScale(2);
    }
    tw.Step();
    // The world is not reset between iterations: each simulates the next 0.02 s of the same
    // tumble.
    for (auto _ : st) tw.world().physics().Simulate(0.02f);
}
BENCHMARK(BM_FrameOfTumble);

static void BM_HeadlessFrameStaticBoard(benchmark::State& st) {
    testing::TestWorld tw;
    Board();
    tw.Step();
    // Nothing moves between calls, which makes this the baseline for the two layer benchmarks.
    for (auto _ : st) tw.world().physics().Simulate(1.0f / 60);
}
BENCHMARK(BM_HeadlessFrameStaticBoard);
BENCHMARK_MAIN();
