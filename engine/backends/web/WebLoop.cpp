// SPDX-License-Identifier: MIT
#include "engine/backends/web/WebLoop.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>

#include "engine/backends/web/WebBackend.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"

extern "C" {
void lumiq_page_frame_done(double scriptMilliseconds);
void lumiq_page_sound_suspend(int suspend);
}

namespace engine {
namespace {

// A frame that comes this much early for the target rate still runs (the display's frames jitter).
constexpr double kEarlyToleranceMs = 2.0;

struct Loop {
    std::unique_ptr<WebBackend> backend;
    std::unique_ptr<World> world;
    bool running = false;  // animation frames are asked for
    bool hidden = false;
    double lastStep = -1.0;
    long timer = 0;        // the idle world's next timer (0: none)
};

Loop& TheLoop() {
    static Loop loop;
    return loop;
}

void RequestFrames();

void OnTimer(void* /*user*/) {
    TheLoop().timer = 0;
    RequestFrames();
}

// Nothing to do until an outside event or the world's next timer: no frames until then.
void Sleep(Loop& loop) {
    loop.running = false;
    const double step = loop.world->targetFrameRate() > 0 ? 1.0 / loop.world->targetFrameRate() : 1.0 / 60.0;
    const double wait = std::min(loop.world->SecondsToNextTimer(), World::kMaxIdleWait) - step;
    if (loop.timer) emscripten_clear_timeout(loop.timer);
    loop.timer = emscripten_set_timeout(&OnTimer, std::max(0.0, wait) * 1000.0, nullptr);
}

EM_BOOL OnAnimationFrame(double now, void* /*user*/) {
    Loop& loop = TheLoop();
    if (loop.hidden || !loop.world) {
        loop.running = false;
        return EM_FALSE;
    }
    const int fps = loop.world->targetFrameRate();
    if (fps > 0 && loop.lastStep >= 0.0 && now - loop.lastStep < 1000.0 / fps - kEarlyToleranceMs) return EM_TRUE;
    loop.lastStep = now;
    loop.backend->BeginFrameAt(now);
    const double started = emscripten_get_now();
    const bool goOn = loop.world->Step();
    lumiq_page_frame_done(emscripten_get_now() - started);
    if (!goOn) {
        Log("Web: the game asked to quit; the page stays as it is");
        loop.running = false;
        return EM_FALSE;
    }
    if (loop.world->IsIdle()) {
        Sleep(loop);
        return EM_FALSE;
    }
    return EM_TRUE;
}

void RequestFrames() {
    Loop& loop = TheLoop();
    if (loop.timer) {
        emscripten_clear_timeout(loop.timer);
        loop.timer = 0;
    }
    if (loop.running || loop.hidden || !loop.world) return;
    loop.running = true;
    emscripten_request_animation_frame_loop(&OnAnimationFrame, nullptr);
}

EM_BOOL OnVisibility(int /*type*/, const EmscriptenVisibilityChangeEvent* event, void* /*user*/) {
    Loop& loop = TheLoop();
    loop.hidden = event->hidden != 0;
    lumiq_page_sound_suspend(loop.hidden ? 1 : 0);
    if (loop.hidden) {
        if (loop.timer) emscripten_clear_timeout(loop.timer);
        loop.timer = 0;
    } else {
        loop.backend->ForgetFrameTime();
        loop.lastStep = -1.0;
        RequestFrames();
    }
    return EM_FALSE;
}

}  // namespace

void WebLoop::Start(std::unique_ptr<WebBackend> backend, std::unique_ptr<World> world) {
    Loop& loop = TheLoop();
    loop.backend = std::move(backend);
    loop.world = std::move(world);
    EmscriptenVisibilityChangeEvent state{};
    if (emscripten_get_visibility_status(&state) == EMSCRIPTEN_RESULT_SUCCESS) loop.hidden = state.hidden != 0;
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, &OnVisibility);
    RequestFrames();
}

}  // namespace engine

// Something reached the page that the world must see (input, a resize, a decoded picture).
extern "C" EMSCRIPTEN_KEEPALIVE void lumiq_wake() { engine::RequestFrames(); }
