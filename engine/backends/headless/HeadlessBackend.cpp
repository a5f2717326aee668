// SPDX-License-Identifier: MIT
#include "engine/backends/headless/HeadlessBackend.h"

#include <cmath>

#include "engine/backends/headless/HeadlessAudio.h"
#include "engine/backends/headless/HeadlessGraphics.h"
#include "engine/backends/headless/HeadlessSystem.h"

namespace engine {

HeadlessBackend::HeadlessBackend(HeadlessOptions options)
    : options_(options),
      graphics_(std::make_unique<HeadlessGraphics>(options.width, options.height)),
      audio_(std::make_unique<HeadlessAudio>()),
      system_(std::make_unique<HeadlessSystem>()) {}

HeadlessBackend::~HeadlessBackend() = default;

IGraphics& HeadlessBackend::graphics() { return *graphics_; }
IAudioDevice& HeadlessBackend::audio() { return *audio_; }
ISystemServices& HeadlessBackend::system() { return *system_; }

// Injected input is fed into the InputState directly by tests and bots; there is no window that
// could be closed.
bool HeadlessBackend::PollEvents(InputState& /*input*/) { return true; }

// The virtual clock: every frame is exactly one step long, however long it took to compute.
double HeadlessBackend::NextFrameDelta(int /*targetFrameRate*/) { return options_.frameStep; }

// Nothing arrives from outside: input is fed between frames, before the world would wait.
double HeadlessBackend::WaitForEvent(double seconds) {
    if (!options_.skipIdleTime || !(seconds > 0.0) || std::isinf(seconds)) return 0.0;
    skipped_ += seconds;
    return seconds;
}

}  // namespace engine
