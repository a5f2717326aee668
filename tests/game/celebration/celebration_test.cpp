// SPDX-License-Identifier: MIT
// The clear celebration's pieces growing in one after another, and the item counters on the
// Undo and Shuffle buttons, on the headless clock.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameData/Scripts/InGame/ClearElement.h"
#include "GameData/Scripts/InGame/ClearEvent.h"
#include "GameData/Scripts/InGame/ItemCount.h"
#include "engine/backends/headless/HeadlessGraphics.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "support/TestWorld.h"

namespace {

using Lumiq::ClearElement;
using Lumiq::ClearEvent;
using Lumiq::ItemCount;

// Index 0 is the root, 1 its child A and 2 is B below A, which is also the order in which the
// pieces start. Tests start the show with ShowNow and then move the clock with At to moments
// counted from that start.
class ClearEventTest : public ::testing::Test {
protected:
    // The celebration object is itself the first piece; two more pieces below it, one nested.
    void SetUp() override {
        auto* root = engine::GameObject::Create("ClearEvent");
        pieces.push_back(root->AddComponent<ClearElement>());
        auto* a = engine::GameObject::Create("A", root->transform());
        pieces.push_back(a->AddComponent<ClearElement>());
        // A child without a piece, placed between the others to show that it is skipped and takes
        // up no place in the order.
        engine::GameObject::Create("NoPiece", root->transform());
        auto* b = engine::GameObject::Create("B", a->transform());
        pieces.push_back(b->AddComponent<ClearElement>());
        celebration = root->AddComponent<ClearEvent>();
        // The pieces hide themselves when they are made, so they are given a visible size again.
        // Only then does a scale of 0 after Init prove that Init hides them.
        for (ClearElement* p : pieces) p->transform()->SetLocalScale({0.7f, 0.7f, 0.7f});
        celebration->Init();
    }

    // This is the local scale, so the value for the nested piece B is its own growth and is not
    // multiplied by that of its parent A.
    float Scale(int i) const { return pieces[static_cast<std::size_t>(i)]->transform()->localScale().x; }
    // Runs to the given time after the start of Show.
    void At(double t) { tw.Advance(t - (tw.world().time() - shownAt)); }
    void ShowNow() {
        celebration->Show();
        shownAt = tw.world().time();
    }

    engine::testing::TestWorld tw;
    std::vector<ClearElement*> pieces;
    ClearEvent* celebration = nullptr;
    // World time of the latest Show. At advances by the difference to it, so its times must rise:
    // At(0.3) after At(0.1) runs 0.2 s more.
    double shownAt = 0.0;
};

TEST_F(ClearEventTest, InitCollectsThePiecesInHierarchyOrderAndHidesThem) {
    ASSERT_EQ(celebration->elements.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(celebration->elements[static_cast<std::size_t>(i)].Get(), pieces[static_cast<std::size_t>(i)]);
        EXPECT_EQ(Scale(i), 0.0f);
    }
    // A piece is hidden from the moment it is made.
    auto* fresh = engine::GameObject::Create("Fresh");
    fresh->transform()->SetLocalScale({1, 1, 1});
    fresh->AddComponent<ClearElement>();
    EXPECT_EQ(fresh->transform()->localScale(), engine::Vector3::Zero());
}

TEST_F(ClearEventTest, PiecesGrowOneAfterAnotherForThreeSecondsThenVanish) {
    // Piece i starts at 0.2 s times i and grows for 3 s, so the pieces vanish at 3.0, 3.2 and 3.4
    // s. The times below fall just before or just after these moments.
    ShowNow();
    At(0.1);
    EXPECT_GT(Scale(0), 0.0f);
    EXPECT_EQ(Scale(1), 0.0f) << "piece 1 waits 0.2 s";
    EXPECT_EQ(Scale(2), 0.0f);
    At(0.3);
    EXPECT_GT(Scale(1), 0.0f);
    EXPECT_EQ(Scale(2), 0.0f) << "piece 2 waits 0.4 s";
    At(0.5);
    EXPECT_GT(Scale(2), 0.0f);
    At(2.95);
    EXPECT_GT(Scale(0), 0.95f);
    EXPECT_LE(Scale(0), 1.0f) << "the default ease does not overshoot";
    At(3.05);
    EXPECT_EQ(Scale(0), 0.0f) << "gone at once when it reaches full size";
    EXPECT_GT(Scale(1), 0.9f);
    At(3.45);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Scale(i), 0.0f) << i;
    At(5.0);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Scale(i), 0.0f) << "stays hidden " << i;
}

TEST_F(ClearEventTest, ASecondShowRestartsEachPieceFromItsCurrentScale) {
    ShowNow();
    At(1.5);
    // At 1.5 s piece 0 has grown for 1.5 s and piece 2, after its delay, for 1.1 s, so both are
    // visible but unfinished when the second Show comes.
    const float grown0 = Scale(0);
    const float grown2 = Scale(2);
    ASSERT_GT(grown0, 0.2f);
    ASSERT_GT(grown2, 0.1f);
    ShowNow();
    tw.Step();
    EXPECT_GE(Scale(0), grown0) << "not back to 0";
    At(0.35);
    EXPECT_FLOAT_EQ(Scale(2), grown2) << "piece 2 holds its scale through its new delay";
    // Piece 0 now reaches full size 3 s after the second Show, not after the first.
    At(1.6);
    // 1.6 s after the second Show is 3.1 s after the first. Had the first growth kept running, it
    // would have ended at 3.0 s and hidden the piece, so a scale above 0 shows that it was
    // replaced.
    EXPECT_GT(Scale(0), 0.0f);
    EXPECT_LT(Scale(0), 1.0f);
    At(3.05);
    EXPECT_EQ(Scale(0), 0.0f);
    // Piece 2 began again only after its new 0.4 s delay, so it ends at 3.4 s and is still visible
    // here.
    EXPECT_GT(Scale(2), 0.0f);
    At(3.45);
    EXPECT_EQ(Scale(2), 0.0f);
}

TEST(ClearEventEmptyTest, ACelebrationWithoutPiecesDoesNothing) {
    engine::testing::TestWorld tw;
    auto* celebration = engine::GameObject::Create("Empty")->AddComponent<ClearEvent>();
    celebration->Init();
    celebration->Show();
    // Longer than the 3.4 s that a celebration of three pieces takes, so anything left running
    // would have had time to act.
    tw.Advance(4.0);
    EXPECT_TRUE(celebration->elements.empty());
}

TEST(ItemCountTest, ShowsTheCountOrAnXOnTheButton) {
    engine::testing::TestWorld tw;
    auto* canvas = engine::GameObject::Create("Canvas");
    canvas->AddComponent<engine::RectTransform>();
    canvas->AddComponent<engine::Canvas>();
    auto* button = engine::GameObject::Create("UndoButton", canvas->transform());
    button->AddComponent<engine::RectTransform>()->SetSizeDelta({200, 200});
    auto* badge = engine::GameObject::Create("Count", button->transform());
    badge->AddComponent<engine::RectTransform>()->SetSizeDelta({100, 100});
    // The text sits on the badge, a child of the button that carries the counter, so the counter
    // has to find it below its own object.
    auto* label = badge->AddComponent<engine::Text>();
    auto* counter = button->AddComponent<ItemCount>();

    struct Case {
        int count;
        const char* shown;
    };
    // A stock past what a badge holds (a hand-edited file, years of rewards) shows as "99+".
    for (const Case c : {Case{5, "5"}, Case{12, "12"}, Case{1, "1"}, Case{0, "x"}, Case{-3, "x"}, Case{99, "99"},
                         Case{100, "99+"}, Case{2147483647, "99+"}}) {
        // The cases sit on both sides of each limit: 1 is the lowest count shown as a number,
        // while 0 and below give "x". 99 is the highest, and from 100 up to the largest int the
        // badge reads "99+".
        counter->UpdateCount(c.count);
        // The label's string is set by the call above, but its texture is checked too, and that
        // needs a frame to be drawn.
        tw.Step();
        EXPECT_EQ(label->text(), c.shown) << c.count;
        const auto* drawn = tw.backend().headlessGraphics().Texture(label->texture());
        ASSERT_NE(drawn, nullptr) << c.count;
        EXPECT_EQ(drawn->text.text, c.shown) << "what the player sees for " << c.count;
    }
    // Init sets the label at once, so the new text is read without a step.
    counter->Init(7);
    EXPECT_EQ(label->text(), "7");
}

TEST(ItemCountTest, WithoutATextItSaysSoAndGoesOn) {
    engine::testing::TestWorld tw;
    engine::LogCapture log;
    auto* counter = engine::GameObject::Create("Bare")->AddComponent<ItemCount>();
    // The object has no text on it or below it. The call must return normally and leave a log line
    // that names the component.
    counter->UpdateCount(3);
    EXPECT_TRUE(log.Contains("ItemCount"));
}

}  // namespace
