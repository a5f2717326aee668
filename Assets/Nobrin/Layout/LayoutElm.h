// SPDX-License-Identifier: MIT
#pragma once

// One element of a HorizontalGroup row.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class LayoutElm : public engine::Component {
public:
    // The element's local scale becomes (size, size, size).
    void UpdateSize(float size);
    // Moves the element to pos's world x and y, keeping its own world z.
    void UpdatePosition(engine::Vector3 pos);
};
