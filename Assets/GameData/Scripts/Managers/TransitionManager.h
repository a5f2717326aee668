// SPDX-License-Identifier: MIT
#pragma once

// Covers and uncovers the screen around scene changes with its overlay, in the theme's
// background colour. Persistent: the lookup marks its object to survive scene loads.

#include <functional>

#include "GameData/Scripts/UI/Overlay.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Lumiq {

class TransitionManager : public engine::Component {
public:
    static TransitionManager* Instance();

    // The cover; when not set, the first Overlay among the children is taken at Initialize.
    engine::Ref<Overlay> overlay;

    // Writes "Initialize TransitionManager...", finds the overlay and initializes it (uncovered).
    void Initialize();
    // Cover (Show) or uncover (Hide): at once with `init`, else over the overlay's duration; the
    // callback runs when the fade has ended. Without an overlay nothing happens, and the callback
    // never runs.
    void Show(bool init, std::function<void()> callback = nullptr);
    void Hide(bool init, std::function<void()> callback = nullptr);

    static inline engine::Ref<TransitionManager> instance;
};

}  // namespace Lumiq
