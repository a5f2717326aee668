// SPDX-License-Identifier: MIT
// Message dialogs on the headless backend: showing, replacing and closing with their timings,
// button presses, and hosts or templates that lack parts.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "GameData/Scripts/UI/MessageBox/MessageBoxType.h"
#include "GameData/Scripts/UI/MessageBox/MessageController.h"
#include "GameData/Scripts/UI/MessageBox/MessageDialog.h"
#include "engine/log/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/controls/ScreenScene.h"

namespace screens_test {
namespace {

using Lumiq::MessageBoxType;
using Lumiq::MessageController;
using Lumiq::MessageDialog;

class DialogsTest : public ScreenScene {
protected:
    void SetUp() override {
        ScreenScene::SetUp();
        const MessageHost made = MakeMessageHost();
        host = made.host;
        backdrop = made.backdrop;
        padding = made.padding;
        tw.Step();
        // Empties the recorded sounds and haptics, since the tests compare the complete lists and
        // not just their last entries.
        ForgetSenses();
    }

    // Counts each live dialog under the padding, including one that is closed but still shrinking.
    // The result can therefore hold a dialog while IsOpen is false, or two dialogs during a
    // replacement. Objects already destroyed but still listed as children are skipped.
    std::vector<MessageDialog*> DialogsOnScreen() const {
        std::vector<MessageDialog*> out;
        for (engine::Transform* child : padding->transform()->children())
            if (child->gameObject()->IsAlive())
                if (auto* d = child->gameObject()->GetComponent<MessageDialog>()) out.push_back(d);
        return out;
    }
    static float ScaleOf(const MessageDialog* d) { return d->transform()->localScale().x; }
    float BackdropAlpha() const { return backdrop->Base->color().a; }

    MessageController* host = nullptr;
    Lumiq::Overlay* backdrop = nullptr;
    GameObject* padding = nullptr;
};

TEST_F(DialogsTest, ShowGrowsTheDialogInOverTheBackdropWithSoundAndHaptic) {
    EXPECT_EQ(MessageController::Instance(), host);
    EXPECT_TRUE(host->gameObject()->IsPersistent()) << "the first lookup keeps the host across scenes";

    host->ShowMessage(MessageBoxType::Single, "Hello", nullptr, nullptr);
    EXPECT_TRUE(host->IsOpen());
    // An ASSERT, because the next line indexes the list and would read past its end if it were
    // empty.
    ASSERT_EQ(DialogsOnScreen().size(), 1u);
    MessageDialog* dialog = DialogsOnScreen()[0];
    EXPECT_EQ(host->CurrentMessage(), dialog);
    EXPECT_EQ(dialog->comment->text(), "Hello");
    EXPECT_EQ(ScaleOf(dialog), 0.0f);
    EXPECT_EQ(Heard(), std::vector<std::string>{"popup"});
    EXPECT_EQ(Felt(), std::vector<platform::HapticKind>{platform::HapticKind::Success});

    // The three waits land on either side of the timings: 0.14 s is inside the 0.15 s delay, 0.24
    // s is in the middle of the growth, and 0.36 s is just past its end at 0.35 s.
    tw.Advance(0.14);
    EXPECT_EQ(ScaleOf(dialog), 0.0f) << "waits 0.15 s";
    tw.Advance(0.1);
    EXPECT_GT(ScaleOf(dialog), 0.0f);
    tw.Advance(0.12);
    EXPECT_FLOAT_EQ(ScaleOf(dialog), 1.0f) << "grown after 0.15 + 0.2 s";
    EXPECT_FLOAT_EQ(BackdropAlpha(), 1.0f);
    // Alpha is set to 1 on the copy because it has its own check above; this one is about the
    // theme colour.
    EXPECT_EQ(backdrop->Base->color().WithAlpha(1.0f), theme->GetDefaultColor(false));
}

TEST_F(DialogsTest, ANewDialogReplacesTheOneOnScreen) {
    host->ShowMessage(MessageBoxType::Single, "first", nullptr, nullptr);
    // Lets the first dialog reach full size (0.35 s). Otherwise a scale other than 1 later on
    // would not prove that it is shrinking.
    tw.Advance(0.5);
    MessageDialog* first = host->CurrentMessage();

    host->ShowMessage(MessageBoxType::Double, "second", nullptr, nullptr);
    MessageDialog* second = host->CurrentMessage();
    ASSERT_NE(second, first);
    EXPECT_TRUE(host->IsOpen());
    EXPECT_EQ(second->comment->text(), "second");
    // The Ref turns false once the dialog is destroyed. The raw pointer cannot show that and must
    // not be used after the wait that ends the shrink.
    engine::Ref<MessageDialog> firstRef = first;
    tw.Advance(0.1);
    EXPECT_NE(ScaleOf(first), 1.0f) << "the old one is shrinking";
    EXPECT_EQ(ScaleOf(second), 0.0f) << "the new one waits 0.15 s";
    tw.Advance(0.12);
    EXPECT_FALSE(firstRef) << "destroyed after its 0.2 s shrink";
    EXPECT_TRUE(host->IsOpen());
    // 0.1 + 0.12 + 0.2 = 0.42 s since the second call, past the 0.35 s the new dialog needs.
    tw.Advance(0.2);
    EXPECT_FLOAT_EQ(ScaleOf(second), 1.0f);
    EXPECT_EQ(DialogsOnScreen(), std::vector<MessageDialog*>{second});
    EXPECT_FLOAT_EQ(BackdropAlpha(), 1.0f) << "the backdrop stays over the screen";
}

TEST_F(DialogsTest, PressingAButtonClosesAtOnceAndRunsItsActionInTheSameFrame) {
    std::vector<std::string> seen;
    host->ShowMessage(
        MessageBoxType::Double, "Restart?",
        [&] {
            // Records what the action sees while it runs: the host already counts as closed,
            // though the dialog object is still there. An action can therefore open another dialog
            // without the close that triggered it taking the new one down.
            seen.push_back(std::string("first, open=") + (host->IsOpen() ? "yes" : "no") + ", dialogs=" +
                           std::to_string(DialogsOnScreen().size()));
        },
        [&] { seen.push_back("second"); });
    tw.Advance(0.5);
    MessageDialog* dialog = host->CurrentMessage();
    engine::Ref<MessageDialog> ref = dialog;

    Tap(DialogButton(1));
    EXPECT_EQ(seen, std::vector<std::string>{"first, open=no, dialogs=1"}) << "closed, still shrinking";
    EXPECT_FALSE(host->IsOpen());
    EXPECT_EQ(host->CurrentMessage(), nullptr);
    tw.Advance(0.22);
    EXPECT_FALSE(ref);
    tw.Advance(0.3);
    EXPECT_FLOAT_EQ(BackdropAlpha(), 0.0f);
}

TEST_F(DialogsTest, ActionThatShowsAnotherDialogOpensItAndAQuickSecondTapIsIgnored) {
    int firstRuns = 0;
    host->ShowMessage(
        MessageBoxType::Single, "Load next level?",
        [&] {
            ++firstRuns;
            host->ShowMessage(MessageBoxType::Single, "All levels cleared", nullptr, nullptr);
        },
        nullptr);
    tw.Advance(0.5);
    GameObject* button = DialogButton(1);
    // Kept as a point because the second click must land on the same spot after the host has moved
    // on to another dialog.
    const Vector2 at = Centre(button);

    tw.Click(Screen(at));
    ASSERT_TRUE(host->IsOpen());
    MessageDialog* next = host->CurrentMessage();
    EXPECT_EQ(next->comment->text(), "All levels cleared");
    // The old dialog is still shrinking under the pointer: tapping it again does nothing.
    tw.Click(Screen(at));
    // The old dialog's action must not run a second time, as that would show yet another message
    // and replace the one just opened.
    EXPECT_EQ(firstRuns, 1);
    EXPECT_EQ(host->CurrentMessage(), next);
    tw.Advance(0.5);
    EXPECT_EQ(DialogsOnScreen(), std::vector<MessageDialog*>{next});
    EXPECT_FLOAT_EQ(ScaleOf(next), 1.0f);
}

// An empty action for the second button must neither fail nor fall back to the first one, so
// firstRuns has to stay 0.
TEST_F(DialogsTest, SecondButtonWithoutActionOnlyCloses) {
    int firstRuns = 0;
    host->ShowMessage(MessageBoxType::Double, "Show more games?", [&] { ++firstRuns; }, nullptr);
    tw.Advance(0.5);
    Tap(DialogButton(2));
    EXPECT_FALSE(host->IsOpen());
    tw.Advance(0.3);
    EXPECT_TRUE(DialogsOnScreen().empty());
    EXPECT_EQ(firstRuns, 0);
}

TEST_F(DialogsTest, CloseMessageRunsItsActionAfterTheShrinkAndNeverWhenNothingIsOpen) {
    int done = 0;
    // With nothing open the action is dropped, not kept for later. The count of exactly 1 at the
    // end confirms this: a stored action would have made it 2.
    host->CloseMessage([&] { ++done; });
    tw.Advance(1.0);
    EXPECT_EQ(done, 0);

    host->ShowMessage(MessageBoxType::Single, "x", nullptr, nullptr);
    tw.Advance(0.5);
    // Unlike a button's action, which runs in the frame of the press, this one waits for the 0.2 s
    // shrink: not yet at 0.15 s, done by 0.25 s. IsOpen turns false at once in both cases.
    host->CloseMessage([&] { ++done; });
    EXPECT_FALSE(host->IsOpen());
    tw.Advance(0.15);
    EXPECT_EQ(done, 0);
    tw.Advance(0.1);
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(DialogsOnScreen().empty());
}

TEST_F(DialogsTest, KindWithoutTemplateShowsNothingAndBareTemplateStillWorks) {
    // Created before the calls below, so that the message about the absent template is captured.
    engine::LogCapture log;
    // Replaces the host's whole list, leaving Double with no template and Single with one that has
    // neither text nor buttons.
    host->dialogTemplates = {{MessageBoxType::Single, DialogTemplate(MessageBoxType::Single, false, false)}};
    host->ShowMessage(MessageBoxType::Double, "nobody sees this", nullptr, nullptr);
    tw.Advance(0.4);
    // A failed lookup must leave no half-open state behind: no dialog, sound, haptic or backdrop,
    // just the log entry.
    EXPECT_FALSE(host->IsOpen());
    EXPECT_TRUE(DialogsOnScreen().empty());
    EXPECT_TRUE(Heard().empty());
    EXPECT_TRUE(Felt().empty());
    EXPECT_FLOAT_EQ(BackdropAlpha(), 0.0f);
    EXPECT_TRUE(log.Contains("no dialog template for Double"));

    // A template without text or buttons: shown, and closed by the host.
    host->ShowMessage(MessageBoxType::Single, "no text element", nullptr, nullptr);
    EXPECT_TRUE(host->IsOpen());
    tw.Advance(0.4);
    EXPECT_FLOAT_EQ(ScaleOf(host->CurrentMessage()), 1.0f);
    host->CloseMessage();
    tw.Advance(0.25);
    EXPECT_TRUE(DialogsOnScreen().empty());
}

}  // namespace
}  // namespace screens_test
