// SPDX-License-Identifier: MIT
#pragma once

// The credits popup, opened from the options popup: the game's licence, every work of others the
// game ships or shows with its licence, and what the game fetches from outside (Credits::Text).
// Persistent, like the options popup it opens over; Esc or its close button close it again.
//
// Being persistent, the popup's object is a root object: give it a Canvas of its own.

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Lumiq {

class Overlay;

class CreditsController : public engine::Component {
public:
    // The single popup; the first lookup marks it persistent across scene loads.
    static CreditsController* Instance();
    static inline engine::Ref<CreditsController> instance;

    engine::Ref<engine::RectTransform> window;       // anchored at (0, 0) by Initialize
    engine::Ref<engine::RectTransform> paddingArea;  // the content panel, scaled in and out
    engine::Ref<engine::Text> body;                  // the credits themselves
    engine::Ref<Overlay> overlay;                    // the backdrop, the first one among the children

    // True from the moment the popup starts opening until its backdrop has faded out.
    bool IsOpen() const { return isOpen_; }

    void Initialize();
    // Fills in the text (in the current language) and grows the panel in over the backdrop.
    void Open();
    void Close(bool init, std::function<void()> doneCallback = {});
    void DoClose();

private:
    bool isOpen_ = false;
};

}  // namespace Lumiq
