/*
 * Builds a small demo scene in code: a camera, a board of thirteen tiles in two layers, and a
 * canvas with two texts. The board object carries the touch handler, and its child tiles carry the
 * collider and the SelectObject that the handler picks. A press grows the tile under it and
 * remembers it; the release compares the tile under the finger with the remembered one and either
 * plays the hop or shrinks it back.
 */
#include "app/SampleScene.h"

#include <array>
#include <string>

#include "Nobrin/Touchable/SelectObject.h"
#include "Nobrin/Touchable/TouchableObject.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace app {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

// Hops the tile that a tap began and ended on.
class SampleBoard : public Nobrin::Touchable::TouchableObject {
public:
    // The pick may be null when the press hits no tile; it is stored all the same, so the release
    // can tell that there is nothing to animate.
    void OnTouchBegan(Vector2 pos) override {
        TouchableObject::OnTouchBegan(pos);
        picked_ = SelectObject(pos);
        if (auto* tile = picked_.Get()) engine::tween::Scale(tile->transform(), 1.15f, 0.08f);
    }
    void OnTouchEnded(Vector2 pos) override {
        auto* tile = picked_.Get();
        if (tile) {
            engine::Transform* t = tile->transform();
            // Ends the press animation first, as it may still be running after a quick tap and
            // would compete with the new one for the scale.
            engine::tween::Kill(t);
            if (SelectObject(pos) == tile) {
                ++taps_;
                engine::Log("Sample: tapped " + tile->name());
                engine::tween::Scale(t, 1.0f, 0.35f).SetEase(engine::Ease::OutBack, 3.0f);
                // The target is relative to the current angle: a tile at 0 turns to 360 and so
                // ends up looking as it began.
                engine::tween::Rotate(t, t->rotation() + 360.0f, 0.45f).SetEase(engine::Ease::OutQuad);
            } else {
                engine::tween::Scale(t, 1.0f, 0.15f);
            }
        }
        // Cleared after a miss as well as a hit, so a tile picked by one touch is not carried into
        // the next.
        picked_.Reset();
        TouchableObject::OnTouchEnded(pos);
    }

private:
    engine::Ref<Nobrin::Touchable::SelectObject> picked_;
    int taps_ = 0;
};

// Sorting orders step by ten per layer, with the face one above its body: layer 0 uses 0 and 1,
// layer 1 uses 10 and 11, so an upper tile's body also hides the faces below it.
GameObject* MakeTile(const std::string& art, const std::string& emoji, Vector3 at, int layer,
                     engine::Transform* parent) {
    auto* tile = GameObject::Create("Tile " + emoji, parent);
    tile->transform()->SetPosition(at);
    auto* body = tile->AddComponent<engine::SpriteRenderer>();
    body->SetSprite(engine::Sprite::FromFile(art));
    body->SetSize({1.0f, 1.0f});
    body->SetSortingOrder(layer * 10);
    auto* face = GameObject::Create("Face", tile->transform())->AddComponent<engine::SpriteRenderer>();
    face->SetSprite(engine::Sprite::FromEmoji(emoji));
    face->SetSize({0.62f, 0.62f});
    face->SetSortingOrder(layer * 10 + 1);
    face->transform()->SetLocalPosition({0.0f, 0.04f, 0.0f});
    tile->AddComponent<engine::BoxCollider2D>()->SetSize({1.0f, 1.0f});
    tile->AddComponent<Nobrin::Touchable::SelectObject>();
    return tile;
}

// Both anchors are the same point, so position is an offset from it. The box height follows the
// font: size 150 gives 240.
engine::Text* MakeText(engine::Transform* canvas, const std::string& text, float size, Vector2 anchor,
                       Vector2 position, Color color, engine::FontStyle style) {
    auto* go = GameObject::Create("Text", canvas);
    auto* rect = go->AddComponent<engine::RectTransform>();
    rect->SetAnchors(anchor, anchor);
    rect->SetAnchoredPosition(position);
    rect->SetSizeDelta({1000.0f, size * 1.6f});
    auto* label = go->AddComponent<engine::Text>();
    label->SetText(text);
    label->SetFontSize(size);
    label->SetFont(style);
    label->SetColor(color);
    label->SetAlignment(engine::TextAlign::MiddleCenter);
    label->SetRaycastTarget(false);
    return label;
}

void BuildSampleScene() {
    const std::string art = engine::World::Current().config().assetRoot + "/Art/tile.svg";

    auto* camera = GameObject::Create("Main Camera")->AddComponent<engine::Camera>();
    camera->SetOrthographicSize(5.0f);
    camera->SetBackgroundColor(Color::Hex(0xf6ead2));

    auto* board = GameObject::Create("Board");
    board->AddComponent<SampleBoard>();
    const std::array<const char*, 9> pictures = {"🍎", "🐼", "🌻", "🎈", "🍋", "🐙", "🔔", "🍇", "🦊"};
    for (int i = 0; i < 9; ++i) {
        // Column and row are centred on the middle tile: i = 5 gives x = 1.05 and y = 0.3, the
        // right end of the middle row.
        const float x = static_cast<float>(i % 3 - 1) * 1.05f;
        const float y = static_cast<float>(1 - i / 3) * 1.05f + 0.3f;
        MakeTile(art, pictures[static_cast<std::size_t>(i)], {x, y, 0}, 0, board->transform());
    }
    const std::array<const char*, 4> upper = {"⭐", "🍓", "🐸", "🎁"};
    for (int i = 0; i < 4; ++i) {
        // Half-step offsets put each upper tile over the point where four lower ones meet: i = 0
        // lands at x = -0.525, y = 0.825.
        const float x = (static_cast<float>(i % 2) - 0.5f) * 1.05f;
        const float y = (0.5f - static_cast<float>(i / 2)) * 1.05f + 0.3f;
        MakeTile(art, upper[static_cast<std::size_t>(i)], {x, y, 0}, 1, board->transform());
    }

    auto* canvasObject = GameObject::Create("Canvas");
    canvasObject->AddComponent<engine::Canvas>();
    canvasObject->AddComponent<engine::RectTransform>()->Stretch();
    auto* title = MakeText(canvasObject->transform(), "Lumiq", 150.0f, {0.5f, 1.0f}, {0.0f, -260.0f},
                           Color::Hex(0x5b4636), engine::FontStyle::Bold);
    engine::tween::Scale(title->transform(), 1.08f, 0.9f).SetEase(engine::Ease::InOutSine)
        .SetLoops(-1, engine::LoopType::Yoyo);
    MakeText(canvasObject->transform(), "Engine sample: tap a tile", 54.0f, {0.5f, 0.0f}, {0.0f, 300.0f},
             Color::Hex(0x7a6450), engine::FontStyle::Regular);
}

}  // namespace

// Hands over the builder without running it; the builder reads the asset root from the current
// world, so one must exist by the time it is called.
void RegisterSampleScene(engine::World& world) { world.RegisterScene(kSampleSceneName, BuildSampleScene); }

}  // namespace app
