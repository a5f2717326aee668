#pragma once

// Input as the game reads it: the first touch with its phase, and the mouse's left button.
// Positions are window pixels with the origin at the BOTTOM left.
//
// Backends feed raw events between frames (Begin/Feed*), the world closes the frame's state
// (EndPoll) before any component runs; then the read functions answer for the whole frame.

#include <optional>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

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

    // --- feed side (backends and tests), between frames ---
    // Finger events in window pixels, bottom-left origin. A finger that was down and did not
    // move since the last frame reads as Stationary.
    void FeedFingerDown(int fingerId, Vector2 pos);
    void FeedFingerMove(int fingerId, Vector2 pos);
    void FeedFingerUp(int fingerId, Vector2 pos);
    void FeedFingerCancel(int fingerId, Vector2 pos);
    void FeedMouseMove(Vector2 pos);
    void FeedMouseButton(bool down, Vector2 pos);

    // Called by the world once per frame before anything reads: turns the events fed since the
    // last frame into this frame's state.
    void EndPoll();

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
};

// Static facade over the current world's input, named as component code expects.
struct Input {
    static int touchCount();
    static Touch GetTouch(int index);
    static Vector2 mousePosition();
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static bool GetMouseButton(int button);
    static bool isMobilePlatform();
};

}  // namespace engine
