// SPDX-License-Identifier: MIT
#pragma once

// How the stand-ins' own screens (the video ad, the game services' screens) look, and the few
// pieces they are built from. A game dresses them in its own kit by giving a provider of its look
// (read each time a screen opens, so a screen opens in the theme of the moment); without one they
// are drawn in plain warm colours. Their texts are phrases of the player's language.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace platform {

struct StandInLook {
    engine::Color backdrop = engine::Color::Hex(0xF6EAD2);  // fills the screen behind the panel
    engine::Color panel = engine::Color::Hex(0xFFF8EC);     // the panel's tint
    engine::Color text = engine::Color::Hex(0x3E4757);      // titles and headings
    engine::Color muted = engine::Color::Hex(0x3E4757, 0.7f);  // the other lines
    engine::Color accent = engine::Color::Hex(0xE8684A);    // the main button, the player's own line
    engine::Color onAccent = engine::Color::White();        // a label on the main button
    // The pictures of a tall panel (a list) and of a 16 : 9 one (where a video plays), tinted
    // with `panel` (none: plain rectangles); the main button's (none: a plain rectangle in
    // `accent`; a pressed button darkens a little); and the glyph of a video, in `text`'s colour.
    std::shared_ptr<const engine::Sprite> panelSprite;
    std::shared_ptr<const engine::Sprite> widePanelSprite;
    std::shared_ptr<const engine::Sprite> buttonSprite;
    std::shared_ptr<const engine::Sprite> videoGlyph;
};

// The look a screen opening now takes.
StandInLook CurrentStandInLook();
// Gives the look through `provider` from now on (empty: the plain look).
void SetStandInLookProvider(std::function<StandInLook()> provider);

// `key` in the player's language; `english` while the phrase tables do not have it yet.
std::string StandInText(std::string_view key, std::string_view english);
// `text` with its first "[0]" replaced by `value`.
std::string WithValue(std::string text, std::string_view value);

// A full-screen backdrop that takes every touch (a press on it is a press on the screen).
engine::Button* MakeStandInBackdrop(engine::GameObject* parent, const StandInLook& look);
// A panel of `picture` (one of the look's panels) in the look's panel colour.
engine::Image* MakeStandInPanel(engine::GameObject* parent, const StandInLook& look,
                                std::shared_ptr<const engine::Sprite> picture, const std::string& name,
                                engine::Vector2 anchor, engine::Vector2 position, engine::Vector2 size);
// The main button: the accent pill with its label; give it a 3 : 1 rectangle.
engine::Button* MakeStandInButton(engine::GameObject* parent, const StandInLook& look, const std::string& name,
                                  const std::string& label, engine::Vector2 anchor, engine::Vector2 position,
                                  engine::Vector2 size);

}  // namespace platform
