// SPDX-License-Identifier: MIT
#pragma once

// The SDL backend: a real window with SDL's renderer (SdlGraphics), SDL2_mixer sound (SdlAudio)
// and the operating system's services (SdlSystem). Mouse and finger events become InputState
// events in drawable pixels with the origin at the bottom left (a high-DPI window has more pixels
// than points: see WindowMetrics); a touch is not also reported as a mouse click, nor the mouse
// as a touch. Key presses become InputState key events, without the repeats of a held key.
// Frames are paced with the performance counter.
//
// Under SDL_VIDEODRIVER=offscreen it runs without a display (with the software renderer), so
// tests and the --screenshot option can draw real frames anywhere.

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/core/Backend.h"
#include "engine/input/WindowMetrics.h"
#include "engine/system/WindowState.h"

struct SDL_Window;

namespace engine {

class SdlGraphics;
class SdlAudio;
class IAudioDevice;
class SdlSystem;

struct SdlBackendOptions {
    int width = 540;   // window points (the ordinary window's size, also when starting fullscreen)
    int height = 960;
    bool fullscreen = false;  // start in desktop fullscreen
    bool resizable = true;
    std::string title = "Lumiq";
    bool forceSoftware = false;
};

class SdlBackend final : public Backend {
public:
    explicit SdlBackend(SdlBackendOptions options = {});
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    // False when SDL or the window could not be started; the backend then draws nothing and
    // PollEvents reports the window as closed. failure() says why (also logged, except for a
    // missing display, which the caller reports in its own words).
    bool ok() const { return window_ != nullptr; }
    const std::string& failure() const { return failure_; }

    std::string Name() const override { return "sdl"; }
    IGraphics& graphics() override;
    IAudioDevice& audio() override;
    ISystemServices& system() override;
    bool PollEvents(InputState& input) override;
    // Waits until 1 / targetFrameRate seconds have passed since the previous frame (no wait for
    // a rate of 0 or less) and returns the measured time, at most 0.1 s.
    double NextFrameDelta(int targetFrameRate) override;
    double WaitForEvent(double seconds) override;
    bool IsVisible() const override;

    SdlGraphics& sdlGraphics() { return *graphics_; }

    // The window's sizes now: points and drawable pixels.
    WindowMetrics Metrics() const;
    // What to remember of the window: the size it last had as an ordinary window (neither
    // fullscreen nor maximized) and whether it is fullscreen now.
    WindowState CurrentWindowState() const;

private:
    int FingerIndex(std::int64_t sdlFinger, bool allocate);
    bool OpenWindow();
    // Whether a frame that presented was paced at `targetFrameRate` by its present.
    bool PacedAtPresent(int targetFrameRate) const;

    SdlBackendOptions options_;
    bool videoStarted_ = false;
    bool realEventWait_ = false;  // the video driver can block on its events (not offscreen)
    bool shown_ = false;          // the window was shown (it opens hidden)
    std::string failure_;
    std::uint64_t presentsSeen_ = 0;  // frames presented when the last frame began
    SDL_Window* window_ = nullptr;
    std::unique_ptr<SdlGraphics> graphics_;
    std::unique_ptr<IAudioDevice> audio_;  // SdlAudio, or a silent stand-in without a window
    std::unique_ptr<SdlSystem> system_;
    std::uint64_t lastCounter_ = 0;
    std::map<std::int64_t, int> fingers_;  // SDL finger id -> small id the game sees
};

}  // namespace engine
