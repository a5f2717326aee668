// SPDX-License-Identifier: MIT
// Pointer presses reach the topmost UI element; buttons click, tint and refuse when disabled.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiScene.h"
#include "engine/backends/headless/HeadlessSystem.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Text.h"

namespace engine::testing {
namespace {

// Records the pointer events it receives, as "down Name", "up Name", "click Name".
class Recorder : public Component, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler {
public:
    explicit Recorder(std::vector<std::string>* log) : log_(log) {}
    void OnPointerDown(const PointerEventData&) override { log_->push_back("down " + name()); }
    void OnPointerUp(const PointerEventData&) override { log_->push_back("up " + name()); }
    void OnPointerClick(const PointerEventData&) override { log_->push_back("click " + name()); }

private:
    std::vector<std::string>* log_;
};

class EventSystemTest : public ::testing::Test {
protected:
    void Press(Vector2 canvasPoint) {
        tw.input().FeedMouseMove(Screen(canvasPoint));
        tw.input().FeedMouseButton(true, Screen(canvasPoint));
        tw.Step();
    }
    void Release(Vector2 canvasPoint) {
        tw.input().FeedMouseMove(Screen(canvasPoint));
        tw.input().FeedMouseButton(false, Screen(canvasPoint));
        tw.Step();
    }
    void Click(Vector2 canvasPoint) { tw.Click(Screen(canvasPoint)); }
    void Record(GameObject* g) { g->AddComponent<Recorder>(&events); }

    TestWorld tw;
    std::vector<std::string> events;
};

TEST_F(EventSystemTest, TopmostElementTakesTheClick) {
    GameObject* canvas = MakeCanvas();
    CountedButton below, above, overlay;
    MakeButton(below, "Below", canvas, {540, 960}, {400, 400});
    MakeButton(above, "Above", canvas, {640, 960}, {400, 400});  // later sibling: drawn above
    GameObject* dialog = MakeCanvas("Dialog", 5);  // a higher canvas, made later, is on top
    MakeButton(overlay, "Overlay", dialog, {540, 1400}, {200, 200});

    Click({400, 960});  // only Below is here
    Click({600, 960});  // both: Above wins
    Click({540, 1400});
    EXPECT_EQ(below.clicks, 1);
    EXPECT_EQ(above.clicks, 1);
    EXPECT_EQ(overlay.clicks, 1);

    // A lower canvas created later stays below one with a higher sorting order.
    Require<Canvas>(dialog).SetSortingOrder(-1);
    GameObject* top = MakeCanvas("Top", 10);
    CountedButton cover;
    MakeButton(cover, "Cover", top, {540, 1400}, {200, 200});
    Click({540, 1400});
    EXPECT_EQ(overlay.clicks, 1);
    EXPECT_EQ(cover.clicks, 1);
}

TEST_F(EventSystemTest, BlockingElementHidesWhatIsBelowUnlessItLetsTouchesThrough) {
    GameObject* canvas = MakeCanvas();
    CountedButton button;
    MakeButton(button, "Play", canvas, {540, 960}, {300, 120});
    // A full-screen, invisible backdrop over it (a dialog's overlay).
    Image* backdrop = MakeImage("Overlay", canvas, {540, 960}, {1080, 1920});
    backdrop->SetColor(Color::Clear());
    Click({540, 960});
    EXPECT_EQ(button.clicks, 0);
    EXPECT_TRUE(tw.world().events().IsPointerOverUI());

    backdrop->SetRaycastTarget(false);
    Click({540, 960});
    EXPECT_EQ(button.clicks, 1);

    backdrop->SetRaycastTarget(true);
    backdrop->gameObject()->AddComponent<CanvasGroup>()->SetBlocksRaycasts(false);
    Click({540, 960});
    EXPECT_EQ(button.clicks, 2);

    // A label on the button passes its press up to the button.
    auto* label = MakeElement("Label", button.button->gameObject(), {150, 60}, {300, 120})->AddComponent<Text>();
    label->SetText("Play");
    Click({540, 960});
    EXPECT_EQ(button.clicks, 3);

    Click({100, 100});  // nothing there but the pass-through backdrop
    EXPECT_EQ(button.clicks, 3);
    EXPECT_FALSE(tw.world().events().IsPointerOverUI());
}

TEST_F(EventSystemTest, ClickNeedsDownAndUpOnTheSameElement) {
    GameObject* canvas = MakeCanvas();
    GameObject* a = MakeImage("A", canvas, {300, 960}, {200, 200})->gameObject();
    GameObject* b = MakeImage("B", canvas, {800, 960}, {200, 200})->gameObject();
    GameObject* child = MakeImage("Child", a, {100, 100}, {50, 50})->gameObject();
    Record(a);
    Record(b);

    Press({300, 960});
    Release({800, 960});  // up goes to the pressed element; no click anywhere
    EXPECT_EQ(events, (std::vector<std::string>{"down A", "up A"}));

    events.clear();
    Press({300, 960});
    Release({300, 960});
    EXPECT_EQ(events, (std::vector<std::string>{"down A", "up A", "click A"}));

    events.clear();
    ASSERT_EQ(tw.world().events().Raycast(Screen({300, 960})), child);
    Press({300, 960});  // the child has no handlers: its parent gets everything
    Release({310, 970});
    EXPECT_EQ(events, (std::vector<std::string>{"down A", "up A", "click A"}));

    events.clear();
    Press({540, 300});  // pressed on nothing, released on B: nothing
    Release({800, 960});
    EXPECT_TRUE(events.empty());
}

TEST_F(EventSystemTest, ButtonTintsWhileHeldAndDoesNothingWhenNotInteractable) {
    GameObject* canvas = MakeCanvas();
    CountedButton b;
    MakeButton(b, "Undo", canvas, {540, 960}, {200, 200});
    Image& image = Require<Image>(b.button->gameObject());
    tw.Step();
    EXPECT_EQ(image.stateTint(), b.button->normalColor);

    Press({540, 960});
    EXPECT_TRUE(b.button->isPressed());
    const auto& quads = tw.backend().headlessGraphics().LastFrame();
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].tint, b.button->pressedColor) << "the player sees the pressed tint while holding";
    Release({540, 960});
    EXPECT_EQ(b.clicks, 1);
    EXPECT_EQ(tw.backend().headlessGraphics().LastFrame()[0].tint, b.button->normalColor);

    b.button->SetInteractable(false);
    Click({540, 960});
    EXPECT_EQ(b.clicks, 1);
    EXPECT_EQ(tw.backend().headlessGraphics().LastFrame()[0].tint, b.button->disabledColor) << "dimmed";

    // A non-interactable group above it has the same effect; a press made while disabled
    // cannot turn into a click after it is enabled again.
    b.button->SetInteractable(true);
    auto* group = canvas->AddComponent<CanvasGroup>();
    group->SetInteractable(false);
    Press({540, 960});
    EXPECT_FALSE(b.button->isPressed());
    group->SetInteractable(true);
    Release({540, 960});
    EXPECT_EQ(b.clicks, 1);
    Click({540, 960});
    EXPECT_EQ(b.clicks, 2);
}

TEST_F(EventSystemTest, FirstTouchIsThePointerOnMobile) {
    tw.backend().headlessSystem().SetMobilePlatform(true);
    GameObject* canvas = MakeCanvas();
    CountedButton b;
    MakeButton(b, "Shuffle", canvas, {540, 960}, {200, 200});

    tw.input().FeedMouseButton(true, Screen({540, 960}));  // the mouse is ignored on a phone
    tw.Step();
    tw.input().FeedMouseButton(false, Screen({540, 960}));
    tw.Step();
    EXPECT_EQ(b.clicks, 0);

    tw.input().FeedFingerDown(0, Screen({540, 960}));
    tw.Step();
    EXPECT_TRUE(tw.world().events().IsPointerOverUI());
    tw.input().FeedFingerUp(0, Screen({545, 965}));
    tw.Step();
    EXPECT_EQ(b.clicks, 1);

    tw.input().FeedFingerDown(0, Screen({540, 960}));
    tw.Step();
    tw.input().FeedFingerCancel(0, Screen({540, 960}));
    tw.Step();
    EXPECT_EQ(b.clicks, 1) << "a cancelled touch is no click";
    EXPECT_FALSE(b.button->isPressed());
}

TEST_F(EventSystemTest, HandlerMayDestroyWhatWasPressed) {
    GameObject* canvas = MakeCanvas();
    CountedButton close;
    MakeButton(close, "Close", canvas, {540, 960}, {200, 200});
    GameObject* dialog = close.button->gameObject();
    close.button->onClick.Add([dialog] { Destroy(dialog); });
    Click({540, 960});
    EXPECT_EQ(close.clicks, 1);
    tw.Step();
    EXPECT_TRUE(tw.backend().headlessGraphics().LastFrame().empty());
    Click({540, 960});  // nothing left to press
}

}  // namespace
}  // namespace engine::testing
