// SPDX-License-Identifier: MIT
#pragma once

// The keyboard's focuses in a scene: the ring that Tab moves over the buttons (every scene with
// buttons) and, in the play scene, the ring that the arrow keys move over the board's free tiles.

#include "engine/core/Transform.h"

namespace Lumiq {
class FocusRing;
class TileFocus;
}  // namespace Lumiq

namespace Lumiq::Scenes {

// Above every screen, the platform's stand-ins (video ads, the leaderboard, the share toast)
// included: the ring only shows over a button that a click could reach.
inline constexpr int kFocusCanvasOrder = 6000;

FocusRing* BuildFocusRing(engine::Transform* parent);
TileFocus* BuildTileFocus(engine::Transform* parent);

}  // namespace Lumiq::Scenes
