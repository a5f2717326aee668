// SPDX-License-Identifier: MIT
#include "platform/OverlayLayout.h"

namespace platform {

engine::RectTransform* MakeRect(engine::GameObject* parent, const std::string& name, engine::Vector2 anchor,
                                engine::Vector2 position, engine::Vector2 size) {
    engine::GameObject* g = engine::GameObject::Create(name, parent->transform());
    auto* rect = g->AddComponent<engine::RectTransform>();
    // Both anchors are one point, so the rectangle does not stretch with its parent and the size
    // delta is its size.
    rect->SetAnchors(anchor, anchor);
    rect->SetAnchoredPosition(position);
    rect->SetSizeDelta(size);
    return rect;
}

engine::Text* MakeText(engine::GameObject* parent, const std::string& name, const std::string& text, float fontSize,
                       engine::Vector2 anchor, engine::Vector2 position, engine::Vector2 size, engine::Color color,
                       engine::FontStyle style, engine::TextAlign align) {
    // The label shares the rectangle's object, so a caller can move it later through the returned
    // Text's gameObject().
    engine::RectTransform* rect = MakeRect(parent, name, anchor, position, size);
    auto* label = rect->gameObject()->AddComponent<engine::Text>();
    label->SetText(text);
    label->SetFontSize(fontSize);
    label->SetFont(style);
    label->SetColor(color);
    label->SetAlignment(align);
    label->SetRaycastTarget(false);
    return label;
}

}  // namespace platform
