// SPDX-License-Identifier: MIT
// Frame cost of drawing: a board of 500 sprites (tile faces and emoji patterns) under 50 UI
// elements (images and a few texts).
//   BM_HeadlessFrame       the engine's frame (update + draw submission), no rasterizer
//   BM_SoftwareEngineFrame the same frame drawn by SDL's software renderer at 540 x 960
//   BM_SoftwareBareLoop    the same textured quads drawn by a plain SDL loop with
//                          SDL_RenderCopyExF, one texture per picture: what the engine's way
//                          of drawing is measured against
//   BM_SoftwareSideBySide  the two in one loop, a frame of each in turn: the ratio of their
//                          median frames (counter "ratio") under the same machine load
// Each iteration is one frame; the counters p50_us (wall) and, headless, cpu_p50_us (this
// thread's CPU time) are the median frame of a repetition. Budgets: the headless median frame at
// most 1 ms CPU; the software engine frame at most 1.25 times the bare loop's, read from the
// side-by-side benchmark. Run with --benchmark_repetitions=15 (tools/bench.sh does).

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <unistd.h>

#include "bench/FrameSamples.h"
#include "engine/backends/headless/HeadlessBackend.h"
#include "engine/backends/headless/HeadlessGraphics.h"
#include "engine/backends/sdl/SdlBackend.h"
#include "engine/backends/sdl/SdlGraphics.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {

using namespace engine;

std::string Utf8(char32_t c) {
    std::string s;
    s += static_cast<char>(0xF0 | (c >> 18));
    s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
    return s;
}

// The art of the scene, written once into a temporary folder.
class Art {
public:
    Art() : dir_(std::filesystem::temp_directory_path() / ("lumiq-render-bench-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(dir_);
        tile_ = Write("tile", "<rect x='2' y='2' width='60' height='60' rx='10' fill='#f4ecd8' stroke='#8a6d3b' stroke-width='3'/>");
        button_ = Write("button", "<rect width='64' height='64' rx='16' fill='#4c8bf5'/><circle cx='32' cy='32' r='14' fill='#fff'/>");
        panel_ = Write("panel", "<rect width='64' height='64' rx='6' fill='#ffffff' fill-opacity='0.85'/>");
    }
    ~Art() {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    const std::string& tile() const { return tile_; }
    const std::string& button() const { return button_; }
    const std::string& panel() const { return panel_; }
    std::string dataDir() const { return (dir_ / "data").string(); }

private:
    std::string Write(const std::string& name, const std::string& body) {
        const auto path = dir_ / (name + ".svg");
        std::ofstream(path) << "<svg xmlns='http://www.w3.org/2000/svg' width='64' height='64' viewBox='0 0 64 64'>"
                            << body << "</svg>\n";
        return path.string();
    }
    std::filesystem::path dir_;
    std::string tile_, button_, panel_;
};

// A few tiles bob up and down, as tiles do while the player picks them: real work for Update
// and changing positions for the renderer.
class Bob : public Component {
public:
    explicit Bob(float phase) : phase_(phase) {}
    void Start() override { base_ = transform()->position(); }
    void Update() override {
        const float t = Time::time() * 4.0f + phase_;
        transform()->SetPosition(base_ + Vector3(0.0f, 0.05f * std::sin(t), 0.0f));
    }

private:
    float phase_;
    Vector3 base_;
};

// 250 tiles, each a face sprite with an emoji pattern above it (500 sprites), in three layers;
// a HUD of 44 images and 6 texts.
void BuildScene(const Art& art) {
    GameObject* cam = GameObject::Create("Main Camera");
    cam->transform()->SetPosition({0, 0, -10});
    auto* camera = cam->AddComponent<Camera>();
    camera->SetOrthographicSize(8.0f);
    camera->SetBackgroundColor(Color::Hex(0xE8F0F8));

    const char32_t patterns[] = {0x1F34E, 0x1F34A, 0x1F34B, 0x1F34C, 0x1F349, 0x1F347, 0x1F353, 0x1F352,
                                 0x1F351, 0x1F350, 0x1F34D, 0x1F95D, 0x1F965, 0x1F955, 0x1F33D, 0x1F336,
                                 0x1F344, 0x1F95C, 0x1F330, 0x1F35E, 0x1F950, 0x1F9C0, 0x1F95A, 0x1F36A,
                                 0x1F382, 0x1F36D, 0x1F36C, 0x1F369, 0x1F366, 0x1F95B};
    std::vector<std::shared_ptr<const Sprite>> faces;
    for (char32_t p : patterns) faces.push_back(Sprite::FromEmoji(Utf8(p)));
    const auto tileSprite = Sprite::FromFile(art.tile());

    for (int i = 0; i < 250; ++i) {
        const int layer = i % 3;
        const int cell = i / 3;
        const float x = static_cast<float>(cell % 9) - 4.0f + 0.5f * static_cast<float>(layer % 2);
        const float y = static_cast<float>(cell / 9) * 0.9f - 5.0f + 0.45f * static_cast<float>(layer);
        GameObject* tile = GameObject::Create("Tile");
        tile->transform()->SetPosition({x * 0.95f, y, 0.0f});
        auto* face = tile->AddComponent<SpriteRenderer>();
        face->SetSprite(tileSprite);
        face->SetSortingOrder(layer * 2);
        if (i % 5 == 0) tile->AddComponent<Bob>(static_cast<float>(i));
        GameObject* pattern = GameObject::Create("Pattern", tile->transform());
        pattern->transform()->SetLocalScale({0.7f, 0.7f, 1.0f});
        auto* emoji = pattern->AddComponent<SpriteRenderer>();
        emoji->SetSprite(faces[static_cast<std::size_t>(i) % faces.size()]);
        emoji->SetSortingOrder(layer * 2 + 1);
    }

    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>();
    auto element = [&](const std::string& name, Vector2 centre, Vector2 size) {
        GameObject* g = GameObject::Create(name, canvas->transform());
        auto* rt = g->AddComponent<RectTransform>();
        rt->SetAnchors({0, 0}, {0, 0});
        rt->SetAnchoredPosition(centre);
        rt->SetSizeDelta(size);
        return g;
    };
    const auto button = Sprite::FromFile(art.button());
    const auto panel = Sprite::FromFile(art.panel());
    element("TopBar", {540, 1840}, {1080, 160})->AddComponent<Image>()->SetColor(Color::Hex(0x30466E));
    element("Tray", {540, 260}, {1040, 180})->AddComponent<Image>()->SetSprite(panel);
    for (int i = 0; i < 7; ++i)  // tray slots
        element("Slot", {120.0f + 140.0f * static_cast<float>(i), 260}, {130, 130})->AddComponent<Image>()->SetSprite(panel);
    for (int i = 0; i < 35; ++i) {  // item buttons, icons and badges
        GameObject* g = element("Button", {80.0f + 130.0f * static_cast<float>(i % 8), 80.0f + 1680.0f * static_cast<float>(i / 8 % 2) + 20.0f * static_cast<float>(i / 16)}, {96, 96});
        g->AddComponent<Image>()->SetSprite(button);
        if (i < 8) g->AddComponent<Button>();
    }
    const char* labels[] = {"Level 12", "Undo", "Shuffle", "Slot", "3", "Options"};
    for (int i = 0; i < 6; ++i) {
        auto* text = element("Label", {180.0f * static_cast<float>(i) + 90.0f, 1840}, {170, 80})->AddComponent<Text>();
        text->SetText(labels[i]);
        text->SetFontSize(i == 0 ? 64.0f : 40.0f);
        text->SetFont(i == 0 ? FontStyle::Bold : FontStyle::Regular);
        text->SetColor(Color::White());
    }
}

void BM_HeadlessFrame(benchmark::State& state) {
    Art art;
    HeadlessBackend backend;
    WorldConfig config;
    config.dataDir = art.dataDir();
    World world(backend, config);
    BuildScene(art);
    for (int i = 0; i < 3; ++i) world.Step();  // pictures and text made
    bench::FrameSamples frames(state, true);
    for (auto _ : state) frames.Time([&] { world.Step(); });
    frames.Report(state);
    state.counters["quads"] = static_cast<double>(backend.graphics().Stats().quadsLastFrame);
}
BENCHMARK(BM_HeadlessFrame)->Unit(benchmark::kMicrosecond);

void UseOffscreenDriver() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

// The scene in the engine on the SDL backend, drawn by SDL's software renderer at 540 x 960.
class EngineOnSoftware {
public:
    explicit EngineOnSoftware(const Art& art) : backend_(Options()), world_(backend_, Config(art)) {
        world_.SetTargetFrameRate(0);  // no pacing: measure the frame itself
        BuildScene(art);
        for (int i = 0; i < 3; ++i) world_.Step();
    }
    void Frame() { world_.Step(); }
    GraphicsStats Stats() { return backend_.graphics().Stats(); }

private:
    static SdlBackendOptions Options() {
        UseOffscreenDriver();
        SdlBackendOptions options;
        options.resizable = false;
        options.forceSoftware = true;
        return options;
    }
    static WorldConfig Config(const Art& art) {
        WorldConfig config;
        config.dataDir = art.dataDir();
        return config;
    }
    SdlBackend backend_;
    World world_;
};

// Every iteration one frame of `scene`, timed by itself.
template <class Scene>
void TimeFrames(benchmark::State& state, Scene& scene) {
    bench::FrameSamples frames(state);
    for (auto _ : state) state.SetIterationTime(frames.Time([&] { scene.Frame(); }));
    frames.Report(state);
}

void BM_SoftwareEngineFrame(benchmark::State& state) {
    Art art;
    EngineOnSoftware engine(art);
    TimeFrames(state, engine);
    const GraphicsStats stats = engine.Stats();
    state.counters["quads"] = static_cast<double>(stats.quadsLastFrame);
    state.counters["textureChanges"] = static_cast<double>(stats.textureChangesLastFrame);
}
BENCHMARK(BM_SoftwareEngineFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

// ---- the bare loop ----

struct BareQuad {
    SDL_Texture* texture = nullptr;
    SDL_FRect dst{};
    double angle = 0.0;
    SDL_Color tint{};
};

SDL_Surface* FitArgb(SDL_Surface* s, int w, int h) {
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(s);
    if (!argb || (argb->w <= w && argb->h <= h)) return argb;
    const double k = std::min(static_cast<double>(w) / argb->w, static_cast<double>(h) / argb->h);
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, static_cast<int>(argb->w * k)),
                                                      std::max(1, static_cast<int>(argb->h * k)), 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_SoftStretchLinear(argb, nullptr, out, nullptr);
    SDL_FreeSurface(argb);
    return out;
}

// The quads of one frame of the scene, taken from the headless backend, drawn by a plain SDL
// loop into a window of its own: one texture per picture, rasterized at the size the engine
// asked for.
class BareLoop {
public:
    explicit BareLoop(const Art& art) {
        UseOffscreenDriver();
        std::vector<Quad> quads;
        std::map<std::uint32_t, HeadlessGraphics::TextureRecord> records;
        {
            HeadlessBackend backend;
            WorldConfig config;
            config.dataDir = art.dataDir();
            World world(backend, config);
            BuildScene(art);
            for (int i = 0; i < 3; ++i) world.Step();
            quads = backend.headlessGraphics().LastFrame();
            for (const Quad& q : quads)
                if (const auto* rec = backend.headlessGraphics().Texture(q.texture)) records[q.texture.value] = *rec;
        }

        SDL_InitSubSystem(SDL_INIT_VIDEO);
        TTF_Init();
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
        SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
        // The window surface in plain memory, as the engine keeps it for its software renderer.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        window_ = SDL_CreateWindow("bare", 0, 0, 540, 960, 0);
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        emoji_ = TTF_OpenFont((std::string(LUMIQ_FONT_DIR) + "/NotoColorEmoji.ttf").c_str(), 109);

        std::map<std::uint32_t, SDL_Point> textSizes;
        for (const auto& [id, rec] : records) {
            SDL_Surface* s = nullptr;
            if (rec.kind == HeadlessGraphics::TextureRecord::Kind::Text) {
                TTF_Font*& f = fonts_[rec.text.fontPath + std::to_string(rec.text.pixelSize)];
                if (!f) f = TTF_OpenFont(rec.text.fontPath.c_str(), rec.text.pixelSize);
                s = TTF_RenderUTF8_Blended_Wrapped(f, rec.text.text.c_str(), SDL_Color{255, 255, 255, 255},
                                                   static_cast<Uint32>(rec.text.wrapWidth));
                textSizes[id] = {s->w, s->h};
            } else if (rec.source.kind == ImageSource::Kind::Emoji) {
                s = FitArgb(TTF_RenderUTF8_Blended(emoji_, rec.source.key.c_str(), SDL_Color{255, 255, 255, 255}),
                            rec.requestWidth, rec.requestHeight);
            } else {
                SDL_RWops* rw = SDL_RWFromFile(rec.source.key.c_str(), "rb");
                s = IMG_LoadSizedSVG_RW(rw, rec.requestWidth, rec.requestHeight);
                SDL_RWclose(rw);
            }
            textures_[id] = SDL_CreateTextureFromSurface(renderer_, s);
            SDL_SetTextureBlendMode(textures_[id], SDL_BLENDMODE_BLEND);
            SDL_FreeSurface(s);
        }
        SDL_Surface* white = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_FillRect(white, nullptr, 0xFFFFFFFFu);
        solid_ = SDL_CreateTextureFromSurface(renderer_, white);
        SDL_SetTextureBlendMode(solid_, SDL_BLENDMODE_BLEND);
        SDL_FreeSurface(white);

        for (const Quad& q : quads) {
            BareQuad b;
            b.texture = q.texture.IsNull() ? solid_ : textures_[q.texture.value];
            b.dst = {q.dst.x, q.dst.y, q.dst.w, q.dst.h};
            if (auto it = textSizes.find(q.texture.value); it != textSizes.end()) {  // real text size
                b.dst.w = static_cast<float>(it->second.x);
                b.dst.h = static_cast<float>(it->second.y);
            }
            b.angle = q.rotation;
            auto byte = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
            b.tint = {byte(q.tint.r), byte(q.tint.g), byte(q.tint.b), byte(q.tint.a)};
            bare_.push_back(b);
        }
    }

    ~BareLoop() {
        for (auto& [id, t] : textures_) SDL_DestroyTexture(t);
        SDL_DestroyTexture(solid_);
        for (auto& [k, f] : fonts_) TTF_CloseFont(f);
        if (emoji_) TTF_CloseFont(emoji_);
        TTF_Quit();
        SDL_DestroyRenderer(renderer_);
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    BareLoop(const BareLoop&) = delete;
    BareLoop& operator=(const BareLoop&) = delete;

    void Frame() {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
        }
        SDL_SetRenderDrawColor(renderer_, 0xE8, 0xF0, 0xF8, 255);
        SDL_RenderClear(renderer_);
        for (const BareQuad& b : bare_) {
            SDL_SetTextureColorMod(b.texture, b.tint.r, b.tint.g, b.tint.b);
            SDL_SetTextureAlphaMod(b.texture, b.tint.a);
            SDL_RenderCopyExF(renderer_, b.texture, nullptr, &b.dst, b.angle, nullptr, SDL_FLIP_NONE);
        }
        SDL_RenderPresent(renderer_);
    }
    std::size_t quads() const { return bare_.size(); }

private:
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    TTF_Font* emoji_ = nullptr;
    std::map<std::string, TTF_Font*> fonts_;
    std::map<std::uint32_t, SDL_Texture*> textures_;
    SDL_Texture* solid_ = nullptr;
    std::vector<BareQuad> bare_;
};

void BM_SoftwareBareLoop(benchmark::State& state) {
    Art art;
    BareLoop bare(art);
    TimeFrames(state, bare);
    state.counters["quads"] = static_cast<double>(bare.quads());
}
BENCHMARK(BM_SoftwareBareLoop)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Both in one process, one frame of each in turn (which goes first alternates), so that every
// change in the machine's load falls on both: ours_p50_us / bare_p50_us is the ratio the budget
// speaks of (counter "ratio"), each side's median frame of the repetition.
void BM_SoftwareSideBySide(benchmark::State& state) {
    Art art;
    BareLoop bare(art);
    EngineOnSoftware engine(art);
    bench::FrameSamples ours(state);
    bench::FrameSamples plain(state);
    bool oursFirst = true;
    for (auto _ : state) {
        double took = 0.0;
        if (oursFirst) took += ours.Time([&] { engine.Frame(); });
        took += plain.Time([&] { bare.Frame(); });
        if (!oursFirst) took += ours.Time([&] { engine.Frame(); });
        oursFirst = !oursFirst;
        state.SetIterationTime(took);
    }
    const double oursMedian = bench::FrameSamples::Percentile(ours.wall(), 0.5);
    const double plainMedian = bench::FrameSamples::Percentile(plain.wall(), 0.5);
    state.counters["ours_p50_us"] = oursMedian;
    state.counters["bare_p50_us"] = plainMedian;
    state.counters["ratio"] = plainMedian > 0.0 ? oursMedian / plainMedian : 0.0;
    state.counters["quads"] = static_cast<double>(bare.quads());
}
BENCHMARK(BM_SoftwareSideBySide)->UseManualTime()->MinTime(1.0)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
