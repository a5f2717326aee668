// SPDX-License-Identifier: MIT
#include "engine/render/SpriteRenderer.h"

#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"

namespace engine {

// Keeps a renderer registered exactly while it is enabled: enabling stores the system pointer and
// disabling clears it. A sorting order set while disabled is only stored, with no system to
// notify.
void SpriteRenderer::SetSortingOrder(int order) {
    if (order == sortingOrder_) return;
    sortingOrder_ = order;
    if (system_) system_->SortingChanged();
}

void SpriteRenderer::OnEnable() {
    system_ = &World::Current().render();
    system_->Register(this);
}

void SpriteRenderer::OnDisable() {
    if (system_) system_->Unregister(this);
    system_ = nullptr;
    texture_.Release();
}

}  // namespace engine
