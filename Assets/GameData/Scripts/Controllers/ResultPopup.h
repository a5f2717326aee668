#pragma once

// What the play scene's result popups (level cleared, game over) share: the backdrop overlay, the
// content panel that grows in and shrinks away, the animated title, and the share, feedback and
// more-games actions, which leave the popup open. Each popup adds its own close-then-act
// actions (next, retry, exit): the popup closes first and the play controller acts once the panel
// has shrunk away.

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"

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
