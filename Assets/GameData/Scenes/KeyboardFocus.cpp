// SPDX-License-Identifier: MIT
#include "GameData/Scenes/KeyboardFocus.h"

#include "GameData/Scenes/SceneKit.h"
#include "GameData/Scripts/InGame/TileFocus.h"
#include "GameData/Scripts/UI/Shortcuts/FocusRing.h"

namespace Lumiq::Scenes {

FocusRing* BuildFocusRing(engine::Transform* parent) {
    engine::GameObject* canvas = MakeCanvas("FocusRingCanvas", kFocusCanvasOrder, parent);
    auto* ring = canvas->AddComponent<FocusRing>();
    // Placed by the ring over its button, from the canvas's lower left corner.
    ring->image = MakeImage(canvas->transform(), "Ring", Art("focus_ring_round"), {0.0f, 0.0f}, {0.0f, 0.0f},
                            {100.0f, 100.0f});
    // The pictures' own sizes (Art/README.md): round buttons, switches, pills, the banner's card.
    ring->shapes = {{1.0f, Art("focus_ring_round")},
                    {252.0f / 152.0f, Art("focus_ring_switch")},
                    {592.0f / 232.0f, Art("focus_ring_pill")},
                    {1052.0f / 322.0f, Art("focus_ring_banner")}};
    return ring;
}

TileFocus* BuildTileFocus(engine::Transform* parent) {
    auto* focus = engine::GameObject::Create("TileFocus", parent)->AddComponent<TileFocus>();
    focus->ringSprite = Art("focus_tile");
    return focus;
}

}  // namespace Lumiq::Scenes
