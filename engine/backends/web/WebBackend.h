// SPDX-License-Identifier: MIT
#pragma once

// The browser backend: WebGL drawing on the page's canvas (WebGraphics), WebAudio sound
// (WebAudio) and the page's services (WebSystem). The page's pointer events become InputState
// events in device pixels with the origin at the bottom left: on a phone or tablet every pointer
// is a finger, on a desktop the primary pointer is the mouse, as the game reads one or the other.
// Key presses become key events, without the repeats of a held key.
//
// The browser runs the frame loop (see WebPage.h): it tells the backend when each frame began.

#include <memory>
#include <string>

#include "engine/core/Backend.h"

namespace engine {

class WebGraphics;
class WebAudio;
class WebSystem;

class WebBackend final : public Backend {
public:
    WebBackend();
    ~WebBackend() override;
    WebBackend(const WebBackend&) = delete;
    WebBackend& operator=(const WebBackend&) = delete;

    std::string Name() const override { return "web"; }
    IGraphics& graphics() override;
    IAudioDevice& audio() override;
    ISystemServices& system() override;
    bool PollEvents(InputState& input) override;
    // The time since the previous frame's start, at most 0.1 s; one step of the target rate for
    // the first frame and for the first after the page was hidden.
    double NextFrameDelta(int targetFrameRate) override;
    // The browser calls the frames: an idle world's wait is over when the frame comes (WebLoop
    // asks for it when the next timer is due, or at input). The time since the previous frame
    // less one step is the time waited.
    double WaitForEvent(double seconds) override;
    // The loop runs no frame while the page is hidden, so a running frame is always seen.
    bool IsVisible() const override { return true; }

    WebGraphics& webGraphics() { return *graphics_; }
    // The page's clock at the start of the frame about to run (milliseconds).
    void BeginFrameAt(double milliseconds) { frameStart_ = milliseconds; }
    // The page was hidden: the time it was away is not game time.
    void ForgetFrameTime() { lastFrameStart_ = -1.0; }

private:
    std::unique_ptr<WebGraphics> graphics_;
    std::unique_ptr<WebAudio> audio_;
    std::unique_ptr<WebSystem> system_;
    double frameStart_ = 0.0;
    double lastFrameStart_ = -1.0;
    double step_ = 1.0 / 60.0;  // one frame at the target rate
};

}  // namespace engine
