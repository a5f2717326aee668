// SPDX-License-Identifier: MIT
// Screen <-> world through the camera, and the pillar-boxed game area of a wide window.

#include <gtest/gtest.h>

#include "RenderScene.h"
#include "engine/render/RenderSystem.h"

namespace engine::testing {
namespace {

struct WindowCase {
    const char* name;
    int width;
    int height;
    Rect viewport;  // window pixels, bottom-left origin
};

class CameraTest : public ::testing::TestWithParam<WindowCase> {};

TEST_P(CameraTest, ScreenAndWorldMapThroughTheGameArea) {
    const WindowCase& c = GetParam();
    TestWorldOptions options;
    options.headless.width = c.width;
    options.headless.height = c.height;
    TestWorld tw(options);
    Camera* camera = MakeCamera({1.0f, 2.0f, -10.0f}, 5.0f);

    const Rect vp = tw.world().render().Viewport();
    EXPECT_EQ(vp, c.viewport);

    // The centre of the game area is the camera's position; its top and bottom edges are
    // orthographicSize above and below; its sides follow the game area's aspect.
    const float halfWidth = 5.0f * vp.w / vp.h;
    struct Point { Vector2 screen; Vector2 world; };
    const Point points[] = {
        {vp.Center(), {1.0f, 2.0f}},
        {{vp.x, vp.y}, {1.0f - halfWidth, -3.0f}},
        {{vp.x + vp.w, vp.y + vp.h}, {1.0f + halfWidth, 7.0f}},
    };
    for (const Point& p : points) {
        const Vector3 w = camera->ScreenToWorldPoint({p.screen.x, p.screen.y, 10.0f});
        EXPECT_NEAR(w.x, p.world.x, 1e-4f) << c.name;
        EXPECT_NEAR(w.y, p.world.y, 1e-4f) << c.name;
        EXPECT_NEAR(w.z, 0.0f, 1e-5f);  // camera z + screen z
        const Vector3 back = camera->WorldToScreenPoint(w);
        EXPECT_NEAR(back.x, p.screen.x, 1e-2f);
        EXPECT_NEAR(back.y, p.screen.y, 1e-2f);
        EXPECT_NEAR(back.z, 10.0f, 1e-5f);
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, CameraTest,
                         ::testing::Values(WindowCase{"portrait 9:16", 540, 960, {0, 0, 540, 960}},
                                           WindowCase{"wide, pillar-boxed", 1280, 720, {437, 0, 405, 720}},
                                           WindowCase{"square, pillar-boxed", 960, 960, {210, 0, 540, 960}},
                                           WindowCase{"tall phone", 540, 1170, {0, 0, 540, 1170}}),
                         [](const ::testing::TestParamInfo<WindowCase>& param) {
                             std::string n = param.param.name;
                             for (char& ch : n)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return n;
                         });

// What a player sees on a wide monitor: the bars are the background colour, and a sprite that
// reaches past the game area does not show in them.
TEST(PillarBox, BarsCoverEverythingBesideTheGameArea) {
    TempDir dir;
    TestWorldOptions options;
    options.headless.width = 1280;
    options.headless.height = 720;
    TestWorld tw(options);
    const Color background = Color::Hex(0x223344);
    MakeCamera({0, 0, -10}, 5.0f, background);
    MakeSprite(WriteSvg(dir, "wide"))->SetSize({20.0f, 1.0f});  // wider than the game area
    tw.Step();

    const auto& g = tw.backend().headlessGraphics();
    EXPECT_EQ(g.LastClearColor(), background);
    ASSERT_EQ(DrawnNames(g), (std::vector<std::string>{"wide", "fill", "fill"}));
    const auto& quads = g.LastFrame();
    EXPECT_EQ(quads[1].dst, (Rect{0, 0, 437, 720}));
    EXPECT_EQ(quads[2].dst, (Rect{842, 0, 438, 720}));
    EXPECT_EQ(quads[1].tint, background);
    EXPECT_EQ(quads[2].tint, background);
    // The sprite is 20 units of 72 px each, centred on the game area's centre.
    EXPECT_NEAR(quads[0].dst.w, 20.0f * 72.0f, 1e-3f);
    EXPECT_NEAR(quads[0].dst.x + quads[0].dst.w * 0.5f, 437.0f + 405.0f * 0.5f, 1e-3f);
}

TEST(PillarBox, MainCameraIsTheFirstEnabledOne) {
    TestWorld tw;
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* first = MakeCamera();
    Camera* second = MakeCamera();
    EXPECT_EQ(Camera::main(), first);
    first->SetEnabled(false);
    EXPECT_EQ(Camera::main(), second);
    first->SetEnabled(true);
    EXPECT_EQ(Camera::main(), first);
}

}  // namespace
}  // namespace engine::testing
