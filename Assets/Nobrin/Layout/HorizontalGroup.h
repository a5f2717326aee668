// SPDX-License-Identifier: MIT
#pragma once

// A row of equal-size elements, centred on world x = 0 at the group's world y. The tray reads
// its element size as the size at which tiles stand in its slots.

#include <vector>

#include "Nobrin/Layout/LayoutElm.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

class HorizontalGroup : public engine::Component {
public:
    float ElementSize() const { return elementSize; }

    // UpdateSize, then UpdateOffset.
    void Init();
    // Every element's local scale becomes elementSize on all three axes.
    void UpdateSize();
    // Element i of n goes to world x = s*i + s/2 - s*n/2 (s the element size), at the group's
    // world y, each keeping its own world z.
    void UpdateOffset();

    float elementSize = 1.0f;
    std::vector<engine::Ref<LayoutElm>> elements;
};
