// SPDX-License-Identifier: MIT
#pragma once

// Small building blocks for the scene builders: what an editor would give a level designer
// (a canvas, a panel, a label, an icon button), so the scenes read as a list of their parts.
//
// Layout is authored on the 1080 x 1920 portrait reference canvas; positions are anchored
// positions in canvas units.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Lumiq {
class ImageButton;
class Overlay;
class TitleBase;
}  // namespace Lumiq

namespace Lumiq::Scenes {

// A button handler bound to a component of the scene: does nothing once the component is gone.
template <class T>
std::function<void()> Bind(T* target, void (T::*method)()) {
    return [ref = engine::Ref<T>(target), method] {
        if (T* t = ref.Get()) (t->*method)();
    };
}

// Pictures of Assets/GameData/Art by file stem ("tile" -> Art/tile.svg); sounds of the
// generated sound folder by stem ("pickup" -> pickup.wav).
std::shared_ptr<const engine::Sprite> Art(const std::string& stem);
std::shared_ptr<engine::AudioClip> Sound(const std::string& stem);

// The pattern pictures: the colour-emoji code points listed in the resource "Patterns".
// A missing or broken list logs a line and gives none.
std::vector<std::shared_ptr<const engine::Sprite>> PatternPictures();
// The colours each of those pictures is made of (resource "PatternColors", by the picture's
// name), main colour first, in the same order; a picture without an entry gets none.
std::vector<std::vector<engine::Color>> PatternPalettes();

// A root object built inactive: wire its components, then Activate so that every Awake sees
// its fields already set.
engine::GameObject* InactiveRoot(const std::string& name);

// A UI root: Canvas with the given sorting order, stretched over the screen.
engine::GameObject* MakeCanvas(const std::string& name, int sortingOrder, engine::Transform* parent = nullptr);

// A rectangle under `parent`, anchored at `anchor` (both anchors), pivot in the middle.
engine::RectTransform* MakeRect(engine::Transform* parent, const std::string& name, engine::Vector2 anchor,
                                engine::Vector2 position, engine::Vector2 size);
// A rectangle that fills its parent.
engine::RectTransform* MakeStretched(engine::Transform* parent, const std::string& name);

engine::Image* MakeImage(engine::Transform* parent, const std::string& name, std::shared_ptr<const engine::Sprite> sprite,
                         engine::Vector2 anchor, engine::Vector2 position, engine::Vector2 size,
                         engine::Color color = engine::Color::White());

// A text; with a phrase key it follows the language (LocalizedText), otherwise it shows `text`.
// A themed text takes the theme's contrast colour.
engine::Text* MakeLabel(engine::Transform* parent, const std::string& name, const std::string& key,
                        const std::string& text, float fontSize, engine::Vector2 anchor, engine::Vector2 position,
                        engine::Vector2 size, engine::FontStyle style = engine::FontStyle::Bold,
                        engine::TextAlign align = engine::TextAlign::MiddleCenter, bool themed = true);

// A round icon button: themed background (light and dark, idle and pressed) with a glyph on top
// that nudges while pressed. The glyph follows the theme's clear colour.
ImageButton* MakeIconButton(engine::Transform* parent, const std::string& name, const std::string& glyph,
                            engine::Vector2 anchor, engine::Vector2 position, float diameter);
// A wide pill button with a localized label; give it a 3 : 1 rectangle, the shape of its art.
// The accent pill (coral, white label, the same in both themes) marks a screen's main action.
ImageButton* MakePillButton(engine::Transform* parent, const std::string& name, const std::string& labelKey,
                            engine::Vector2 anchor, engine::Vector2 position, engine::Vector2 size,
                            bool accent = false);

// A full-screen backdrop that fades to the theme's colour and blocks touches while shown.
Overlay* MakeOverlay(engine::Transform* parent, const std::string& name);

// A panel tinted with the theme's contrast colour (near white on the light theme, slate on the
// dark one). `art` is the panel picture drawn for this rectangle's proportions (Art/README.md).
engine::Image* MakePanel(engine::Transform* parent, const std::string& name, const std::string& art,
                         engine::Vector2 anchor, engine::Vector2 position, engine::Vector2 size);
// The same with the square all-purpose panel picture (its corners stretch with the rectangle).
engine::Image* MakePanel(engine::Transform* parent, const std::string& name, engine::Vector2 anchor,
                         engine::Vector2 position, engine::Vector2 size);

// The animated title of the menu and the result popups: the logotype and, to its right, a popping
// tile. The area is `width` x 0.42 `width`; the tile stays inside it at either tilt.
TitleBase* MakeTitle(engine::Transform* parent, engine::Vector2 anchor, engine::Vector2 position, float width);

}  // namespace Lumiq::Scenes
