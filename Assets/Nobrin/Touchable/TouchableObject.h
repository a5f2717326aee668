// SPDX-License-Identifier: MIT
#pragma once

// An object that receives the game's touch events. Every frame it reads the first touch on a
// phone, or the mouse elsewhere, and calls the handler for what happened; a derived class (the
// board) overrides the handlers it needs and calls the base ones to keep the drag state right.
//
// A tap is a touch that begins and ends over the same thing: there is no distance, time or
// movement threshold.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Nobrin::Touchable {

class SelectObject;

class TouchableObject : public engine::Component {
public:
    // A touch (or a press of the left mouse button) that this object accepted is under way.
    bool IsDragging() const { return isDragging_; }
    // The last position seen of that touch, in screen pixels; (0, 0) when none.
    engine::Vector2 PrevTouchPos() const { return prevTouchPos_; }

    // The selectable object under a screen position, or none: the first hit of the physics
    // query (topmost first) whose object carries a SelectObject.
    Touchable::SelectObject* SelectObject(engine::Vector2 pos) const;

    void Awake() override;
    void Update() override;

    virtual void OnTouchBegan(engine::Vector2 touchPos);
    virtual void OnTouchMoved(engine::Vector2 touchPos);
    virtual void OnTouchEnded(engine::Vector2 touchPos);
    virtual void OnTouchStationary(engine::Vector2 touchPos);
    // A touch the system took away ends like any other: the derived ended handler runs.
    virtual void OnTouchCanceled(engine::Vector2 touchPos);

private:
    void ReadTouches();
    void ReadMouse();

    bool isDragging_ = false;
    engine::Vector2 prevTouchPos_;
};

}  // namespace Nobrin::Touchable
