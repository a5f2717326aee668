#include "engine/input/Input.h"

#include "engine/core/World.h"
#include "engine/system/SystemServices.h"

namespace engine {

// ---------------------------------------------------------------- feed side

InputState::Finger* InputState::LiveFinger(int fingerId) {
    for (auto it = fingers_.rbegin(); it != fingers_.rend(); ++it)
        if (it->id == fingerId && !it->liftPending && !it->lifted) return &*it;
    return nullptr;
}

void InputState::FeedFingerDown(int fingerId, Vector2 pos) {
    // A second "down" for a finger that is already down (a lost up event) only moves it.
    if (Finger* f = LiveFinger(fingerId)) {
        f->latestPos = pos;
        return;
    }
    Finger f;
    f.id = fingerId;
    f.downPos = pos;
    f.latestPos = pos;
    fingers_.push_back(f);
}

void InputState::FeedFingerMove(int fingerId, Vector2 pos) {
    if (Finger* f = LiveFinger(fingerId)) f->latestPos = pos;
}

void InputState::FeedFingerUp(int fingerId, Vector2 pos) {
    if (Finger* f = LiveFinger(fingerId)) {
        f->latestPos = pos;
        f->liftPending = true;
    }
}

void InputState::FeedFingerCancel(int fingerId, Vector2 pos) {
    if (Finger* f = LiveFinger(fingerId)) {
        f->latestPos = pos;
        f->liftPending = true;
        f->cancelPending = true;
    }
}

void InputState::FeedMouseMove(Vector2 pos) { mouseLatest_ = pos; }

void InputState::FeedMouseButton(bool down, Vector2 pos) {
    mouseLatest_ = pos;
    if (down == fedHeld_) return;  // a repeated press or a release without a press
    fedHeld_ = down;
    buttonChanges_.push_back({down, pos});
}

// ---------------------------------------------------------------- the frame's view

void InputState::EndPoll() {
    // Fingers: a lifted finger was shown as Ended/Canceled last frame and is gone now. A finger
    // shows Began in the frame after it touched down even if it also went up before that frame:
    // the lift is shown one frame later, so a quick tap is never lost.
    std::erase_if(fingers_, [](const Finger& f) { return f.lifted; });
    touches_.clear();
    touches_.reserve(fingers_.size());
    for (Finger& f : fingers_) {
        TouchPhase phase;
        if (!f.shown) {
            f.shown = true;
            f.shownPos = f.downPos;
            phase = TouchPhase::Began;
        } else if (f.liftPending) {
            f.lifted = true;
            f.shownPos = f.latestPos;
            phase = f.cancelPending ? TouchPhase::Canceled : TouchPhase::Ended;
        } else if (f.latestPos != f.shownPos) {
            f.shownPos = f.latestPos;
            phase = TouchPhase::Moved;
        } else {
            phase = TouchPhase::Stationary;
        }
        touches_.push_back({f.id, phase, f.shownPos});
    }

    // Mouse: one button change per frame, the oldest first. While more changes wait, the frame
    // shows the position of its own change; the last one shows the latest position.
    leftPressed_ = false;
    leftReleased_ = false;
    mousePosition_ = mouseLatest_;
    if (!buttonChanges_.empty()) {
        const ButtonChange change = buttonChanges_.front();
        buttonChanges_.erase(buttonChanges_.begin());
        leftHeld_ = change.down;
        leftPressed_ = change.down;
        leftReleased_ = !change.down;
        if (!buttonChanges_.empty()) mousePosition_ = change.pos;
    }
}

// ---------------------------------------------------------------- facade

int Input::touchCount() { return World::Current().input().touchCount(); }
Touch Input::GetTouch(int index) { return World::Current().input().GetTouch(index); }
Vector2 Input::mousePosition() { return World::Current().input().mousePosition(); }
bool Input::GetMouseButtonDown(int button) { return World::Current().input().GetMouseButtonDown(button); }
bool Input::GetMouseButtonUp(int button) { return World::Current().input().GetMouseButtonUp(button); }
bool Input::GetMouseButton(int button) { return World::Current().input().GetMouseButton(button); }
bool Input::isMobilePlatform() { return World::Current().backend().system().IsMobilePlatform(); }

}  // namespace engine
