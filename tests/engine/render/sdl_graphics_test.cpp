// SPDX-License-Identifier: MIT
// The real SDL renderer under the offscreen video driver: what is drawn is what the screenshot
// file holds.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "RenderScene.h"
#include "engine/backends/sdl/SdlBackend.h"
#include "engine/backends/sdl/SdlGraphics.h"
#include "engine/backends/sdl/SdlPngReader.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"
#include "engine/log/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine::testing {
namespace {

bool Near(Color a, Color b, float tolerance = 3.0f / 255.0f) {
    return std::fabs(a.r - b.r) <= tolerance && std::fabs(a.g - b.g) <= tolerance && std::fabs(a.b - b.b) <= tolerance;
}

// Pixels in an output rectangle that are not the background.
int CountNot(const SdlPngReader& png, Color background, int x0, int y0, int w, int h) {
    int n = 0;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x)
            if (!Near(png.Pixel(x, y), background, 0.1f)) ++n;
    return n;
}

class SdlOffscreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        SdlBackendOptions options;
        options.resizable = false;
        backend = std::make_unique<SdlBackend>(options);
        ASSERT_TRUE(backend->ok());
        ASSERT_TRUE(backend->sdlGraphics().isSoftware()) << "no display: the software renderer draws";
        backend->sdlGraphics().SetKeepFramePixels(true);
        WorldConfig config;
        config.dataDir = dir.str();
        world = std::make_unique<World>(*backend, config);
    }
    void TearDown() override {
        world.reset();
        backend.reset();
    }

    TempDir dir;
    std::unique_ptr<SdlBackend> backend;
    std::unique_ptr<World> world;
};

TEST_F(SdlOffscreenTest, ScreenshotShowsTheDrawnSpritesEmojiAndText) {
    const Color blue{0.0f, 0.0f, 1.0f};
    MakeCamera({0, 0, -10}, 5.0f, blue);  // 96 px per unit in 540 x 960
    MakeSprite(WriteSvg(dir, "red", "#ff0000"));
    MakeSprite(WriteSvg(dir, "green", "#00ff00"), 1, {2.0f, 0.0f, 0.0f});
    auto* emoji = GameObject::Create("emoji")->AddComponent<SpriteRenderer>();
    emoji->SetSprite(Sprite::FromEmoji("\xF0\x9F\x8D\x8E"));  // red apple
    emoji->transform()->SetPosition({0.0f, 3.0f, 0.0f});

    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>();
    GameObject* label = GameObject::Create("Label", canvas->transform());
    auto* rt = label->AddComponent<RectTransform>();
    rt->SetAnchors({0.0f, 0.0f}, {1.0f, 0.0f});
    rt->SetPivot({0.5f, 0.0f});
    rt->SetSizeDelta({0.0f, 200.0f});
    auto* text = label->AddComponent<Text>();
    text->SetText("Lumiq");
    text->SetFontSize(120.0f);

    world->Step();
    const std::string path = dir.str() + "/shot.png";
    ASSERT_TRUE(backend->graphics().SaveScreenshot(path));
    SdlPngReader png;
    ASSERT_TRUE(png.Read(path));
    ASSERT_EQ(png.width(), 540);
    ASSERT_EQ(png.height(), 960);

    EXPECT_TRUE(Near(png.Pixel(270, 480), {1, 0, 0})) << "the red sprite at the centre";
    EXPECT_TRUE(Near(png.Pixel(270 + 192, 480), {0, 1, 0})) << "the green sprite two units right";
    EXPECT_TRUE(Near(png.Pixel(5, 5), blue)) << "the background";
    EXPECT_TRUE(Near(png.Pixel(270 + 100, 480), blue)) << "between the sprites";
    // The emoji covers much of its 96 px square, three units up; the text the bottom strip.
    EXPECT_GT(CountNot(png, blue, 222, 480 - 288 - 48, 96, 96), 96 * 96 / 3);
    EXPECT_GT(CountNot(png, blue, 0, 960 - 100, 540, 100), 500);
    EXPECT_EQ(backend->graphics().Stats().textRasterizations, 1u);
    // The three pictures share one atlas page: one texture for the sprites, one for the text.
    EXPECT_EQ(backend->graphics().Stats().textureChangesLastFrame, 2u);
}

TEST_F(SdlOffscreenTest, UnreadablePictureAndFontLogOnceAndDrawNothing) {
    const Color blue{0.0f, 0.0f, 1.0f};
    MakeCamera({0, 0, -10}, 5.0f, blue);
    LogCapture log;
    MakeSprite(dir.Write("broken.svg", "<svg this is cut off"));
    MakeSprite(dir.Write("fake.png", std::string("\x89PNG\r\n\x1a\n", 8) + "rest is not a png at all, no header"));
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    auto* text = GameObject::Create("Label", canvas->transform())->AddComponent<Text>();
    text->SetText("Hello");
    text->SetFontFile(dir.Write("bad.ttf", "not a font"));

    for (int i = 0; i < 3; ++i) world->Step();
    EXPECT_EQ(log.Count("Graphics: cannot read picture"), 2u);
    EXPECT_EQ(log.Count("Graphics: cannot read font"), 1u);
    EXPECT_EQ(backend->graphics().Stats().quadsLastFrame, 0u);
    const std::string path = dir.str() + "/shot.png";
    ASSERT_TRUE(backend->graphics().SaveScreenshot(path));
    SdlPngReader png;
    ASSERT_TRUE(png.Read(path));
    EXPECT_EQ(CountNot(png, blue, 0, 0, 540, 960), 0);
}

}  // namespace
}  // namespace engine::testing

namespace engine::testing {
namespace {

// Every pixel of the kept frame.
std::vector<Color> Pixels(const SdlGraphics& g) {
    std::vector<Color> out;
    for (int y = 0; y < g.OutputHeight(); ++y)
        for (int x = 0; x < g.OutputWidth(); ++x) out.push_back(g.FramePixel(x, y));
    return out;
}

// The drawn share of the last frame's areas.
float DrawnArea(const RenderSystem& render) {
    float area = 0.0f;
    for (const Rect& r : render.lastDrawnAreas()) area += r.w * r.h;
    return area;
}

// Draws the same picture whole (as after an expose) and counts the pixels that differ from
// `partial`, the screen a partial frame left.
std::size_t PixelsUnlikeTheWholeFrame(World& world, SdlGraphics& graphics, const std::vector<Color>& partial) {
    const std::uint64_t partials = world.render().partialFramesDrawn();
    graphics.MarkContentLost();
    world.Step();
    EXPECT_EQ(world.render().partialFramesDrawn(), partials) << "the frame after an expose is drawn whole";
    const std::vector<Color> whole = Pixels(graphics);
    EXPECT_EQ(partial.size(), whole.size());
    std::size_t differ = 0;
    for (std::size_t i = 0; i < whole.size() && i < partial.size(); ++i) differ += Near(partial[i], whole[i]) ? 0 : 1;
    return differ;
}

TEST_F(SdlOffscreenTest, OnlyThePartThatChangedIsDrawnAgainAndTheScreenIsTheWholePicture) {
    const Color blue{0.0f, 0.0f, 1.0f};
    MakeCamera({0, 0, -10}, 5.0f, blue);
    MakeSprite(WriteSvg(dir, "red", "#ff0000"));
    SpriteRenderer* green = MakeSprite(WriteSvg(dir, "green", "#00ff00"), 1, {0.5f, 0.0f, 0.0f});
    SpriteRenderer* far = MakeSprite(WriteSvg(dir, "white", "#ffffff"), 0, {-2.0f, -3.5f, 0.0f});
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>();
    auto* text = GameObject::Create("Label", canvas->transform())->AddComponent<Text>();
    text->SetText("Lumiq");
    text->SetFontSize(120.0f);
    world->Step();
    RenderSystem& render = world->render();
    ASSERT_EQ(render.framesDrawn(), 1u);

    // The green tile turns and moves over the red one and off it; far below, a tile dims.
    green->transform()->SetRotation(30.0f);
    green->transform()->SetPosition({1.5f, 1.0f, 0.0f});
    far->SetColor({0.5f, 0.5f, 0.5f, 0.5f});
    world->Step();
    EXPECT_EQ(render.partialFramesDrawn(), 1u);
    EXPECT_GE(render.lastDrawnAreas().size(), 2u) << "places apart are drawn apart";
    EXPECT_LT(DrawnArea(render), 540.0f * 960.0f * 0.2f) << "the two places of the tile, not the window";
    const std::vector<Color> partial = Pixels(backend->sdlGraphics());
    EXPECT_EQ(PixelsUnlikeTheWholeFrame(*world, backend->sdlGraphics(), partial), 0u);
    EXPECT_EQ(render.framesDrawn(), 3u);
    EXPECT_TRUE(Near(partial[480 * 540 + 270], {1, 0, 0})) << "the red tile shows again where the green one was";
}

TEST_F(SdlOffscreenTest, QuadsThatComeGoOrChangePlaceInTheOrderRedrawOnlyTheirOwnPlaces) {
    const Color blue{0.0f, 0.0f, 1.0f};
    MakeCamera({0, 0, -10}, 5.0f, blue);
    // A column of tiles down the whole window, one above the other in the drawing order.
    std::vector<SpriteRenderer*> column;
    for (int i = 0; i < 9; ++i)
        column.push_back(MakeSprite(WriteSvg(dir, "tile" + std::to_string(i), i % 2 ? "#ff0000" : "#ffffff"), i,
                                    {-1.5f, -4.0f + static_cast<float>(i), 0.0f}));
    world->Step();
    RenderSystem& render = world->render();
    ASSERT_EQ(render.framesDrawn(), 1u);

    // The lowest tile moves to the top of the order where it is, one in the middle goes, and a
    // new one comes beside the column with an order in the middle.
    column[0]->SetSortingOrder(20);
    column[4]->SetEnabled(false);
    MakeSprite(WriteSvg(dir, "green", "#00ff00"), 4, {1.5f, 0.0f, 0.0f});
    world->Step();
    ASSERT_EQ(render.partialFramesDrawn(), 1u);
    EXPECT_LT(DrawnArea(render), 3.0f * 100.0f * 100.0f) << "three tiles' places, not the column between them";
    const std::vector<Color> partial = Pixels(backend->sdlGraphics());
    EXPECT_EQ(PixelsUnlikeTheWholeFrame(*world, backend->sdlGraphics(), partial), 0u);
    EXPECT_TRUE(Near(partial[480 * 540 + 126], blue)) << "the tile that went is gone";
    EXPECT_TRUE(Near(partial[480 * 540 + 414], {0, 1, 0})) << "the tile that came is there";
}

TEST_F(SdlOffscreenTest, SolidQuadsBlendOverWhatIsBelowByTheirTint) {
    SdlGraphics& g = backend->sdlGraphics();
    g.BeginFrame({0.0f, 0.0f, 1.0f});
    g.FillRect({0.0f, 0.0f, 540.0f, 960.0f}, {1.0f, 0.5f, 0.0f, 0.5f});  // a dimmer over everything
    g.FillRect({10.5f, 20.5f, 30.0f, 40.0f}, {0.0f, 1.0f, 0.0f, 1.0f});   // an opaque panel
    g.EndFrame();
    const auto byte = [](float v) { return static_cast<int>(std::lround(v * 255.0f)); };
    // Tint bytes (255, 128, 0) at alpha 128 over (0, 0, 255).
    const Color dimmed = g.FramePixel(300, 500);
    EXPECT_EQ(byte(dimmed.r), 128);
    EXPECT_EQ(byte(dimmed.g), 64);
    EXPECT_EQ(byte(dimmed.b), 127);
    // A rectangle covers the pixels its whole-pixel corner and size (rounded down) name.
    EXPECT_TRUE(Near(g.FramePixel(10, 20), {0, 1, 0}));
    EXPECT_TRUE(Near(g.FramePixel(39, 59), {0, 1, 0}));
    EXPECT_TRUE(Near(g.FramePixel(40, 30), dimmed));
    EXPECT_TRUE(Near(g.FramePixel(20, 60), dimmed));
}

}  // namespace
}  // namespace engine::testing
