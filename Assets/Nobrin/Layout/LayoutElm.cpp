// SPDX-License-Identifier: MIT
#include "Nobrin/Layout/LayoutElm.h"

#include "engine/core/Transform.h"

// Applies a row's size and place to the element's transform; scale is local, so a parent's scale
// still counts.
void LayoutElm::UpdateSize(float size) { transform()->SetLocalScale({size, size, size}); }

void LayoutElm::UpdatePosition(engine::Vector3 pos) {
    const engine::Vector3 current = transform()->position();
    transform()->SetPosition({pos.x, pos.y, current.z});
}
