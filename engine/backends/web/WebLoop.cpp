#include "engine/backends/web/WebLoop.h"

#include <emscripten/html5.h>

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
    bool running = false;  // an animation frame is requested
    bool hidden = false;
    double lastStep = -1.0;
};

Loop& TheLoop() {
    static Loop loop;
    return loop;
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
    return EM_TRUE;
}

void RequestFrames() {
    Loop& loop = TheLoop();
    if (loop.running || loop.hidden) return;
    loop.running = true;
    emscripten_request_animation_frame_loop(&OnAnimationFrame, nullptr);
}

EM_BOOL OnVisibility(int /*type*/, const EmscriptenVisibilityChangeEvent* event, void* /*user*/) {
    Loop& loop = TheLoop();
    loop.hidden = event->hidden != 0;
    lumiq_page_sound_suspend(loop.hidden ? 1 : 0);
    if (!loop.hidden) {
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
