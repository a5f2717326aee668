// SPDX-License-Identifier: MIT
#include "GameData/Scripts/Controllers/TutorialController.h"

#include "GameData/Scripts/UI/TutorialElement.h"
#include "engine/core/GameObject.h"

namespace Lumiq {

namespace {
// Pages through a list of tutorial elements, with CurrentPage as the one state that the view and
// both buttons follow. Next and Prev move it within range and call ViewPage, which swaps the page
// and refreshes the buttons. Init must run first, since it collects the pages and connects the
// buttons.
void SetButtonActive(engine::Button* button, bool active) {
    if (button != nullptr) button->gameObject()->SetActive(active);
}
}  // namespace

void TutorialController::Init() {
    Elements.clear();
    for (TutorialElement* page : gameObject()->GetComponentsInChildren<TutorialElement>()) {
        page->Init();
        Elements.emplace_back(page);
    }

    // Set up again (a second Init) without doubling the listeners.
    if (engine::Button* b = prevBound_.Get()) b->onClick.Remove(prevSubscription_);
    // The listener is removed from the button it was added to, which may no longer be the one in
    // the public field.
    if (engine::Button* b = nextBound_.Get()) b->onClick.Remove(nextSubscription_);
    prevBound_ = PrevButton;
    nextBound_ = NextButton;
    if (engine::Button* b = PrevButton.Get()) prevSubscription_ = b->onClick.Add([this] { Prev(); });
    if (engine::Button* b = NextButton.Get()) nextSubscription_ = b->onClick.Add([this] { Next(); });

    HideTutorial(true);
}

void TutorialController::ShowTutorial() {
    // Hiding leaves CurrentPage as it was, so each showing goes back to the first page here.
    CurrentPage = 0;
    UpdateButtonState();
    SetButtonActive(PrevButton.Get(), true);
    SetButtonActive(NextButton.Get(), true);
    ViewPage();
}

void TutorialController::HideTutorial(bool init) {
    for (const auto& page : Elements)
        if (TutorialElement* p = page.Get()) p->Hide(init);
    SetButtonActive(PrevButton.Get(), false);
    SetButtonActive(NextButton.Get(), false);
}

void TutorialController::ViewPage() {
    HideAllPages();
    // The range check also covers an empty list, where page 0 does not exist.
    if (CurrentPage >= 0 && CurrentPage < PageCount())
        if (TutorialElement* page = Elements[static_cast<std::size_t>(CurrentPage)].Get()) page->Show();
    UpdateButtonState();
}

void TutorialController::HideAllPages() {
    for (const auto& page : Elements)
        if (TutorialElement* p = page.Get()) p->Hide(false);
}

void TutorialController::UpdateButtonState() {
    if (engine::Button* b = PrevButton.Get()) b->SetInteractable(CurrentPage != 0);
    // With three pages, Next works on pages 0 and 1 and is off on page 2; with no pages, 0 < -1
    // fails and it is off too.
    if (engine::Button* b = NextButton.Get()) b->SetInteractable(CurrentPage < PageCount() - 1);
}

void TutorialController::Next() {
    if (CurrentPage + 1 > PageCount() - 1) return;
    ++CurrentPage;
    ViewPage();
}

void TutorialController::Prev() {
    if (CurrentPage - 1 < 0) return;
    --CurrentPage;
    ViewPage();
}

void TutorialController::Reset() {
    // Only the index and the buttons change here; the page on screen stays until ViewPage runs.
    CurrentPage = 0;
    UpdateButtonState();
}

}  // namespace Lumiq
