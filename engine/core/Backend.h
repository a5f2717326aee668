// SPDX-License-Identifier: MIT
#pragma once

// A backend gives the world its window (or none), its clock, its sound and its operating system.
// Two exist: `sdl` (engine/backends/sdl) and `headless` (engine/backends/headless).

#include <string>

namespace engine {

class IGraphics;
class IAudioDevice;
class ISystemServices;
class InputState;

class Backend {
public:
    virtual ~Backend() = default;

    virtual std::string Name() const = 0;  // "sdl" or "headless"
    virtual IGraphics& graphics() = 0;
    virtual IAudioDevice& audio() = 0;
    virtual ISystemServices& system() = 0;

    // Moves window and input events into `input`. False once the player closed the window.
    virtual bool PollEvents(InputState& input) = 0;
    // Waits for the next frame and returns the seconds since the previous one: measured and
    // paced to the target rate by a real backend, the fixed step of the virtual clock headless.
    virtual double NextFrameDelta(int targetFrameRate) = 0;

    // Waits until an outside event arrives (input, a window event, a request to quit) or
    // `seconds` have passed (infinity: no limit) and returns the seconds it waited, which the
    // next NextFrameDelta leaves out. The world calls it when nothing would change before then.
    // A backend that cannot wait returns 0 at once (the headless one: its clock is virtual). One
    // whose frames are called from outside (a browser's animation frame, asked for again by its
    // own timer or input) has already waited when the frame comes: it returns the time since
    // the previous frame less one frame's step.
    virtual double WaitForEvent(double seconds) {
        (void)seconds;
        return 0.0;
    }
    // False while nothing drawn could be seen (the window is minimized or hidden): the world
    // then draws nothing and the game pauses where it is, waiting in WaitForEvent, until the
    // window is back. Only a backend that can wait reports false.
    virtual bool IsVisible() const { return true; }
};

}  // namespace engine
