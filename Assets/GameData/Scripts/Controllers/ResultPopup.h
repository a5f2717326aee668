// SPDX-License-Identifier: MIT
#pragma once

// What the play scene's result popups (level cleared, game over) share: the backdrop overlay, the
// content panel that grows in and shrinks away, the animated title, the level's number, the
// panel's contents popping in one after another as it grows, and the share, feedback and
// more-games actions, which leave the popup open. Each popup adds its own close-then-act
// actions (next, retry, exit): the popup closes first and the play controller acts once the panel
// has shrunk away.

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Lumiq {

class Overlay;
class PlayController;
class TitleBase;

class ResultPopup : public engine::Component {
public:
    engine::Ref<TitleBase> title;
    engine::Ref<engine::RectTransform> window;       // anchored at (0, 0) by Initialize
    engine::Ref<engine::RectTransform> paddingArea;  // the content panel, scaled in and out
    engine::Ref<Overlay> overlay;  // the backdrop, the first one among the children
    engine::Ref<engine::Text> levelLabel;  // "Level 12": the level played (may be absent)
    // What pops in as the panel grows, in order (heading, level, buttons): each from a smaller
    // size to its own, a little after the one before. Buttons never start at size 0, so they
    // answer a press from the first moment.
    struct Entrance {
        engine::Ref<engine::RectTransform> rect;
        float from = 0.6f;
    };
    std::vector<Entrance> entrance;
    static constexpr float kEntranceStart = 0.2f;  // after the overlay, while the panel grows
    static constexpr float kEntranceStep = 0.07f;
    static constexpr float kEntranceTime = 0.3f;

    void Initialize();
    void Show();
    void Close(bool init, std::function<void()> doneCallback = {});

    void DoShare();
    void DoFeedback();
    void DoMore();

protected:
    ResultPopup() = default;

    // Closes the popup, then runs the play controller's action once the panel has shrunk away.
    void CloseThen(void (PlayController::*action)());
};

}  // namespace Lumiq
