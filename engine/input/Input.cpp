// SPDX-License-Identifier: MIT
#include "engine/input/Input.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "engine/core/World.h"
#include "engine/system/SystemServices.h"

namespace engine {

namespace {

constexpr std::string_view kKeyNames[] = {
    "None",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T", "U", "V",
    "W", "X", "Y", "Z",
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
    "Escape", "Return", "KeypadEnter", "Space", "Tab", "Backspace", "Delete",
    "UpArrow", "DownArrow", "LeftArrow", "RightArrow",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
    "LeftShift", "RightShift", "LeftControl", "RightControl", "LeftAlt", "RightAlt",
};
static_assert(std::size(kKeyNames) == static_cast<std::size_t>(KeyCode::Count), "one name per key code");

bool IsKey(KeyCode key) { return key > KeyCode::None && key < KeyCode::Count; }

}  // namespace

std::string_view ToString(KeyCode key) {
    return IsKey(key) ? kKeyNames[static_cast<std::size_t>(key)] : kKeyNames[0];
}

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

const InputState::KeyState& InputState::Key(KeyCode key) const {
    static const KeyState none{};
    return IsKey(key) ? keys_[static_cast<std::size_t>(key)] : none;
}

InputState::KeyState& InputState::Key(KeyCode key) { return keys_[static_cast<std::size_t>(key)]; }

void InputState::FeedKey(KeyCode key, bool down) {
    if (!IsKey(key)) return;
    KeyState& state = Key(key);
    if (down == state.fedHeld) return;  // a repeat, or a release without a press
    state.fedHeld = down;
    keyChanges_.push_back({key, down});
}

// ---------------------------------------------------------------- the frame's view

void InputState::EndPoll() {
    // Fingers: a lifted finger was shown as Ended/Canceled last frame and is gone now. A finger
    // shows Began in the frame after it touched down even if it also went up before that frame:
    // the lift is shown one frame later, so a quick tap is never lost.
    const std::size_t touchesBefore = touches_.size();
    const Vector2 mouseBefore = mousePosition_;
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

    const bool keysChanged = EndPollKeys();
    changed_ = keysChanged || leftPressed_ || leftReleased_ || mousePosition_ != mouseBefore ||
               touches_.size() != touchesBefore ||
               std::any_of(touches_.begin(), touches_.end(),
                           [](const Touch& t) { return t.phase != TouchPhase::Stationary; });
}

bool InputState::HasPendingChanges() const {
    if (!buttonChanges_.empty() || !keyChanges_.empty() || mouseLatest_ != mousePosition_) return true;
    return std::any_of(fingers_.begin(), fingers_.end(), [](const Finger& f) {
        return !f.shown || f.liftPending || f.latestPos != f.shownPos;  // lifted ones leave next frame
    });
}

bool InputState::EndPollKeys() {
    for (KeyState& k : keys_) k.pressed = k.released = false;
    const bool anyChange = !keyChanges_.empty();
    // The oldest change of each key; later changes of a key that already changed wait.
    std::array<bool, kKeyCount> changed{};
    std::vector<KeyChange> waiting;
    for (const KeyChange& change : keyChanges_) {
        const auto index = static_cast<std::size_t>(change.key);
        if (changed[index]) {
            waiting.push_back(change);
            continue;
        }
        changed[index] = true;
        KeyState& state = keys_[index];
        state.held = change.down;
        state.pressed = change.down;
        state.released = !change.down;
    }
    keyChanges_ = std::move(waiting);
    return anyChange;
}

// ---------------------------------------------------------------- facade

int Input::touchCount() { return World::Current().input().touchCount(); }
Touch Input::GetTouch(int index) { return World::Current().input().GetTouch(index); }
Vector2 Input::mousePosition() { return World::Current().input().mousePosition(); }
bool Input::GetMouseButtonDown(int button) { return World::Current().input().GetMouseButtonDown(button); }
bool Input::GetMouseButtonUp(int button) { return World::Current().input().GetMouseButtonUp(button); }
bool Input::GetMouseButton(int button) { return World::Current().input().GetMouseButton(button); }
bool Input::GetKeyDown(KeyCode key) { return World::Current().input().GetKeyDown(key); }
bool Input::GetKey(KeyCode key) { return World::Current().input().GetKey(key); }
bool Input::GetKeyUp(KeyCode key) { return World::Current().input().GetKeyUp(key); }
bool Input::isMobilePlatform() { return World::Current().backend().system().IsMobilePlatform(); }

}  // namespace engine
