// SPDX-License-Identifier: MIT
#pragma once

// The cross-promotion banner's objects, built for the splash scene: a root with the
// BannerController, its own canvas above the main menu and below the popups, and the panel that
// slides in at the top of the screen with the game's picture, title and description.

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace Lumiq::Scenes {

// Above the menus (0), below the options popup and the dialogs.
inline constexpr int kBannerCanvasOrder = 500;

// Builds the banner under `parent` (a root object when null) and returns its object, INACTIVE:
// activate it once the rest of the persistent objects exist.
engine::GameObject* BuildBanner(engine::Transform* parent);

}  // namespace Lumiq::Scenes
