// SPDX-License-Identifier: MIT
// Text is made once per distinct look, follows the canvas scale, and sits in its rect by its
// alignment; UI colours multiply by CanvasGroup alpha only.

#include <gtest/gtest.h>

#include "UiScene.h"
#include "engine/log/Log.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

namespace engine::testing {
namespace {

class TextTest : public ::testing::Test {
protected:
    void SetUp() override {
        canvas = MakeCanvas();
        label = MakeElement("Label", canvas, {540, 960}, {800, 200})->AddComponent<Text>();
        label->SetText("Level 12");
        label->SetFontSize(60);
    }
    HeadlessGraphics& graphics() { return tw.backend().headlessGraphics(); }
    std::uint64_t made() { return graphics().Stats().textRasterizations; }
    const TextRequest& shown() { return graphics().Texture(label->texture())->text; }

    TestWorld tw;  // 540 x 960: half a pixel per canvas unit
    GameObject* canvas = nullptr;
    Text* label = nullptr;
};

TEST_F(TextTest, MadeAgainOnlyWhenTextFontOrSizeChanges) {
    tw.Step(3);
    ASSERT_EQ(made(), 1u);
    EXPECT_EQ(shown().pixelSize, 30);
    EXPECT_EQ(shown().wrapWidth, 400);

    // Moving, recolouring, fading and scaling only change how the texture is drawn.
    auto* group = canvas->AddComponent<CanvasGroup>();
    for (int i = 0; i < 10; ++i) {
        const float t = static_cast<float>(i) / 10.0f;
        Require<RectTransform>(label->gameObject()).SetAnchoredPosition({540, 960 + 10 * t});
        label->SetColor(Color::Lerp(Color::White(), Color::Hex(0x336699), t));
        group->SetAlpha(1.0f - t);
        label->transform()->SetLocalScale({1 + t, 1 + t, 1});
        tw.Step();
    }
    label->SetText("Level 12");
    tw.Step();
    EXPECT_EQ(made(), 1u);

    label->SetText("Level 13");
    tw.Step();
    EXPECT_EQ(made(), 2u);
    label->SetFontSize(80);
    tw.Step();
    EXPECT_EQ(made(), 3u);
    label->SetFont(FontStyle::Bold);
    tw.Step();
    EXPECT_EQ(made(), 4u);
    EXPECT_EQ(shown().fontPath, Text::FontPath(FontStyle::Bold));

    // A bigger window: the glyphs follow the canvas scale.
    graphics().SetOutputSize(1080, 1920);
    tw.Step(2);
    EXPECT_EQ(made(), 5u);
    EXPECT_EQ(shown().pixelSize, 80);
    EXPECT_EQ(shown().wrapWidth, 800);
    EXPECT_EQ(graphics().TextureCount(), 1u) << "replaced text textures are freed";
}

TEST_F(TextTest, AlignmentPlacesTheBlockInItsRect) {
    struct Case { TextAlign align; float left; float top; };  // expected, as fractions of the free space
    const Case cases[] = {
        {TextAlign::UpperLeft, 0.0f, 0.0f},    {TextAlign::UpperCenter, 0.5f, 0.0f},
        {TextAlign::MiddleCenter, 0.5f, 0.5f}, {TextAlign::MiddleRight, 1.0f, 0.5f},
        {TextAlign::LowerLeft, 0.0f, 1.0f},    {TextAlign::LowerRight, 1.0f, 1.0f},
    };
    // The rect in output pixels: 400 x 100 centred in 540 x 960.
    const Rect rect{70, 430, 400, 100};
    for (const Case& c : cases) {
        label->SetAlignment(c.align);
        tw.Step();
        const auto& quads = graphics().LastFrame();
        ASSERT_EQ(quads.size(), 1u);
        const TextureInfo info = graphics().Info(label->texture());
        const Rect& dst = quads[0].dst;
        EXPECT_EQ(dst.w, static_cast<float>(info.width));
        EXPECT_NEAR(dst.x, rect.x + (rect.w - dst.w) * c.left, 1e-3f) << static_cast<int>(c.align);
        EXPECT_NEAR(dst.y, rect.y + (rect.h - dst.h) * c.top, 1e-3f) << static_cast<int>(c.align);
        EXPECT_EQ(shown().align, c.align);
    }
}

TEST_F(TextTest, UnreadableFontLogsOnceAndDrawsNothing) {
    TempDir dir;
    LogCapture log;
    label->SetFontFile(dir.Write("broken.ttf", "no font here"));
    MakeImage("Backdrop", canvas, {540, 960}, {100, 100});
    tw.Step(5);
    EXPECT_EQ(log.Count("Graphics: cannot read font"), 1u);
    EXPECT_EQ(graphics().LastFrame().size(), 1u);  // just the backdrop
    EXPECT_EQ(made(), 0u);
}

TEST_F(TextTest, ColoursMultiplyByCanvasGroupAlphaOnly) {
    label->SetColor({1.0f, 0.5f, 0.0f, 0.8f});
    Image* parentImage = canvas->AddComponent<Image>();
    parentImage->SetColor({0.0f, 0.0f, 0.0f, 0.5f});  // not inherited by the children
    canvas->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    auto* labelGroup = label->gameObject()->AddComponent<CanvasGroup>();
    labelGroup->SetAlpha(0.5f);
    tw.Step();
    const auto& quads = graphics().LastFrame();
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_EQ(quads[0].tint, (Color{0.0f, 0.0f, 0.0f, 0.25f}));  // the canvas image
    EXPECT_EQ(quads[1].tint, (Color{1.0f, 0.5f, 0.0f, 0.2f}));   // 0.8 x 0.5 x 0.5

    labelGroup->SetAlpha(0.0f);
    tw.Step();
    EXPECT_EQ(graphics().LastFrame().size(), 1u) << "a fully faded element is not drawn";
}

// A text longer than its box could ever show (a 4 MB phrase, a player's name of 200 KB) is laid
// out only as far as the box goes; text that fits is never touched.
TEST_F(TextTest, WhatIsLaidOutIsBoundedByTheBox) {
    const std::size_t fit = Text::CharactersThatFit(800, 200, 60);
    EXPECT_GE(fit, 3u * 800 / 30) << "three lines of 'i's at least";
    EXPECT_EQ(Text::CharactersThatFit(800, 200, 0), 0u);

    label->SetText(std::string(4u << 20, 'w'));
    tw.Step();
    ASSERT_FALSE(label->texture().IsNull());
    EXPECT_TRUE(label->cut());
    EXPECT_EQ(shown().text, std::string(fit - 1, 'w') + "\xE2\x80\xA6");

    // The longest line that fits in the narrowest glyphs stands whole.
    const std::string fits(fit, 'i');
    label->SetText(fits);
    tw.Step();
    EXPECT_FALSE(label->cut());
    EXPECT_EQ(shown().text, fits);
}

}  // namespace
}  // namespace engine::testing
