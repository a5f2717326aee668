#include "engine/backends/sdl/SdlBackend.h"

#include <algorithm>
#include <string>

#include <SDL.h>

#include "engine/backends/sdl/SdlAudio.h"
#include "engine/backends/sdl/SdlGraphics.h"
#include "engine/backends/sdl/SdlSystem.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"

namespace engine {
namespace {
constexpr double kMaxFrameDelta = 0.1;  // a stall (a breakpoint, a dragged window) is one slow frame
}  // namespace

SdlBackend::SdlBackend(SdlBackendOptions options) : options_(std::move(options)) {
    // A touch must not also arrive as a mouse click, nor the mouse as a touch: the game reads one
    // pointer, and a duplicate would press a button twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        Log(std::string("SDL: cannot start video: ") + SDL_GetError());
    } else {
        videoStarted_ = true;
        Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI;
        if (options_.resizable) flags |= SDL_WINDOW_RESIZABLE;
        window_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   std::max(1, options_.width), std::max(1, options_.height), flags);
        if (!window_) Log(std::string("SDL: cannot open the window: ") + SDL_GetError());
    }
    // Without a display (the offscreen driver) the software renderer draws: screenshots then do
    // not depend on whichever OpenGL the machine happens to have.
    const char* driver = videoStarted_ ? SDL_GetCurrentVideoDriver() : nullptr;
    const bool offscreen = driver && std::string(driver) == "offscreen";
    graphics_ = std::make_unique<SdlGraphics>(window_, options_.forceSoftware || offscreen);
    audio_ = std::make_unique<SdlAudio>();
    system_ = std::make_unique<SdlSystem>();
}

SdlBackend::~SdlBackend() {
    system_.reset();
    audio_.reset();
    graphics_.reset();  // the renderer goes before its window
    if (window_) SDL_DestroyWindow(window_);
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER);
}

IGraphics& SdlBackend::graphics() { return *graphics_; }
IAudioDevice& SdlBackend::audio() { return *audio_; }
ISystemServices& SdlBackend::system() { return *system_; }

void SdlBackend::ToPixels(float x, float y, float& px, float& py) const {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    const float ow = static_cast<float>(graphics_->OutputWidth());
    const float oh = static_cast<float>(graphics_->OutputHeight());
    const float sx = ww > 0 ? ow / static_cast<float>(ww) : 1.0f;  // high-DPI windows have more pixels
    const float sy = wh > 0 ? oh / static_cast<float>(wh) : 1.0f;
    px = x * sx;
    py = oh - y * sy;
}

int SdlBackend::FingerIndex(std::int64_t sdlFinger, bool allocate) {
    if (auto it = fingers_.find(sdlFinger); it != fingers_.end()) return it->second;
    if (!allocate) return -1;
    // The smallest id not in use, as phones number their touches.
    const auto taken = [this](int id) {
        return std::any_of(fingers_.begin(), fingers_.end(), [id](const auto& f) { return f.second == id; });
    };
    int id = 0;
    while (taken(id)) ++id;
    fingers_[sdlFinger] = id;
    return id;
}

bool SdlBackend::PollEvents(InputState& input) {
    if (!window_) return false;
    bool open = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                open = false;
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED)
                    graphics_->RefreshOutputSize();
                if (e.window.event == SDL_WINDOWEVENT_CLOSE) open = false;
                break;
            case SDL_MOUSEMOTION: {
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                float x = 0, y = 0;
                ToPixels(static_cast<float>(e.motion.x) + 0.5f, static_cast<float>(e.motion.y) + 0.5f, x, y);
                input.FeedMouseMove({x, y});
                break;
            }
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
                float x = 0, y = 0;
                ToPixels(static_cast<float>(e.button.x) + 0.5f, static_cast<float>(e.button.y) + 0.5f, x, y);
                input.FeedMouseButton(e.type == SDL_MOUSEBUTTONDOWN, {x, y});
                break;
            }
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
                // Finger positions are 0..1 over the window.
                const Vector2 pos{e.tfinger.x * static_cast<float>(graphics_->OutputWidth()),
                                  (1.0f - e.tfinger.y) * static_cast<float>(graphics_->OutputHeight())};
                const int id = FingerIndex(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
                if (id < 0) break;
                if (e.type == SDL_FINGERDOWN) {
                    input.FeedFingerDown(id, pos);
                } else if (e.type == SDL_FINGERMOTION) {
                    input.FeedFingerMove(id, pos);
                } else {
                    input.FeedFingerUp(id, pos);
                    fingers_.erase(e.tfinger.fingerId);
                }
                break;
            }
            default:
                break;
        }
    }
    return open;
}

double SdlBackend::NextFrameDelta(int targetFrameRate) {
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    std::uint64_t now = SDL_GetPerformanceCounter();
    if (lastCounter_ == 0) {  // the first frame: nothing to measure yet
        lastCounter_ = now;
        return targetFrameRate > 0 ? 1.0 / targetFrameRate : 1.0 / 60.0;
    }
    if (targetFrameRate > 0) {
        const auto period = static_cast<std::uint64_t>(frequency / targetFrameRate);
        const std::uint64_t due = lastCounter_ + period;
        while (now < due) {
            const double remainingMs = static_cast<double>(due - now) * 1000.0 / frequency;
            // Sleep most of the wait; the last millisecond or so in short naps, since a sleep
            // can overshoot.
            SDL_Delay(remainingMs > 2.0 ? static_cast<Uint32>(remainingMs - 1.0) : 0);
            now = SDL_GetPerformanceCounter();
        }
    }
    const double delta = static_cast<double>(now - lastCounter_) / frequency;
    lastCounter_ = now;
    return std::min(delta, kMaxFrameDelta);
}

}  // namespace engine
