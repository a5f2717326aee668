#pragma once

// The splash scene's driver: sets up the frame rate, the tweens, the transition cover and the
// persistent screens when created; when it starts, uncovers the splash, runs the managers'
// start-up, holds the splash for 2 s, covers it again while the music starts, and loads
// "MainScene" once the screen is covered.

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace Lumiq {

class SplashController : public engine::Component {
public:
    // Seconds the uncovered splash stays on screen once the managers are set up.
    static constexpr float kHoldSeconds = 2.0f;

    void Awake() override;
    void Start() override;

private:
    engine::Routine LoadProcess();
};

}  // namespace Lumiq
