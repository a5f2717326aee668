// SPDX-License-Identifier: MIT
#pragma once

// The headless backend: no window and no audio device. Its clock is virtual and advances by a
// fixed step per frame, so tests and bots run minutes of game time in milliseconds. Input is
// injected through the world's InputState; sound and opened addresses are recorded.

#include <memory>

#include "engine/core/Backend.h"

namespace engine {

class HeadlessGraphics;
class HeadlessAudio;
class HeadlessSystem;

struct HeadlessOptions {
    int width = 540;              // the virtual window, in pixels
    int height = 960;
    double frameStep = 1.0 / 60;  // seconds of game time per frame
    // Idle time is jumped over, as a real backend sleeps through it: WaitForEvent returns the
    // time asked for at once. Off by default, so that tests and bots run every frame.
    bool skipIdleTime = false;
};

class HeadlessBackend final : public Backend {
public:
    explicit HeadlessBackend(HeadlessOptions options = {});
    ~HeadlessBackend() override;

    std::string Name() const override { return "headless"; }
    IGraphics& graphics() override;
    IAudioDevice& audio() override;
    ISystemServices& system() override;
    bool PollEvents(InputState& input) override;
    double NextFrameDelta(int targetFrameRate) override;
    double WaitForEvent(double seconds) override;
    // Seconds jumped over by WaitForEvent so far (skipIdleTime).
    double skippedSeconds() const { return skipped_; }

    HeadlessGraphics& headlessGraphics() { return *graphics_; }
    HeadlessAudio& headlessAudio() { return *audio_; }
    HeadlessSystem& headlessSystem() { return *system_; }
    const HeadlessOptions& options() const { return options_; }
    void SetFrameStep(double seconds) { options_.frameStep = seconds; }

private:
    HeadlessOptions options_;
    std::unique_ptr<HeadlessGraphics> graphics_;
    std::unique_ptr<HeadlessAudio> audio_;
    std::unique_ptr<HeadlessSystem> system_;
    double skipped_ = 0.0;
};

}  // namespace engine
