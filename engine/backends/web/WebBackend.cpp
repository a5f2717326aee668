// SPDX-License-Identifier: MIT
#include "engine/backends/web/WebBackend.h"

#include <algorithm>
#include <string_view>

#include "engine/backends/web/WebAudio.h"
#include "engine/backends/web/WebGraphics.h"
#include "engine/backends/web/WebImports.h"
#include "engine/backends/web/WebSystem.h"
#include "engine/input/Input.h"

namespace engine {
namespace {

// Turns the page's queued events into game input and its frame times into time steps. For a frame,
// BeginFrameAt must come first, as the other timing methods read the start it stores. WaitForEvent
// has to run before NextFrameDelta: it moves lastFrameStart_ past the idle time, and
// NextFrameDelta then measures what is left and makes this frame the new starting point.
constexpr double kMaxFrameDelta = 0.1;  // a stall is one slow frame

// The numbers lumiq_input_next writes as an event's type; the page must use the same ones.
enum EventType { kDown = 1, kMove = 2, kUp = 3, kCancel = 4, kKeyDown = 5, kKeyUp = 6 };

// The key by what it types (KeyboardEvent.key); a layout without Latin letters by where it sits
// (KeyboardEvent.code), so Ctrl+Z stays on the key that types "z" on a US keyboard.
KeyCode ToKeyCode(std::string_view key, std::string_view code) {
    // Both cases give the same key. A Cyrillic letter takes two bytes in UTF-8, so it skips this
    // block and is found by its place at the end.
    if (key.size() == 1) {
        const char c = key[0];
        if (c >= 'a' && c <= 'z') return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (c - 'a'));
        if (c >= 'A' && c <= 'Z') return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (c - 'A'));
        if (c >= '0' && c <= '9') return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (c - '0'));
        if (c == ' ') return KeyCode::Space;
    }
    if (key.size() >= 2 && key.size() <= 3 && key[0] == 'F' && key[1] >= '1' && key[1] <= '9') {
        // "F5" gives 5 and "F12" gives 1 * 10 + 2 = 12. "F13" is out of range and ends as None.
        const int n = key.size() == 2 ? key[1] - '0' : (key[1] - '0') * 10 + (key[2] - '0');
        if (n >= 1 && n <= 12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + n - 1);
    }
    if (key == "Escape") return KeyCode::Escape;
    // Both Enter keys type the same, so the place tells them apart.
    if (key == "Enter") return code == "NumpadEnter" ? KeyCode::KeypadEnter : KeyCode::Return;
    if (key == "Tab") return KeyCode::Tab;
    if (key == "Backspace") return KeyCode::Backspace;
    if (key == "Delete") return KeyCode::Delete;
    if (key == "ArrowUp") return KeyCode::UpArrow;
    if (key == "ArrowDown") return KeyCode::DownArrow;
    if (key == "ArrowLeft") return KeyCode::LeftArrow;
    if (key == "ArrowRight") return KeyCode::RightArrow;
    if (code == "ShiftLeft") return KeyCode::LeftShift;
    if (code == "ShiftRight") return KeyCode::RightShift;
    if (code == "ControlLeft") return KeyCode::LeftControl;
    if (code == "ControlRight") return KeyCode::RightControl;
    if (code == "AltLeft") return KeyCode::LeftAlt;
    if (code == "AltRight") return KeyCode::RightAlt;
    // Comes last, so what a key types wins over where it sits: an "a" typed on KeyQ is A.
    if (code.size() == 4 && code.substr(0, 3) == "Key" && code[3] >= 'A' && code[3] <= 'Z')
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (code[3] - 'A'));
    return KeyCode::None;
}

}  // namespace

WebBackend::WebBackend()
    : graphics_(std::make_unique<WebGraphics>()),
      audio_(std::make_unique<WebAudio>()),
      system_(std::make_unique<WebSystem>()) {}

// Defined here because the header only declares the three classes, and unique_ptr needs them
// complete to delete them.
WebBackend::~WebBackend() = default;

IGraphics& WebBackend::graphics() { return *graphics_; }
IAudioDevice& WebBackend::audio() { return *audio_; }
ISystemServices& WebBackend::system() { return *system_; }

bool WebBackend::PollEvents(InputState& input) {
    // Refreshed first, so the height used to flip y is the current one.
    graphics_->Refresh();
    const bool mobile = system_->IsMobilePlatform();
    const float height = static_cast<float>(graphics_->OutputHeight());
    int type = 0, pointer = 0, id = 0;
    float x = 0.0f, y = 0.0f;
    char key[32] = {}, code[32] = {};
    while (lumiq_input_next(&type, &pointer, &id, &x, &y, key, code) != 0) {
        // The page counts y from the top: 100 on a page 800 high becomes 700.
        const Vector2 pos{x, height - y};
        if (type == kKeyDown || type == kKeyUp) {
            const KeyCode k = ToKeyCode(key, code);
            if (k != KeyCode::None) input.FeedKey(k, type == kKeyDown);
            continue;
        }
        // One kind of pointer for the game: fingers on a phone, the mouse on a desktop.
        if (mobile) {
            if (type == kDown) input.FeedFingerDown(id, pos);
            if (type == kMove) input.FeedFingerMove(id, pos);
            if (type == kUp) input.FeedFingerUp(id, pos);
            if (type == kCancel) input.FeedFingerCancel(id, pos);
        } else {
            if (type == kDown) input.FeedMouseButton(true, pos);
            if (type == kMove) input.FeedMouseMove(pos);
            // A cancelled pointer releases the button too, or the game would see it held on.
            if (type == kUp || type == kCancel) input.FeedMouseButton(false, pos);
        }
    }
    return true;  // a page is never closed by the game's loop
}

double WebBackend::WaitForEvent(double /*seconds*/) {
    if (lastFrameStart_ < 0.0) return 0.0;
    // With the last frame at 1000 ms, this one at 1500 and a step of 1/60 s, the wait is about
    // 0.483 s. A frame that came within one step counts as no wait.
    const double waited = std::max(0.0, (frameStart_ - lastFrameStart_) / 1000.0 - step_);
    // Moves the last start to about 1483 ms in that example, so NextFrameDelta returns one step
    // and the wait is not counted twice.
    lastFrameStart_ += waited * 1000.0;
    return waited;
}

double WebBackend::NextFrameDelta(int targetFrameRate) {
    const double step = targetFrameRate > 0 ? 1.0 / targetFrameRate : 1.0 / 60.0;
    step_ = step;
    double delta = step;
    // A 700 ms stall counts as 0.1 s, and a clock that went backwards as 0.
    if (lastFrameStart_ >= 0.0) delta = std::clamp((frameStart_ - lastFrameStart_) / 1000.0, 0.0, kMaxFrameDelta);
    lastFrameStart_ = frameStart_;
    return delta;
}

}  // namespace engine
