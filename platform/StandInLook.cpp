// SPDX-License-Identifier: MIT
#include "platform/StandInLook.h"

#include <utility>

#include "engine/ui/RectTransform.h"
#include "platform/Localization.h"
#include "platform/OverlayLayout.h"

namespace platform {

namespace {

// Holds the one provider in a function-local static, so it exists from the first call on,
// whichever of the two functions below comes first.
std::function<StandInLook()>& Provider() {
    static std::function<StandInLook()> provider;
    return provider;
}

}  // namespace

// Calls the provider each time and returns a copy, so a screen already built keeps its look when
// the theme changes.
StandInLook CurrentStandInLook() { return Provider() ? Provider()() : StandInLook{}; }

void SetStandInLookProvider(std::function<StandInLook()> provider) { Provider() = std::move(provider); }

std::string StandInText(std::string_view key, std::string_view english) {
    // Get returns empty for a missing key and logs it once per language and world, even though the
    // English text then stands in.
    std::string text = Localization::Get(key);
    return text.empty() ? std::string(english) : text;
}

std::string WithValue(std::string text, std::string_view value) {
    // "Reward in [0] s" with "5" gives "Reward in 5 s"; a text without the marker comes back
    // unchanged.
    const std::size_t at = text.find("[0]");
    if (at != std::string::npos) text.replace(at, 3, value);
    return text;
}

engine::Button* MakeStandInBackdrop(engine::GameObject* parent, const StandInLook& look) {
    engine::GameObject* backdrop = engine::GameObject::Create("Backdrop", parent->transform());
    backdrop->AddComponent<engine::RectTransform>()->Stretch();
    backdrop->AddComponent<engine::Image>()->SetColor(look.backdrop);
    auto* button = backdrop->AddComponent<engine::Button>();
    // A nearly white tint, so that a press anywhere on the screen hardly shows.
    button->pressedColor = {0.97f, 0.97f, 0.97f, 1.0f};
    return button;
}

engine::Image* MakeStandInPanel(engine::GameObject* parent, const StandInLook& look,
                                std::shared_ptr<const engine::Sprite> picture, const std::string& name,
                                engine::Vector2 anchor, engine::Vector2 position, engine::Vector2 size) {
    engine::RectTransform* rect = MakeRect(parent, name, anchor, position, size);
    auto* image = rect->gameObject()->AddComponent<engine::Image>();
    image->SetSprite(std::move(picture));
    image->SetColor(look.panel);
    // Touches pass through to the backdrop, so a press on the panel counts as a press on the
    // screen.
    image->SetRaycastTarget(false);
    return image;
}

// The label is sized from the rectangle: at 300 x 100 its font is 37, it sits 4 above the middle
// and its box is 270 wide, 15 short of either side.
engine::Button* MakeStandInButton(engine::GameObject* parent, const StandInLook& look, const std::string& name,
                                  const std::string& label, engine::Vector2 anchor, engine::Vector2 position,
                                  engine::Vector2 size) {
    engine::RectTransform* rect = MakeRect(parent, name, anchor, position, size);
    auto* image = rect->gameObject()->AddComponent<engine::Image>();
    image->SetSprite(look.buttonSprite);
    // White leaves the picture's own colours as they are; the accent colours the plain rectangle.
    image->SetColor(look.buttonSprite ? engine::Color::White() : look.accent);
    auto* button = rect->gameObject()->AddComponent<engine::Button>();
    button->pressedColor = {0.88f, 0.88f, 0.88f, 1.0f};
    // The label sits on the pill's raised face, a little above the middle.
    MakeText(rect->gameObject(), "Label", label, size.y * 0.37f, {0.5f, 0.5f}, {0.0f, size.y * 0.04f},
             {size.x - size.y * 0.3f, size.y}, look.onAccent, engine::FontStyle::Bold);
    return button;
}

}  // namespace platform
