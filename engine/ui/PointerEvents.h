// SPDX-License-Identifier: MIT
#pragma once

// Pointer events of the UI event system. A component receives them by deriving from the handler
// interfaces it wants. An event goes to the first object, from the topmost raycast target under
// the pointer upwards through its parents, that has an enabled component with a handler of that
// kind; every such component on that object receives it.

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

struct PointerEventData {
    int pointerId = -1;          // -1 for the mouse, else the finger id
    Vector2 position;            // window pixels, bottom-left origin
    Vector2 pressPosition;       // where the press began
    Ref<GameObject> pointerCurrentRaycast;  // topmost raycast target under the pointer now
    Ref<GameObject> pointerPress;           // the object that took the press
    bool eligibleForClick = false;          // an up that will be followed by a click
};

class IPointerDownHandler {
public:
    virtual void OnPointerDown(const PointerEventData& event) = 0;

protected:
    virtual ~IPointerDownHandler() = default;
};

// Sent to the object that took the press, wherever the pointer is released (so a held state can
// always end); a cancelled touch sends it too.
class IPointerUpHandler {
public:
    virtual void OnPointerUp(const PointerEventData& event) = 0;

protected:
    virtual ~IPointerUpHandler() = default;
};

// Sent when the pointer is released over the same click handler object that took the press.
class IPointerClickHandler {
public:
    virtual void OnPointerClick(const PointerEventData& event) = 0;

protected:
    virtual ~IPointerClickHandler() = default;
};

}  // namespace engine
