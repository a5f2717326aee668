// SPDX-License-Identifier: MIT
#pragma once

// The main menu ("MainScene"): on arrival it selects the level to play, shows its number on the
// start button and uncovers the screen, then shows the animated title. Its buttons start the game, open the options popup and offer the
// maker's other games. Found by type where needed; it has no Instance accessor.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

namespace Lumiq {

class TitleBase;

class MainMenuController : public engine::Component {
public:
    engine::Ref<TitleBase> title;
    engine::Ref<engine::Text> levelLabel;  // "Level 12" on the start button (may be absent)

    void Awake() override;
    void Start() override;

    void DoStart();
    void DoOption();
    void DoMore();
};

}  // namespace Lumiq
