// SPDX-License-Identifier: MIT
#pragma once

// The tutorial of level 1: text pages with previous and next buttons. Hidden from the moment the
// play scene is created; shown when level 1 has started; hidden again at once when a level starts
// loading, is lost or is cleared.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"

namespace Lumiq {

class TutorialElement;

class TutorialController : public engine::Component {
public:
    engine::Ref<engine::Button> PrevButton;  // may be absent
    engine::Ref<engine::Button> NextButton;  // may be absent
    std::vector<engine::Ref<TutorialElement>> Elements;  // the pages, collected at Init
    int CurrentPage = 0;

    void Init();
    void ShowTutorial();
    void HideTutorial(bool init);
    void Next();
    void Prev();
    void ViewPage();
    void HideAllPages();
    void UpdateButtonState();
    void Reset();

private:
    int PageCount() const { return static_cast<int>(Elements.size()); }
    engine::Subscription prevSubscription_;
    engine::Subscription nextSubscription_;
    engine::Ref<engine::Button> prevBound_;
    engine::Ref<engine::Button> nextBound_;
};

}  // namespace Lumiq
