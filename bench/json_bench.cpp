// SPDX-License-Identifier: MIT
// Reading JSON objects of many distinct keys: the engine's reader (ParseJson, keys sorted) against
// an insertion-ordered object (each new key compared with all before it), and the number text.
//
//   build/release/bench/json_bench --benchmark_repetitions=9 --benchmark_enable_random_interleaving
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/json/Json.h"
#include "engine/json/NumberText.h"

namespace {

// {"k0":0,"k1":1,...}: a preferences file, a phrase table or a list entry padded with keys.
std::string ManyKeys(int count) {
    std::string text = "{";
    for (int i = 0; i < count; ++i) text += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":" + std::to_string(i);
    return text + "}";
}

}  // namespace

static void BM_ReadManyKeys_Reader(benchmark::State& state) {
    const std::string text = ManyKeys(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(engine::ParseJson(text, "bench"));
    state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_ReadManyKeys_Reader)->Arg(1000)->Arg(4000)->Arg(16000)->Arg(100000)->Unit(benchmark::kMillisecond);

static void BM_ReadManyKeys_Ordered(benchmark::State& state) {
    const std::string text = ManyKeys(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(engine::Json::parse(text));
    state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_ReadManyKeys_Ordered)->Arg(1000)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond);

// A snapshot of 150 tiles: small objects, where the ordered object's linear search is at its best.
std::string Snapshot() {
    std::string text = "{\"Level\":42,\"TileInfoList\":[";
    for (int i = 0; i < 150; ++i) {
        if (i) text += ",";
        text += "{\"UniqueID\":" + std::to_string(i) + ",\"OriginPos\":{\"x\":-0.55,\"y\":1.3,\"z\":" +
                std::to_string(i % 4) + ".0},\"PatternIndex\":" + std::to_string(i % 17) + "}";
    }
    return text + "],\"QueueInfoList\":[]}";
}

static void BM_ReadSnapshot_Reader(benchmark::State& state) {
    const std::string text = Snapshot();
    for (auto _ : state) benchmark::DoNotOptimize(engine::ParseJson(text, "bench"));
}
BENCHMARK(BM_ReadSnapshot_Reader)->Unit(benchmark::kMicrosecond);

static void BM_ReadSnapshot_Ordered(benchmark::State& state) {
    const std::string text = Snapshot();
    for (auto _ : state) benchmark::DoNotOptimize(engine::Json::parse(text));
}
BENCHMARK(BM_ReadSnapshot_Ordered)->Unit(benchmark::kMicrosecond);

// The float texts of a snapshot: 150 tiles, three coordinates each.
static void BM_WriteSnapshotFloats(benchmark::State& state) {
    std::vector<float> values;
    for (int i = 0; i < 150; ++i) {
        values.push_back(0.55f * static_cast<float>(i % 9) - 2.2f);
        values.push_back(0.65f * static_cast<float>(i / 9) - 4.1f);
        values.push_back(static_cast<float>(i % 4));
    }
    for (auto _ : state) {
        std::string out;
        for (float v : values) engine::AppendShortest(out, v);
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(BM_WriteSnapshotFloats)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
