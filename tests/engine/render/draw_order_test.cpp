// SPDX-License-Identifier: MIT
// What lands on top: world sprites by sorting order, then the canvases, each in tree order.

#include <gtest/gtest.h>

#include "RenderScene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine::testing {
namespace {

using Names = std::vector<std::string>;

class DrawOrderTest : public ::testing::Test {
protected:
    std::string Svg(const std::string& name) { return WriteSvg(dir, name); }
    HeadlessGraphics& graphics() { return tw.backend().headlessGraphics(); }

    TempDir dir;
    TestWorld tw;
};

TEST_F(DrawOrderTest, SpritesBySortingOrderThenCreationOrder) {
    MakeCamera();
    MakeSprite(Svg("high"), 2);
    MakeSprite(Svg("first"), 0);
    SpriteRenderer* second = MakeSprite(Svg("second"), 0);
    MakeSprite(Svg("low"), -1);
    tw.Step();
    EXPECT_EQ(DrawnNames(graphics()), (Names{"low", "first", "second", "high"}));

    // A changed order shows from the next frame on; equal orders keep creation order.
    second->SetSortingOrder(5);
    tw.Step();
    EXPECT_EQ(DrawnNames(graphics()), (Names{"low", "first", "high", "second"}));
    second->SetSortingOrder(0);
    tw.Step();
    EXPECT_EQ(DrawnNames(graphics()), (Names{"low", "first", "second", "high"}));
}

TEST_F(DrawOrderTest, DisabledOrInactiveSpritesAreNotDrawn) {
    MakeCamera();
    SpriteRenderer* a = MakeSprite(Svg("a"));
    SpriteRenderer* b = MakeSprite(Svg("b"));
    MakeSprite(Svg("c"));
    a->SetEnabled(false);
    b->gameObject()->SetActive(false);
    tw.Step();
    EXPECT_EQ(DrawnNames(graphics()), (Names{"c"}));
    a->SetEnabled(true);
    b->gameObject()->SetActive(true);
    tw.Step();
    EXPECT_EQ(DrawnNames(graphics()), (Names{"a", "b", "c"}));
    Destroy(a->gameObject());
    tw.Step();
    EXPECT_EQ(DrawnNames(graphics()), (Names{"b", "c"}));
}

// Canvases by sorting order over all sprites; inside a canvas, depth first with later siblings
// above, so a high-order overlay canvas made first still covers a later one.
TEST_F(DrawOrderTest, CanvasesAboveSpritesBySortingOrderAndTreeOrder) {
    MakeCamera();
    MakeSprite(Svg("sprite"), 1000);

    auto canvas = [&](const std::string& name, int order) {
        GameObject* g = GameObject::Create(name);
        g->AddComponent<RectTransform>();
        auto* c = g->AddComponent<Canvas>();
        c->SetSortingOrder(order);
        return c;
    };
    auto image = [&](const std::string& name, GameObject* parent) {
        GameObject* g = GameObject::Create(name, parent->transform());
        g->AddComponent<RectTransform>();
        g->AddComponent<Image>()->SetSprite(Sprite::FromFile(Svg(name)));
        return g;
    };
    Canvas* overlay = canvas("overlay", 10);
    image("ad", overlay->gameObject());
    GameObject* hud = canvas("hud", 0)->gameObject();
    GameObject* panel = image("panel", hud);
    image("panelIcon", panel);
    image("later", hud);
    GameObject* first = image("sibling", panel);  // added after panelIcon: above it
    tw.Step();
    EXPECT_EQ(DrawnNames(graphics()), (Names{"sprite", "panel", "panelIcon", "sibling", "later", "ad"}));

    first->transform()->SetAsFirstSibling();
    overlay->SetSortingOrder(-1);
    tw.Step();
    EXPECT_EQ(DrawnNames(graphics()), (Names{"sprite", "ad", "panel", "sibling", "panelIcon", "later"}));
}

}  // namespace
}  // namespace engine::testing
