// SPDX-License-Identifier: MIT
// Pictures are rasterized at the size they are drawn, in coarse steps, and bad pictures draw
// nothing with one log line.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "RenderScene.h"
#include "engine/log/Log.h"
#include "engine/render/RasterSize.h"

namespace engine::testing {
namespace {

TEST(RasterSize, RoundsUpToCoarseSteps) {
    struct Case { float drawn; int raster; };
    const Case cases[] = {
        {0.0f, 0},     {0.2f, 0},     {1.0f, 8},       {8.0f, 8},       {8.01f, 16},    {96.0f, 96},
        {100.0f, 104}, {128.0f, 128}, {129.0f, 144},   {250.0f, 256},   {257.0f, 288},  {1000.0f, 1024},
        {1025.0f, 1152}, {9000.0f, 4096},
    };
    for (const Case& c : cases) EXPECT_EQ(RasterSize::Quantize(c.drawn), c.raster) << c.drawn;
    // Never more than an eighth larger than asked above 64 px.
    for (int px = 65; px < 4000; ++px)
        EXPECT_LE(RasterSize::Quantize(static_cast<float>(px)), px + px / 8) << px;
}

class SpriteRasterTest : public ::testing::Test {
protected:
    HeadlessGraphics& graphics() { return tw.backend().headlessGraphics(); }
    std::uint64_t rasterizations() { return graphics().Stats().imageRasterizations; }

    TempDir dir;
    TestWorld tw;  // 540 x 960: 96 px per world unit with an orthographic size of 5
};

TEST_F(SpriteRasterTest, ScaleTweenRasterizesOncePerSizeStep) {
    MakeCamera();
    SpriteRenderer* tile = MakeSprite(WriteSvg(dir, "tile"));
    tw.Step();
    ASSERT_EQ(rasterizations(), 1u);
    const auto* first = graphics().Texture(tile->texture());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->requestWidth, 96);

    // A pick-up: 1.0 -> 1.2 over 30 frames (96 -> 115 px) passes the 104, 112 and 120 px steps.
    for (int i = 1; i <= 30; ++i) {
        const float s = 1.0f + 0.2f * static_cast<float>(i) / 30.0f;
        tile->transform()->SetLocalScale({s, s, 1.0f});
        tw.Step();
        const auto* rec = graphics().Texture(tile->texture());
        ASSERT_NE(rec, nullptr);
        EXPECT_GE(static_cast<float>(rec->requestWidth), 96.0f * s - 1e-3f);  // never drawn blown up
    }
    EXPECT_EQ(rasterizations(), 4u);

    // Back down: the earlier steps are still cached.
    const TextureId large = tile->texture();
    tile->transform()->SetLocalScale(Vector3::One());
    tw.Step();
    EXPECT_EQ(rasterizations(), 4u);
    EXPECT_NE(tile->texture(), large);
    EXPECT_EQ(graphics().Texture(tile->texture())->requestWidth, 96);
}

TEST_F(SpriteRasterTest, SharedPictureRasterizedOnceAndOffScreenNotAtAll) {
    MakeCamera();
    const std::string path = WriteSvg(dir, "tile");
    for (int i = 0; i < 10; ++i) MakeSprite(path, 0, {static_cast<float>(i % 3) - 1.0f, 0.0f, 0.0f});
    MakeSprite(WriteSvg(dir, "far"), 0, {100.0f, 0.0f, 0.0f});
    tw.Step(3);
    EXPECT_EQ(rasterizations(), 1u);
    EXPECT_EQ(graphics().LastFrame().size(), 10u);
}

// Bytes of a PNG signature and header chunk claiming the given size (the rest is missing).
std::vector<std::uint8_t> PngHeader(std::uint32_t w, std::uint32_t h) {
    std::vector<std::uint8_t> b{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    for (std::uint32_t v : {w, h})
        for (int shift = 24; shift >= 0; shift -= 8) b.push_back(static_cast<std::uint8_t>(v >> shift));
    for (std::uint8_t v : {8, 6, 0, 0, 0, 0, 0, 0, 0}) b.push_back(v);  // depth, colour type ..., CRC
    return b;
}

TEST_F(SpriteRasterTest, UnreadablePicturesLogOnceAndDrawNothing) {
    MakeCamera();
    struct Case { const char* what; std::shared_ptr<const Sprite> sprite; const char* log; };
    const Case cases[] = {
        {"missing file", Sprite::FromFile(dir.str() + "/missing.svg"), "cannot open the file"},
        {"garbage file", Sprite::FromFile(dir.Write("garbage.png", "this is not a picture")), "neither a PNG nor an SVG"},
        {"oversized download", Sprite::FromPngBytes(PngHeader(100000, 16)), "over the limit"},
        {"truncated download", Sprite::FromPngBytes({0x89, 'P', 'N'}), "not a PNG"},
    };
    MakeSprite(WriteSvg(dir, "good"));
    for (const Case& c : cases) {
        LogCapture log;
        auto* r = GameObject::Create(c.what)->AddComponent<SpriteRenderer>();
        r->SetSprite(c.sprite);
        tw.Step(5);
        EXPECT_EQ(log.Count("Graphics: cannot read"), 1u) << c.what;
        EXPECT_TRUE(log.Contains(c.log)) << c.what;
        EXPECT_EQ(DrawnNames(graphics()), (std::vector<std::string>{"good"})) << c.what;
        Destroy(r->gameObject());
    }
}

}  // namespace
}  // namespace engine::testing
