#pragma once

// The level-cleared popup of the play scene: opened by the play controller at the end of the clear
// sequence; offers the next level, retry, exit, share, feedback and more games. Next, retry and
// exit close the popup first and act once its panel has shrunk away; share, feedback and more
// games leave it open.

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"

namespace Lumiq {

class Overlay;
class PlayController;
class TitleBase;

class LevelClearController : public engine::Component {
public:
    // The play scene's popup (not persistent: each play scene has its own).
    static LevelClearController* Instance();
    static inline engine::Ref<LevelClearController> instance;

    engine::Ref<TitleBase> title;
    engine::Ref<engine::RectTransform> window;       // anchored at (0, 0) by Initialize
    engine::Ref<engine::RectTransform> paddingArea;  // the content panel, scaled in and out
    engine::Ref<Overlay> overlay;  // the backdrop, the first one among the children

    void Initialize();
    void Show();
    void Close(bool init, std::function<void()> doneCallback = {});

    void DoNext();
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
