// SPDX-License-Identifier: MIT
// Layout with anchors, pivots and sizes, and where that puts things on the screen.

#include <gtest/gtest.h>

#include "UiScene.h"

namespace engine::testing {
namespace {

struct LayoutCase {
    const char* what;
    Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Rect expected;
};

TEST(RectTransformLayout, AnchorsPivotAndSizeInTheParentRect) {
    const Rect parent{0, 0, 1080, 1920};
    const LayoutCase cases[] = {
        {"centred, fixed size", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {440, 910, 200, 100}},
        {"offset from the centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, -50}, {200, 100}, {540, 860, 200, 100}},
        {"stretched with a margin", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40}, {20, 20, 1040, 1880}},
        {"top left corner", {0, 1}, {0, 1}, {0, 1}, {10, -10}, {100, 50}, {10, 1860, 100, 50}},
        {"bottom right corner", {1, 0}, {1, 0}, {1, 0}, {-10, 10}, {100, 100}, {970, 10, 100, 100}},
        {"bottom strip", {0, 0}, {1, 0}, {0.5f, 0}, {0, 100}, {0, 200}, {0, 100, 1080, 200}},
        {"right half", {0.5f, 0}, {1, 1}, {0, 0.5f}, {0, 0}, {0, 0}, {540, 0, 540, 1920}},
    };
    TestWorld tw;
    auto* rt = GameObject::Create("e")->AddComponent<RectTransform>();
    for (const LayoutCase& c : cases) {
        rt->SetAnchors(c.anchorMin, c.anchorMax);
        rt->SetPivot(c.pivot);
        rt->SetAnchoredPosition(c.anchoredPosition);
        rt->SetSizeDelta(c.sizeDelta);
        EXPECT_EQ(rt->Layout(parent), c.expected) << c.what;
    }
}

// On a tall phone the canvas is taller than 1920; a bar anchored at the top stays at the top
// and a nested element lays out inside its parent. The drawn quad is where the layout says.
TEST(RectTransformLayout, TallWindowCanvasAndNestedElementsOnScreen) {
    TestWorldOptions options;
    options.headless.width = 540;
    options.headless.height = 1200;  // 9:20
    TestWorld tw(options);
    GameObject* canvas = MakeCanvas();
    EXPECT_EQ(Require<Canvas>(canvas).size(), (Vector2{1080, 2400}));
    EXPECT_FLOAT_EQ(Require<Canvas>(canvas).scaleFactor(), 0.5f);

    GameObject* bar = GameObject::Create("TopBar", canvas->transform());
    auto* barRect = bar->AddComponent<RectTransform>();
    barRect->SetAnchors({0, 1}, {1, 1});
    barRect->SetPivot({0.5f, 1});
    barRect->SetSizeDelta({0, 200});
    GameObject* icon = GameObject::Create("Icon", bar->transform());
    auto* iconRect = icon->AddComponent<RectTransform>();
    iconRect->SetAnchors({1, 0.5f}, {1, 0.5f});
    iconRect->SetPivot({1, 0.5f});
    iconRect->SetAnchoredPosition({-20, 0});
    iconRect->SetSizeDelta({100, 100});
    icon->AddComponent<Image>();

    EXPECT_EQ(barRect->CanvasRect(), (Rect{0, 2200, 1080, 200}));
    EXPECT_EQ(iconRect->CanvasRect(), (Rect{960, 2250, 100, 100}));
    EXPECT_EQ(iconRect->CanvasPosition(), (Vector2{1060, 2300}));

    tw.Step();
    const auto& quads = tw.backend().headlessGraphics().LastFrame();
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].dst, (Rect{480, 25, 50, 50}));  // output pixels, top-left origin

    // Moving the pivot to a canvas point changes anchoredPosition accordingly.
    iconRect->SetCanvasPosition({540, 2300});
    EXPECT_EQ(iconRect->anchoredPosition(), (Vector2{-540, 0}));
}

// A scale on the Transform grows the element about its pivot, for drawing and for touches.
TEST(RectTransformLayout, TransformScaleAppliesAboutThePivot) {
    TestWorld tw;  // 540 x 960: half a pixel per canvas unit
    GameObject* canvas = MakeCanvas();
    Image* panel = MakeImage("Panel", canvas, {540, 960}, {400, 200});
    panel->transform()->SetLocalScale({2.0f, 2.0f, 1.0f});
    RectTransform* rt = &Require<RectTransform>(panel->gameObject());

    EXPECT_EQ(rt->CanvasRect(), (Rect{340, 860, 400, 200}));  // layout only
    EXPECT_TRUE(rt->ContainsScreenPoint(Screen({150, 960})));   // inside only when scaled
    EXPECT_FALSE(rt->ContainsScreenPoint(Screen({130, 960})));
    tw.Step();
    const auto& quads = tw.backend().headlessGraphics().LastFrame();
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].dst, (Rect{70, 380, 400, 200}));

    panel->transform()->SetLocalRotation(90.0f);
    tw.Step();
    EXPECT_NEAR(tw.backend().headlessGraphics().LastFrame()[0].rotation, -90.0f, 1e-3f);
    EXPECT_TRUE(rt->ContainsScreenPoint(Screen({540, 1300})));  // now tall: 400 x 800
    EXPECT_FALSE(rt->ContainsScreenPoint(Screen({150, 960})));
}

}  // namespace
}  // namespace engine::testing
