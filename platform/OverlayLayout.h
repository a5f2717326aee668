// SPDX-License-Identifier: MIT
#pragma once

// Building blocks of the stand-ins' own screens (the video ad, the game services screen): a
// rectangle and a label on a canvas, without anything of the game's look.

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace platform {

// A rectangle under `parent`, anchored at `anchor` (both anchors).
engine::RectTransform* MakeRect(engine::GameObject* parent, const std::string& name, engine::Vector2 anchor,
                                engine::Vector2 position, engine::Vector2 size);

// A text that takes no touches (they go to the button or backdrop below).
engine::Text* MakeText(engine::GameObject* parent, const std::string& name, const std::string& text, float fontSize,
                       engine::Vector2 anchor, engine::Vector2 position, engine::Vector2 size, engine::Color color,
                       engine::FontStyle style, engine::TextAlign align = engine::TextAlign::MiddleCenter);

}  // namespace platform
