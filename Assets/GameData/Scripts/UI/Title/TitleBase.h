// SPDX-License-Identifier: MIT
#pragma once

// An animated title (main menu, level-cleared and game-over popups): the title image fades in,
// then its tile starts popping in and out. Hiding makes the image transparent at once; the tile
// keeps cycling behind it until the next ShowMain restarts it.
//
// The title hides itself when created: wire `main` (and `tile`) before the object first becomes
// active, as an editor's scene would be (build it inactive, then activate it).

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"

namespace Lumiq {

class TitleTile;

class TitleBase : public engine::Component {
public:
    engine::Ref<TitleTile> tile;     // may be absent
    engine::Ref<engine::Image> main; // may be absent

    void Awake() override;
    void ShowMain();
    void HideMain();
};

}  // namespace Lumiq
