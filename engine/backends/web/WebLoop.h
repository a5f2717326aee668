// SPDX-License-Identifier: MIT
#pragma once

// Runs a world in the browser: one frame per animation frame of the page, at most the world's
// target rate (a 120 Hz screen draws every other one at 60). A world with nothing to do (idle)
// asks for no frames at all: the loop sleeps until the player touches or types, the page
// resizes, a picture finishes decoding (lumiq_wake) or the world's next timer is due. While the
// page is hidden nothing runs and the sound is suspended; when it shows again the game goes on
// where it was, the time away not counted as game time.

#include <memory>

namespace engine {

class World;
class WebBackend;

class WebLoop {
public:
    // Takes both and runs frames from now on; returns at once (the browser calls back).
    static void Start(std::unique_ptr<WebBackend> backend, std::unique_ptr<World> world);
};

}  // namespace engine
