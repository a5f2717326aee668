// SPDX-License-Identifier: MIT
#include "engine/backends/sdl/SdlBackend.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include <SDL.h>

#include "engine/backends/headless/HeadlessAudio.h"
#include "engine/backends/sdl/SdlAudio.h"
#include "engine/backends/sdl/SdlGraphics.h"
#include "engine/backends/sdl/SdlRendererChoice.h"
#include "engine/backends/sdl/SdlSystem.h"
#include "engine/core/FrameLog.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"

namespace engine {
namespace {
constexpr double kMaxFrameDelta = 0.1;  // a stall (a breakpoint, a dragged window) is one slow frame
// How long the child process naming the OpenGL renderer may take (a cold driver load).
constexpr double kGlProbeTimeout = 2.0;
// Drivers without an event wait of their own (offscreen) are looked at this often while idle.
constexpr Uint32 kPolledWaitMs = 10;

bool DriverRequested(const char* name) {
    const char* wanted = std::getenv("SDL_VIDEODRIVER");
    return wanted && SDL_strcasecmp(wanted, name) == 0;
}

// The key by what it types in the current layout; for a layout without Latin letters, by where
// it sits (so Ctrl+Z stays on the key that types "z" on a US keyboard).
KeyCode ToKeyCode(const SDL_Keysym& key) {
    const SDL_Keycode sym = key.sym;
    if (sym >= SDLK_a && sym <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (sym - SDLK_a));
    if (sym >= SDLK_0 && sym <= SDLK_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (sym - SDLK_0));
    if (sym >= SDLK_F1 && sym <= SDLK_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (sym - SDLK_F1));
    switch (sym) {
        case SDLK_ESCAPE: return KeyCode::Escape;
        case SDLK_RETURN: return KeyCode::Return;
        case SDLK_KP_ENTER: return KeyCode::KeypadEnter;
        case SDLK_SPACE: return KeyCode::Space;
        case SDLK_TAB: return KeyCode::Tab;
        case SDLK_BACKSPACE: return KeyCode::Backspace;
        case SDLK_DELETE: return KeyCode::Delete;
        case SDLK_UP: return KeyCode::UpArrow;
        case SDLK_DOWN: return KeyCode::DownArrow;
        case SDLK_LEFT: return KeyCode::LeftArrow;
        case SDLK_RIGHT: return KeyCode::RightArrow;
        case SDLK_LSHIFT: return KeyCode::LeftShift;
        case SDLK_RSHIFT: return KeyCode::RightShift;
        case SDLK_LCTRL: return KeyCode::LeftControl;
        case SDLK_RCTRL: return KeyCode::RightControl;
        case SDLK_LALT: return KeyCode::LeftAlt;
        case SDLK_RALT: return KeyCode::RightAlt;
        default: break;
    }
    const SDL_Scancode code = key.scancode;
    if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (code - SDL_SCANCODE_A));
    return KeyCode::None;
}
// The largest size a window can have here, in points: the usable area (less the desktop's panels)
// of the largest display. Off screen there is no display to speak of: a large monitor's size.
struct DisplayLimit {
    int width = WindowState::kMaxSize;
    int height = WindowState::kMaxSize;
    std::string what;
};
DisplayLimit LargestDisplay(bool offscreen) {
    constexpr int kOffscreenLargest = 4096;
    if (offscreen) return {kOffscreenLargest, kOffscreenLargest, "the off-screen limit"};
    DisplayLimit best;
    long long bestArea = 0;
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect bounds{};
        if (SDL_GetDisplayUsableBounds(i, &bounds) != 0 && SDL_GetDisplayBounds(i, &bounds) != 0) continue;
        const long long area = static_cast<long long>(bounds.w) * bounds.h;
        if (bounds.w <= 0 || bounds.h <= 0 || area <= bestArea) continue;
        bestArea = area;
        best = {bounds.w, bounds.h, "the largest display"};
    }
    if (bestArea == 0) best.what = "the largest size a window may have";  // the displays would not say
    return best;
}
}  // namespace

SdlBackend::SdlBackend(SdlBackendOptions options) : options_(std::move(options)) {
    // A touch must not also arrive as a mouse click, nor the mouse as a touch: the game reads one
    // pointer, and a duplicate would press a button twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // A puzzle at rest must not keep the screen awake.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");

    RendererFacts facts = RendererFactsFromEnvironment();
    facts.offscreen = DriverRequested("offscreen");
    // The child that names the OpenGL driver starts before our own video does.
    GlRendererProbe probe;
    if (!options_.forceSoftware && NeedsOpenGlAnswer(facts)) probe.Start();

    if (!OpenWindow()) {
        probe.Cancel();
        graphics_ = std::make_unique<SdlGraphics>(nullptr, true);
        audio_ = std::make_unique<HeadlessAudio>(false);  // nothing will play: no device opened
        system_ = std::make_unique<SdlSystem>();
        return;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    facts.offscreen = driver && std::string(driver) == "offscreen";
    realEventWait_ = !facts.offscreen;
    RendererChoice choice{true, "Graphics: software renderer, as the program asks"};
    if (!options_.forceSoftware) {
        if (probe.started()) {
            facts.directRendering = XServerOffersDirectRendering();
            if (facts.directRendering != false) facts.glRenderer = probe.Result(kGlProbeTimeout);
        }
        probe.Cancel();
        choice = ChooseRenderer(facts);
    }
    graphics_ = std::make_unique<SdlGraphics>(window_, choice.software);
    if (graphics_->ok())
        Log(choice.why + " [" + graphics_->rendererName() + (graphics_->vsync() ? ", vsync]" : "]"));
    audio_ = std::make_unique<SdlAudio>();
    system_ = std::make_unique<SdlSystem>(window_, std::max(1, options_.width), std::max(1, options_.height));
    // The window system may have given the window another size than asked for.
    system_->NoteWindowedSize();
}

bool SdlBackend::OpenWindow() {
    // Only the displays the environment names are tried (and the console's own, KMS/DRM, last):
    // SDL would try the others too, and their libraries print their complaints.
    const bool chosen = std::getenv("SDL_VIDEODRIVER") != nullptr;
    std::string drivers;
    if (std::getenv("DISPLAY")) drivers += "x11,";
    if (std::getenv("WAYLAND_DISPLAY")) drivers += "wayland,";
    drivers += "kmsdrm";
    if (!chosen) SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
    const int started = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER);
    if (!chosen) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    if (started != 0) {
        if (!chosen) {
            failure_ = std::string("no display to open the window on (") + SDL_GetError() + ")";
            return false;
        }
        failure_ = std::string("cannot start video: ") + SDL_GetError();
        Log("SDL: " + failure_);
        return false;
    }
    videoStarted_ = true;
    // With no display SDL falls back to drawing off screen: a window nobody would see. Only a
    // caller that asked for that (tests, screenshots) gets it.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) &&
        !DriverRequested(driver)) {
        failure_ = "no display to open the window on";
        return false;
    }
    // A remembered size no screen here can show (another machine's file, a hand edit) would ask for
    // a drawable of gigabytes: the window fits the largest display, keeping its shape.
    const DisplayLimit limit = LargestDisplay(driver && std::strcmp(driver, "offscreen") == 0);
    const WindowState asked{.width = std::max(1, options_.width), .height = std::max(1, options_.height)};
    const WindowState fitted = asked.FitTo(limit.width, limit.height);
    if (fitted.width != asked.width || fitted.height != asked.height) {
        Log("Window: " + std::to_string(asked.width) + " x " + std::to_string(asked.height) + " is larger than " +
            limit.what + " (" + std::to_string(limit.width) + " x " + std::to_string(limit.height) +
            "); the window opens at " + std::to_string(fitted.width) + " x " + std::to_string(fitted.height));
        options_.width = fitted.width;
        options_.height = fitted.height;
    }
    // High-DPI screens get a drawable of their full pixel size, so the game draws sharp. On a
    // display the window is shown once its first frame is drawn.
    Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI;
    shown_ = driver && std::strcmp(driver, "offscreen") == 0;
    if (!shown_) flags |= SDL_WINDOW_HIDDEN;
    if (options_.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (options_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               std::max(1, options_.width), std::max(1, options_.height), flags);
    if (!window_) {
        failure_ = std::string("cannot open the window: ") + SDL_GetError();
        Log("SDL: " + failure_);
        return false;
    }
    return true;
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

WindowMetrics SdlBackend::Metrics() const {
    WindowMetrics m;
    if (window_) SDL_GetWindowSize(window_, &m.pointWidth, &m.pointHeight);
    m.pixelWidth = graphics_->OutputWidth();
    m.pixelHeight = graphics_->OutputHeight();
    return m;
}

WindowState SdlBackend::CurrentWindowState() const {
    WindowState state;
    state.width = system_->windowedWidth();
    state.height = system_->windowedHeight();
    state.fullscreen = system_->IsFullscreen();
    return state;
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
                // A new size, or a screen of another pixel density: the drawable changed.
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED ||
                    e.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED) {
                    graphics_->RefreshOutputSize();
                    system_->NoteWindowedSize();
                }
                // What was presented is gone, or must be shown again.
                if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SHOWN ||
                    e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                    e.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED)
                    graphics_->MarkContentLost();
                if (e.window.event == SDL_WINDOWEVENT_CLOSE) open = false;
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                if (e.type == SDL_KEYDOWN && e.key.repeat != 0) break;  // a held key is one press
                input.FeedKey(ToKeyCode(e.key.keysym), e.type == SDL_KEYDOWN);
                break;
            }
            // Mouse positions are whole window points; the middle of the point is where it is.
            case SDL_MOUSEMOTION: {
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                const Vector2 point{static_cast<float>(e.motion.x) + 0.5f, static_cast<float>(e.motion.y) + 0.5f};
                input.FeedMouseMove(Metrics().PointToPixel(point));
                break;
            }
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
                const Vector2 point{static_cast<float>(e.button.x) + 0.5f, static_cast<float>(e.button.y) + 0.5f};
                input.FeedMouseButton(e.type == SDL_MOUSEBUTTONDOWN, Metrics().PointToPixel(point));
                break;
            }
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
                // Finger positions are 0..1 over the window.
                const Vector2 pos = Metrics().FractionToPixel({e.tfinger.x, e.tfinger.y});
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
    // The window opens hidden and is shown once its first frame is drawn; the window system's
    // expose then has that picture drawn again on screen.
    const std::uint64_t presents = graphics_->Stats().framesPresented;
    if (window_ && !shown_ && presents > 0) {
        SDL_ShowWindow(window_);  // returns once the window system has mapped it
        shown_ = true;
        FrameLog::Shown();
    }
    const bool presented = presents != presentsSeen_;
    presentsSeen_ = presents;
    // Frames that present are paced at their present (by vsync, or by the graphics' own wait),
    // so that the pictures reach the screen evenly however long each took to draw; a frame that
    // presents nothing is paced here.
    graphics_->SetPresentInterval(targetFrameRate > 0 ? 1.0 / targetFrameRate : 0.0);
    std::uint64_t now = SDL_GetPerformanceCounter();
    if (lastCounter_ == 0) {  // the first frame: nothing to measure yet
        lastCounter_ = now;
        return targetFrameRate > 0 ? 1.0 / targetFrameRate : 1.0 / 60.0;
    }
    if (targetFrameRate > 0 && !(presented && PacedAtPresent(targetFrameRate))) {
        const auto period = static_cast<std::uint64_t>(frequency / targetFrameRate);
        const std::uint64_t due = lastCounter_ + period;
        if (now < due) {
            // One sleep for the whole wait: it overshoots by some tens of microseconds, which
            // the frame's measured time takes in.
            std::this_thread::sleep_for(std::chrono::duration<double>(static_cast<double>(due - now) / frequency));
            now = SDL_GetPerformanceCounter();
        }
    }
    const double delta = static_cast<double>(now - lastCounter_) / frequency;
    lastCounter_ = now;
    return std::min(delta, kMaxFrameDelta);
}

bool SdlBackend::PacedAtPresent(int targetFrameRate) const {
    if (!graphics_->vsync()) return true;  // the graphics wait out the interval themselves
    SDL_DisplayMode mode{};
    const int display = window_ ? SDL_GetWindowDisplayIndex(window_) : -1;
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0 || mode.refresh_rate <= 0) return false;
    // A display much faster than the rate asked for would run the frames too often.
    return mode.refresh_rate <= targetFrameRate * 1.1;
}

double SdlBackend::WaitForEvent(double seconds) {
    if (!window_ || !(seconds > 0.0)) return 0.0;
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    const std::uint64_t start = SDL_GetPerformanceCounter();
    if (realEventWait_) {
        // The video driver blocks on the display connection: no wake-ups until something comes.
        if (std::isinf(seconds)) {
            SDL_WaitEvent(nullptr);
        } else {
            SDL_WaitEventTimeout(nullptr, static_cast<int>(std::min(std::ceil(seconds * 1000.0), double{INT_MAX / 2})));
        }
    } else {
        // Off screen nothing arrives but what the process sends itself (a quit): look now and then.
        const std::uint64_t end =
            std::isinf(seconds) ? UINT64_MAX : start + static_cast<std::uint64_t>(seconds * frequency);
        for (;;) {
            SDL_PumpEvents();
            if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) break;
            const std::uint64_t now = SDL_GetPerformanceCounter();
            if (now >= end) break;
            const double leftMs = static_cast<double>(end - now) * 1000.0 / frequency;
            SDL_Delay(static_cast<Uint32>(std::min<double>(kPolledWaitMs, std::ceil(leftMs))));
        }
    }
    const std::uint64_t waited = SDL_GetPerformanceCounter() - start;
    if (lastCounter_ != 0) lastCounter_ += waited;  // the next frame's time leaves the wait out
    return static_cast<double>(waited) / frequency;
}

bool SdlBackend::IsVisible() const {
    if (!window_) return true;  // nothing to wait for: PollEvents ends the run
    const Uint32 flags = SDL_GetWindowFlags(window_);
    if (flags & SDL_WINDOW_MINIMIZED) return false;
    return !(shown_ && (flags & SDL_WINDOW_HIDDEN));
}

}  // namespace engine
