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
};

}  // namespace engine
