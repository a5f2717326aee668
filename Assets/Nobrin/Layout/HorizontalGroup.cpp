// SPDX-License-Identifier: MIT
#include "Nobrin/Layout/HorizontalGroup.h"

#include "engine/core/Transform.h"

// Lays out a row by pushing one shared size, then computed world positions, into its elements.
// Nothing here repeats the layout when the size or list changes.
void HorizontalGroup::Init() {
    UpdateSize();
    UpdateOffset();
}

void HorizontalGroup::UpdateSize() {
    for (const auto& element : elements)
        if (element) element->UpdateSize(elementSize);
}

void HorizontalGroup::UpdateOffset() {
    const float s = elementSize;
    const float n = static_cast<float>(elements.size());
    const float y = transform()->position().y;
    for (std::size_t i = 0; i < elements.size(); ++i) {
        if (!elements[i]) continue;  // a destroyed element keeps its place in the row empty
        // With s = 2 and n = 3 the centres fall at -2, 0 and 2.
        const float x = s * static_cast<float>(i) + 0.5f * s - 0.5f * s * n;
        elements[i]->UpdatePosition({x, y, 0.0f});
    }
}
