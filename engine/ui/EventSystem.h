// SPDX-License-Identifier: MIT
#pragma once

// Sends pointer down, up and click to the UI. The pointer is the first touch on a mobile platform
// and the mouse's left button elsewhere. Each press finds the topmost raycast target under the
// pointer (the last one drawn, across every canvas, whose Graphic has raycastTarget on and whose
// CanvasGroups block raycasts); an element that blocks touches therefore hides everything below
// it. Events then go to handlers from that element upwards (see PointerEvents.h). A click needs
// the release over the same click handler object that took the press.
//
// The world calls Process once per frame, after input is read and before Update, so buttons act
// before game code looks at the same press.

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class World;

class EventSystem {
public:
    explicit EventSystem(World& world);
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    void Process();

    // Whether the pointer is over a raycast target this frame (the game ignores such touches).
    bool IsPointerOverUI() const { return overUI_; }
    // The topmost raycast target under a screen point (window pixels, bottom-left origin).
    GameObject* Raycast(Vector2 screen) const;
    // Whether a press is being held on some element.
    bool isPressing() const { return pressing_; }

private:
    void PointerDown(int pointerId, Vector2 position);
    void PointerUp(Vector2 position, bool allowClick);

    World& world_;
    bool overUI_ = false;
    bool pressing_ = false;
    PointerEventData data_;
    Ref<GameObject> upTarget_;
    Ref<GameObject> clickTarget_;
};

}  // namespace engine
