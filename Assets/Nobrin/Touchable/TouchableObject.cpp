// SPDX-License-Identifier: MIT
#include "Nobrin/Touchable/TouchableObject.h"

#include "Nobrin/Touchable/SelectObject.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"

namespace Nobrin::Touchable {

using engine::Input;
using engine::TouchPhase;
using engine::Vector2;
using engine::Vector3;

// Turns the first touch, or the left mouse button off mobile, into OnTouch handler calls, at most
// one per frame from Update. The base handlers keep the drag flag and last position, and ReadMouse
// picks the next event from them: if an override of OnTouchBegan skips the base call, no mouse
// move or end follows. SelectObject stands apart from this flow and answers what lies under a
// screen point.
void TouchableObject::Awake() {
    isDragging_ = false;
    prevTouchPos_ = {0, 0};
}

void TouchableObject::Update() {
    if (Input::isMobilePlatform()) {
        ReadTouches();
    } else {
        ReadMouse();
    }
}

void TouchableObject::ReadTouches() {
    if (Input::touchCount() == 0) return;
    const engine::Touch touch = Input::GetTouch(0);  // further fingers are ignored
    switch (touch.phase) {
        case TouchPhase::Began: OnTouchBegan(touch.position); break;
        case TouchPhase::Moved: OnTouchMoved(touch.position); break;
        case TouchPhase::Stationary: OnTouchStationary(touch.position); break;
        case TouchPhase::Ended: OnTouchEnded(touch.position); break;
        case TouchPhase::Canceled: OnTouchCanceled(touch.position); break;
    }
}

void TouchableObject::ReadMouse() {
    const Vector2 pos = Input::mousePosition();
    // The release is tested before the press, so a frame that reports both ends the drag and
    // ignores the press.
    if (Input::GetMouseButtonUp(0)) {
        if (isDragging_) OnTouchEnded(pos);
        return;
    }
    if (Input::GetMouseButtonDown(0)) {
        if (!isDragging_) OnTouchBegan(pos);
        return;
    }
    if (Input::GetMouseButton(0) && isDragging_) {
        // The mouse reports no phase, so it is worked out from the last position: (10, 5) then
        // (10, 6) is a move, (10, 5) again is stationary.
        if (pos.x != prevTouchPos_.x || pos.y != prevTouchPos_.y) {
            OnTouchMoved(pos);
        } else {
            OnTouchStationary(pos);
        }
    }
}

void TouchableObject::OnTouchBegan(Vector2 touchPos) {
    prevTouchPos_ = touchPos;
    isDragging_ = true;
}

void TouchableObject::OnTouchMoved(Vector2 touchPos) { prevTouchPos_ = touchPos; }

void TouchableObject::OnTouchEnded(Vector2 /*touchPos*/) {
    isDragging_ = false;
    prevTouchPos_ = {0, 0};
}

void TouchableObject::OnTouchStationary(Vector2 /*touchPos*/) {}

void TouchableObject::OnTouchCanceled(Vector2 touchPos) { OnTouchEnded(touchPos); }

Touchable::SelectObject* TouchableObject::SelectObject(Vector2 pos) const {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return nullptr;
    const Vector3 world = camera->ScreenToWorldPoint(Vector3(pos.x, pos.y, 0.0f));
    // A ray of no length: every collider that contains the point, topmost first.
    const auto hits = engine::World::Current().physics().RaycastAll(world.xy(), Vector2(0, 0), 0.0f);
    for (engine::BoxCollider2D* hit : hits) {
        // A hit without a SelectObject is passed over and does not hide a selectable one below it.
        if (auto* selectable = hit->gameObject()->GetComponent<Touchable::SelectObject>()) return selectable;
    }
    return nullptr;
}

}  // namespace Nobrin::Touchable
