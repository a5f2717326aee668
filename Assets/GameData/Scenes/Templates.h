// SPDX-License-Identifier: MIT
#pragma once

// The object templates an editor would hold: the tile, the break effect and the two dialogs.

#include "engine/core/World.h"

namespace Lumiq::Scenes {

// A tile: face sprite and trigger collider on the tile, the picture child and the veil child.
engine::Template TileTemplate();
// What shows where a matched set met: a TilePieceGroup (it removes itself) with a MatchBurst.
engine::Template BreakEffectTemplate();
// A message dialog of one or two buttons.
engine::Template SingleDialogTemplate();
engine::Template DoubleDialogTemplate();

}  // namespace Lumiq::Scenes
