// SPDX-License-Identifier: MIT
#pragma once

// The splash scene's driver: sets up the frame rate, the tweens, the transition cover and the
// persistent screens when created; when it starts, uncovers the splash, runs the managers'
// start-up, holds the splash for 2 s, covers it again while the music starts, and loads
// "MainScene" once the screen is covered.
//
// The first frame a player sees is the splash itself, not the plain cover: until the cover is to
// close over it for the main menu, the splash screen is drawn above the cover (which still fades
// out first, so the start-up keeps its order and its timings).

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {
class Canvas;
}

namespace Lumiq {

class SplashController : public engine::Component {
public:
    // Seconds the uncovered splash stays on screen once the managers are set up.
    static constexpr float kHoldSeconds = 2.0f;

    void Awake() override;
    void Start() override;

private:
    engine::Routine LoadProcess();
    // Draws the splash screen above the transition cover, or back in its own place.
    void ShowAboveCover(bool above);

    engine::Ref<engine::Canvas> canvas_;
    int ownOrder_ = 0;
};

}  // namespace Lumiq
