// SPDX-License-Identifier: MIT
#pragma once

// Input as the game reads it: the first touch with its phase, the mouse's left button and the
// keyboard. Positions are window pixels with the origin at the BOTTOM left.
//
// Backends feed raw events between frames (Feed*), the world closes the frame's state (EndPoll)
// before any component runs; then the read functions answer for the whole frame.

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// The keys the engine tells apart, by what they type in the keyboard's layout (Z is the key that
// types "z"; on a layout without Latin letters, the key where Z sits). Every other key reads as
// None and is not reported.
enum class KeyCode {
    None,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    Escape, Return, KeypadEnter, Space, Tab, Backspace, Delete,
    UpArrow, DownArrow, LeftArrow, RightArrow,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
    Count  // not a key: the number of codes
};

// "Escape", "Z", "F11" ... (for log lines and test messages).
std::string_view ToString(KeyCode key);

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    Vector2 position;
};

class InputState {
public:
    // --- read side (components) ---
    int touchCount() const { return static_cast<int>(touches_.size()); }
    Touch GetTouch(int index) const { return touches_.at(static_cast<std::size_t>(index)); }
    Vector2 mousePosition() const { return mousePosition_; }
    bool GetMouseButtonDown(int button) const { return button == 0 && leftPressed_; }
    bool GetMouseButtonUp(int button) const { return button == 0 && leftReleased_; }
    bool GetMouseButton(int button) const { return button == 0 && leftHeld_; }
    // The key went down this frame / is held / went up this frame. A key held down long enough
    // to repeat is still one press: backends feed no repeats.
    bool GetKeyDown(KeyCode key) const { return Key(key).pressed; }
    bool GetKey(KeyCode key) const { return Key(key).held; }
    bool GetKeyUp(KeyCode key) const { return Key(key).released; }
    // Either Ctrl, either Shift, either Alt key held this frame.
    bool control() const { return GetKey(KeyCode::LeftControl) || GetKey(KeyCode::RightControl); }
    bool shift() const { return GetKey(KeyCode::LeftShift) || GetKey(KeyCode::RightShift); }
    bool alt() const { return GetKey(KeyCode::LeftAlt) || GetKey(KeyCode::RightAlt); }

    // --- feed side (backends and tests), between frames ---
    // Finger events in window pixels, bottom-left origin. A finger that was down and did not
    // move since the last frame reads as Stationary.
    void FeedFingerDown(int fingerId, Vector2 pos);
    void FeedFingerMove(int fingerId, Vector2 pos);
    void FeedFingerUp(int fingerId, Vector2 pos);
    void FeedFingerCancel(int fingerId, Vector2 pos);
    void FeedMouseMove(Vector2 pos);
    void FeedMouseButton(bool down, Vector2 pos);
    // A key went down or up. A second "down" without an "up" between (a repeat) is ignored, as
    // is an "up" for a key that is not down.
    void FeedKey(KeyCode key, bool down);

    // Called by the world once per frame before anything reads: turns the events fed since the
    // last frame into this frame's state.
    void EndPoll();

    // Whether this frame's view differs from the last one's: a touch began, moved, ended or went
    // away, the mouse moved, the button or a key changed. A finger or a key held still is no
    // change.
    bool changedThisFrame() const { return changed_; }
    // Whether events fed so far still wait to be shown by a later frame (a press and its release
    // fed together are shown one frame apart; an ended touch leaves the view a frame later).
    bool HasPendingChanges() const;

private:
    struct Finger {
        int id = 0;
        Vector2 downPos;       // where it touched down: shown with Began
        Vector2 latestPos;     // the last position fed
        Vector2 shownPos;      // the position this frame's view shows
        bool shown = false;    // Began has been shown
        bool liftPending = false;    // up or cancel fed, not shown yet
        bool cancelPending = false;
        bool lifted = false;   // Ended or Canceled shown this frame; gone at the next EndPoll
    };
    struct ButtonChange {
        bool down = false;
        Vector2 pos;
    };
    struct KeyState {
        bool held = false;
        bool pressed = false;
        bool released = false;
        bool fedHeld = false;  // the key after every change fed so far
    };
    struct KeyChange {
        KeyCode key = KeyCode::None;
        bool down = false;
    };
    static constexpr std::size_t kKeyCount = static_cast<std::size_t>(KeyCode::Count);
    const KeyState& Key(KeyCode key) const;
    KeyState& Key(KeyCode key);
    bool EndPollKeys();  // whether a key changed
    Finger* LiveFinger(int fingerId);  // the newest record of that finger not yet lifted

    std::vector<Finger> fingers_;      // in the order they touched down
    std::vector<Touch> touches_;       // this frame's view
    Vector2 mousePosition_;            // this frame's view
    Vector2 mouseLatest_;              // the last position fed
    bool leftHeld_ = false;
    bool leftPressed_ = false;
    bool leftReleased_ = false;
    // Button changes fed since the last frame, shown one per frame so that a press and a
    // release fed together are both seen.
    std::vector<ButtonChange> buttonChanges_;
    bool fedHeld_ = false;             // the button after every change fed so far
    std::array<KeyState, kKeyCount> keys_{};
    // Key changes fed since the last frame, in order; each frame shows one change per key, so
    // that a press and a release fed together are both seen (keys apart change in one frame:
    // Ctrl and Z pressed together read as Ctrl+Z).
    std::vector<KeyChange> keyChanges_;
    bool changed_ = false;
};

// Static facade over the current world's input, named as component code expects.
struct Input {
    static int touchCount();
    static Touch GetTouch(int index);
    static Vector2 mousePosition();
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static bool GetMouseButton(int button);
    static bool GetKeyDown(KeyCode key);
    static bool GetKey(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool isMobilePlatform();
};

}  // namespace engine
