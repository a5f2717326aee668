// SPDX-License-Identifier: MIT
#pragma once

// The banner's tappable panel. It slides down to its shown place (anchored position (0, 0)) and
// back up out of sight (twice its own height above); a tap runs the one listener the banner
// controller gave it for the game on display.

#include <functional>

#include "GameData/Scripts/UI/Buttons/ButtonBase.h"
#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"

namespace Lumiq {

class BannerButton : public ButtonBase {
public:
    static constexpr float kSlideSeconds = 0.3f;

    engine::Ref<engine::RectTransform> rect;  // the panel's own rect, found by Initialize

    void Initialize();
    // Slides in; doneCallback (may be empty) runs once the panel has arrived.
    void Show(std::function<void()> doneCallback);
    // Slides out, at once when init.
    void HideButton(bool init);
    // Replaces every click listener by this one.
    void UpdateCommand(std::function<void()> callback);
    void AddListner(std::function<void()> callback);
    void ClearListner();
};

}  // namespace Lumiq
