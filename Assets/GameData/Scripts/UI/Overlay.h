// SPDX-License-Identifier: MIT
#pragma once

// A full-screen backdrop that fades to the theme's background colour and, while shown, blocks
// touches on everything below it. Transitions cover the screen with it; dialogs and popups put
// one behind themselves. It always shows the current theme's background: a fade changes only its
// transparency, and a theme change recolours it at once, also while it is shown or fading. The
// screen it backs follows a theme change at once too (see IsShownOver): a dialog or popup on
// screen switches as one piece instead of fading its labels through its panel's colour.

#include <functional>

#include "GameData/Scripts/Themes/ThemedComponent.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"

namespace Lumiq {

class Overlay : public ThemedComponent {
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
    // Shown or fading in: it blocks touches and can be seen.
    bool IsShown() const;
    // The theme's background at the overlay's present transparency, at once.
    void OnUpdateTheme() override;

    // `overlay`'s Show or Hide with `then` as its callback; `then` at once when a screen has no
    // overlay, so that what waits for the backdrop happens either way.
    static void ShowThen(Overlay* overlay, bool init, std::function<void()> then);
    static void HideThen(Overlay* overlay, bool init, std::function<void()> then);

    // Whether `object` belongs to a screen (the canvas it is drawn on) whose overlay is shown.
    static bool IsShownOver(const engine::GameObject& object);

protected:
    void ApplyTheme() override { OnUpdateTheme(); }

private:
    void FadeTo(float alpha, bool init, bool blocking, std::function<void()> callback);
};

}  // namespace Lumiq
