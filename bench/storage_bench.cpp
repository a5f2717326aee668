// SPDX-License-Identifier: MIT
// Cost of the per-move snapshot path and the per-frame web poll.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/json/JsonRecord.h"
#include "engine/storage/Prefs.h"
#include "engine/storage/Storage.h"
#include "engine/web/WebClient.h"

namespace {
// Times saving and loading a fixed sample save, a preferences save and a web client poll. BigSave
// builds the sample, and the macro-registered records let ToJson and FromJson convert it. Each
// benchmark does its setup before the timed loop, so only the conversion, write, save or poll is
// measured. The two disk benchmarks share one folder.
struct TileInfo { int UniqueID = -1; engine::Vector3 OriginPos; int PatternIndex = 0; };
ENGINE_JSON_RECORD(TileInfo, UniqueID, OriginPos, PatternIndex)
struct QueueInfo { int Index = 0; int OverlapTileID = -1; bool IsLocked = false; };
ENGINE_JSON_RECORD(QueueInfo, Index, OverlapTileID, IsLocked)
struct SaveInfo { int Level = 0; std::vector<TileInfo> TileInfoList; std::vector<QueueInfo> QueueInfoList; };
ENGINE_JSON_RECORD(SaveInfo, Level, TileInfoList, QueueInfoList)

SaveInfo BigSave() {
    SaveInfo s;
    s.Level = 42;
    // Nine tiles to a row: i = 149 gives column 5, row 16, so x = 0.55, y = 6.3, layer 1 and
    // pattern 13.
    for (int i = 0; i < 150; ++i) s.TileInfoList.push_back({i, {0.55f * (i % 9) - 2.2f, 0.65f * (i / 9) - 4.1f, static_cast<float>(i % 4)}, i % 17});
    // Slots 0 to 2 hold tiles 0 to 2, the rest hold -1, and only slot 7 is locked.
    for (int i = 0; i < 8; ++i) s.QueueInfoList.push_back({i, i < 3 ? i : -1, i == 7});
    return s;
}
const std::string kDir = "/work/main/build/store/scratch/benchdata";
}  // namespace

static void BM_SnapshotToJson(benchmark::State& state) {
    const SaveInfo s = BigSave();
    for (auto _ : state) benchmark::DoNotOptimize(engine::ToJson(s));
    // Serialised once more after the loop, so taking the size adds nothing to the measured time.
    state.counters["bytes"] = static_cast<double>(engine::ToJson(s).size());
}
BENCHMARK(BM_SnapshotToJson);

static void BM_SnapshotFromJson(benchmark::State& state) {
    const std::string text = engine::ToJson(BigSave());
    for (auto _ : state) benchmark::DoNotOptimize(engine::FromJson<SaveInfo>(text));
}
BENCHMARK(BM_SnapshotFromJson);

static void BM_SnapshotWriteAtomic(benchmark::State& state) {
    engine::Storage storage(kDir);
    const std::string text = engine::ToJson(BigSave());
    for (auto _ : state) benchmark::DoNotOptimize(storage.WriteAtomic("saveinfo.json", text));
}
BENCHMARK(BM_SnapshotWriteAtomic)->Unit(benchmark::kMicrosecond);

static void BM_PrefsSave(benchmark::State& state) {
    engine::Storage storage(kDir);
    engine::Prefs prefs(storage);
    for (const char* k : {"OPTION_MUSIC", "OPTION_SOUND", "OPTION_HAPTIC", "OPTION_DARK", "OPTION_MUSIC_VOLUME", "OPTION_SOUND_VOLUME", "SAVED_LEVEL"}) prefs.SetInt(k, 1);
    for (auto _ : state) benchmark::DoNotOptimize(prefs.Save());
}
BENCHMARK(BM_PrefsSave)->Unit(benchmark::kMicrosecond);

static void BM_WebPollIdle(benchmark::State& state) {
    engine::WebClient client;
    for (auto _ : state) client.Poll();
}
BENCHMARK(BM_WebPollIdle);

BENCHMARK_MAIN();
