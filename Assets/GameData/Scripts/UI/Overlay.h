#pragma once

// A full-screen backdrop that fades to the theme's background colour and, while shown, blocks
// touches on everything below it. Transitions cover the screen with it; dialogs and popups put
// one behind themselves. The colour is read from the theme at every fade, so a fade always goes
// through the current theme's background.

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"

namespace Lumiq {

class Overlay : public engine::Component {
public:
    // Seconds of an animated fade.
    float duration = 0.3f;
    // The image that is faded; when not set, the image on the overlay's own object (at Init).
    engine::Ref<engine::Image> Base;

    // Takes Base if not set, hides at once and puts the overlay at the anchored position (0, 0).
    void Init();
    // Fades Base to the theme's background colour at full alpha (at once with `init`, else over
    // `duration`) and blocks touches from now on; the callback runs when the fade has ended.
    // Does nothing without Base.
    void Show(bool init, std::function<void()> callback = nullptr);
    // Fades Base to alpha 0; when the fade has ended it stops blocking touches and the callback
    // runs. Does nothing without Base.
    void Hide(bool init, std::function<void()> callback = nullptr);

private:
    void FadeTo(float alpha, bool init, bool blocking, std::function<void()> callback);
};

}  // namespace Lumiq
