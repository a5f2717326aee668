// SPDX-License-Identifier: MIT
// Frame cost of the main menu with the cross-promotion banner rotating, against the same menu
// without it, in the headless backend (the engine's frame and the draw submission of every UI
// element, without a rasterizer). The game is started from its splash scene; the banner's list
// and pictures come from a loopback server, six games with 128 x 128 pictures.
//   BM_MainMenuFrame_NoBanner        the list download failed: the banner stays hidden
//   BM_MainMenuFrame_BannerRotating  the banner shown, changing game every 5 s (fades included)
//   BM_MainMenuFrame_BannerToggled   one menu with the banner, shown and rotating for 300 frames,
//                                    then hidden (slid out at once, not rotating) for 300, and so
//                                    on: both halves see the same machine load, so the ratio of
//                                    their median frames (counter "ratio") holds on a busy machine
// Each iteration is one frame; p50_us is the median frame of a repetition. Budget: banner
// rotating and without it at most 5 % apart. Run with --benchmark_repetitions=25
// --benchmark_enable_random_interleaving=true, so that the repetitions of the first two
// alternate and a change in the machine's load falls on both alike; tools/bench.sh does that.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>

#include "GameData/Scenes/BannerScene.h"
#include "GameData/Scenes/GameScenes.h"
#include "GameData/Scripts/Controllers/BannerController.h"
#include "Nobrin/ListArray/ArrayControl.h"
#include "bench/FrameSamples.h"
#include "engine/log/Log.h"
#include "support/HttpServer.h"
#include "support/TestWorld.h"

namespace {

using engine::testing::HttpRoute;
using engine::testing::HttpServer;

std::uint32_t Crc32(const std::string& bytes) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char b : bytes) {
        crc ^= b;
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void PutU32(std::string& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((v >> shift) & 0xFFu));
}

void Chunk(std::string& png, const std::string& type, const std::string& data) {
    PutU32(png, static_cast<std::uint32_t>(data.size()));
    png += type + data;
    PutU32(png, Crc32(type + data));
}

// A square RGBA PNG of one colour, its rows in stored deflate blocks.
std::string Png(int side, std::uint8_t shade) {
    std::string raw;
    for (int y = 0; y < side; ++y) {
        raw.push_back('\0');
        for (int x = 0; x < side; ++x) raw += std::string{static_cast<char>(shade), '\x60', '\xC0', '\xFF'};
    }
    std::string z = "\x78\x01";
    for (std::size_t at = 0;;) {
        const std::size_t n = std::min<std::size_t>(65535, raw.size() - at);
        const bool last = at + n >= raw.size();
        z.push_back(last ? '\x01' : '\x00');
        z.push_back(static_cast<char>(n & 0xFF));
        z.push_back(static_cast<char>(n >> 8));
        z.push_back(static_cast<char>(~n & 0xFF));
        z.push_back(static_cast<char>((~n >> 8) & 0xFF));
        z += raw.substr(at, n);
        at += n;
        if (last) break;
    }
    std::uint32_t a = 1, b = 0;
    for (unsigned char c : raw) {
        a = (a + c) % 65521u;
        b = (b + a) % 65521u;
    }
    PutU32(z, (b << 16) | a);
    std::string ihdr;
    PutU32(ihdr, static_cast<std::uint32_t>(side));
    PutU32(ihdr, static_cast<std::uint32_t>(side));
    ihdr += std::string("\x08\x06\x00\x00\x00", 5);
    std::string png = "\x89PNG\r\n\x1a\n";
    Chunk(png, "IHDR", ihdr);
    Chunk(png, "IDAT", z);
    Chunk(png, "IEND", "");
    return png;
}

// The game started from its splash scene and waiting on the main menu, with or without the banner.
class MenuWorld {
public:
    explicit MenuWorld(bool withBanner) {
        std::string items;
        for (int i = 0; i < 6; ++i) {
            const std::string sku = "GAME" + std::to_string(i);
            server_.Route("/img/" + sku + ".png", HttpRoute().WithBody(Png(128, static_cast<std::uint8_t>(40 * i))));
            if (i > 0) items += ",";
            items += "{\"key\": \"";
            items += sku;
            items += "\", \"sku\": \"";
            items += sku;
            items += "\", \"title\": \"Puzzle ";
            items += std::to_string(i);
            items += "\", \"image\": \"";
            items += server_.Url("/img/" + sku + ".png");
            items += "\", \"download\": \"https://store.example/";
            items += sku;
            items += "\", \"description\": \"Another game by the same maker, number ";
            items += std::to_string(i);
            items += ".\"}";
        }
        server_.Route("/banner.json", HttpRoute().WithBody("{\"items\": [" + items + "]}"));
        // Without the banner its list is not found, which keeps it hidden for the run.
        Lumiq::BannerController::SetListAddressOverride(server_.Url(withBanner ? "/banner.json" : "/none.json"));

        Nobrin::ListArray::ArrayControl::Seed(7);
        Lumiq::Scenes::RegisterGameScenes(tw_.world());
        tw_.world().LoadScene(Lumiq::Scenes::kSplashScene);
        ok_ = tw_.RunUntil([this] { return tw_.world().activeScene() == Lumiq::Scenes::kMainScene; }, 15.0);
        if (!ok_) return;

        Lumiq::BannerController* banner = Lumiq::BannerController::Instance();
        if (banner == nullptr) {  // a splash scene without the banner: build it as the splash would
            Lumiq::Scenes::BuildBanner(nullptr)->SetActive(true);
            banner = Lumiq::BannerController::Instance();
        }
        banner->Initialize();  // a second call does nothing when the splash already started it
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!banner->IsDownloadDone() && std::chrono::steady_clock::now() < deadline) {
            tw_.Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ok_ = banner->IsDownloadDone() && banner->IsReady() == withBanner;
        if (withBanner) banner->Show();
        tw_.Advance(1.0);
    }
    ~MenuWorld() { Lumiq::BannerController::SetListAddressOverride(""); }

    bool ok() const { return ok_; }
    engine::testing::TestWorld& world() { return tw_; }

private:
    HttpServer server_;
    engine::LogCapture quiet_;
    engine::testing::TestWorld tw_;
    bool ok_ = false;
};

void RunMenu(benchmark::State& state, bool withBanner) {
    MenuWorld menu(withBanner);
    if (!menu.ok()) {
        state.SkipWithError("the main menu (or the banner's list) was not reached");
        return;
    }
    // How many times the banner changed game while measured: 0 without it, one per 300 frames with it.
    const Lumiq::BannerController* banner = Lumiq::BannerController::Instance();
    std::shared_ptr<Lumiq::AppBannerData> shown = banner->CurrentData;
    double changes = 0;
    bench::FrameSamples frames(state);
    for (auto _ : state) {
        state.SetIterationTime(frames.Time([&] { menu.world().Step(); }));
        if (banner->CurrentData != shown) {
            shown = banner->CurrentData;
            ++changes;
        }
    }
    frames.Report(state);
    state.counters["frames"] = static_cast<double>(state.iterations());
    state.counters["changes"] = changes;
}

void BM_MainMenuFrame_NoBanner(benchmark::State& state) { RunMenu(state, false); }
void BM_MainMenuFrame_BannerRotating(benchmark::State& state) { RunMenu(state, true); }

BENCHMARK(BM_MainMenuFrame_NoBanner)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MainMenuFrame_BannerRotating)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Frames per half: 5 s of game time, one change of game per shown half.
constexpr int kToggleFrames = 300;

void BM_MainMenuFrame_BannerToggled(benchmark::State& state) {
    MenuWorld menu(true);
    if (!menu.ok()) {
        state.SkipWithError("the main menu (or the banner's list) was not reached");
        return;
    }
    Lumiq::BannerController* banner = Lumiq::BannerController::Instance();
    std::shared_ptr<Lumiq::AppBannerData> current = banner->CurrentData;
    double changes = 0;
    bench::FrameSamples shown(state);
    bench::FrameSamples hidden(state);
    bool showing = true;  // the menu world left it shown
    int frame = 0;
    for (auto _ : state) {
        if (frame > 0 && frame % kToggleFrames == 0) {
            showing = !showing;
            if (showing)
                banner->Show();
            else
                banner->Hide(true);
        }
        ++frame;
        state.SetIterationTime((showing ? shown : hidden).Time([&] { menu.world().Step(); }));
        if (banner->CurrentData != current) {
            current = banner->CurrentData;
            ++changes;
        }
    }
    const double shownMedian = bench::FrameSamples::Percentile(shown.wall(), 0.5);
    const double hiddenMedian = bench::FrameSamples::Percentile(hidden.wall(), 0.5);
    state.counters["shown_p50_us"] = shownMedian;
    state.counters["hidden_p50_us"] = hiddenMedian;
    state.counters["ratio"] = hiddenMedian > 0.0 ? shownMedian / hiddenMedian : 0.0;
    state.counters["changes"] = changes;
}
BENCHMARK(BM_MainMenuFrame_BannerToggled)->UseManualTime()->MinTime(1.0)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
