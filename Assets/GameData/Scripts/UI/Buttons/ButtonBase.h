// SPDX-License-Identifier: MIT
#pragma once

// The game's plain button: pressing it plays the button sound (silent while sound is off) and a
// press released over it raises onClick. It has no disabled state; it reacts whenever the UI
// event system delivers pointer events to it, so it needs a raycast-target graphic on its object
// (or a child) to be found under the pointer.

#include <utility>

#include "GameData/Scripts/UI/Buttons/ButtonClickedEvent.h"
#include "engine/core/Component.h"
#include "engine/ui/PointerEvents.h"

namespace Lumiq {

class ButtonBase : public engine::Component,
                   public engine::IPointerUpHandler,
                   public engine::IPointerDownHandler,
                   public engine::IPointerClickHandler {
public:
    ButtonClickedEvent& onClick() { return m_OnClick; }
    void SetOnClick(ButtonClickedEvent value) { m_OnClick = std::move(value); }

    void OnPointerUp(const engine::PointerEventData& eventData) override;
    void OnPointerDown(const engine::PointerEventData& eventData) override;
    void OnPointerClick(const engine::PointerEventData& eventData) override;

    ButtonClickedEvent m_OnClick;
};

}  // namespace Lumiq
