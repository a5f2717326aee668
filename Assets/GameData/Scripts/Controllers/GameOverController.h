#pragma once

// The game-over popup of the play scene: opened by the play controller after a lost level; offers
// retry, exit, share, feedback and more games. Retry and exit close the popup first and act once
// its panel has shrunk away; share, feedback and more games leave it open.

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"

namespace Lumiq {

class Overlay;
class PlayController;
class TitleBase;

class GameOverController : public engine::Component {
public:
    // The play scene's popup (not persistent: each play scene has its own).
    static GameOverController* Instance();
    static inline engine::Ref<GameOverController> instance;

    engine::Ref<TitleBase> title;
    engine::Ref<engine::RectTransform> window;       // anchored at (0, 0) by Initialize
    engine::Ref<engine::RectTransform> paddingArea;  // the content panel, scaled in and out
    engine::Ref<Overlay> overlay;  // the backdrop, the first one among the children

    void Initialize();
    void Show();
    void Close(bool init, std::function<void()> doneCallback = {});

    void DoRetry();
    void DoExit();
    void DoShare();
    void DoFeedback();
    void DoMore();

private:
    // Closes the popup, then runs the play controller's action once the panel has shrunk away.
    void CloseThen(void (PlayController::*action)());
};

}  // namespace Lumiq
