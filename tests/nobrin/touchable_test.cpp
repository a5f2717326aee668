// SPDX-License-Identifier: MIT
// Touch input bases on the headless backend: what a derived board sees for taps, drags, a
// second finger, a cancelled touch, and the mouse.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Nobrin/Touchable/SelectObject.h"
#include "Nobrin/Touchable/TouchableObject.h"
#include "engine/backends/headless/HeadlessSystem.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "support/TestWorld.h"

namespace {

using engine::Vector2;
using engine::Vector3;
using Nobrin::Touchable::SelectObject;
using Nobrin::Touchable::TouchableObject;

// Records the handlers in order, and what was under the touch when it began and ended.
class RecordingBoard : public TouchableObject {
public:
    // Remembers the tile under the press for OnTouchEnded to compare with. A press on empty space
    // stores null, which also clears the pick of an earlier touch.
    void OnTouchBegan(Vector2 p) override {
        calls.push_back("began");
        picked = SelectObject(p);
        TouchableObject::OnTouchBegan(p);
    }
    void OnTouchMoved(Vector2 p) override {
        calls.push_back("moved");
        TouchableObject::OnTouchMoved(p);
    }
    void OnTouchStationary(Vector2 p) override {
        calls.push_back("stationary");
        TouchableObject::OnTouchStationary(p);
    }
    void OnTouchEnded(Vector2 p) override {
        calls.push_back("ended");
        // A tap needs the same tile at both ends. Without the null check, a press and release on
        // empty space would match as null == null and be recorded.
        if (picked && SelectObject(p) == picked) tapped.push_back(picked);
        TouchableObject::OnTouchEnded(p);
    }
    std::vector<std::string> calls;
    // Inside this class the plain name SelectObject means the inherited lookup method, as called
    // above, so the type has to be written with its namespace.
    Nobrin::Touchable::SelectObject* picked = nullptr;
    std::vector<Nobrin::Touchable::SelectObject*> tapped;
};

class TouchableTest : public ::testing::Test {
protected:
    // The camera has to exist before a test calls Screen(), which goes through Camera::main(). The
    // world is a fixture member, so it is already constructed when this runs.
    void SetUp() override {
        auto* cam = engine::GameObject::Create("Main Camera")->AddComponent<engine::Camera>();
        cam->SetOrthographicSize(5.0f);
        board = engine::GameObject::Create("Board")->AddComponent<RecordingBoard>();
    }

    // Builds a one-unit square tile. The order becomes the sprite's sorting order, which decides
    // the winner where tiles overlap.
    SelectObject* MakeTile(const char* name, Vector3 at, int order) {
        auto* go = engine::GameObject::Create(name);
        go->transform()->SetPosition(at);
        go->AddComponent<engine::SpriteRenderer>()->SetSortingOrder(order);
        go->AddComponent<engine::BoxCollider2D>()->SetSize({1, 1});
        return go->AddComponent<SelectObject>();
    }

    // Turns a world point into the screen coordinates in which input is fed and SelectObject(p)
    // looks things up.
    Vector2 Screen(Vector3 world) { return engine::Camera::main()->WorldToScreenPoint(world).xy(); }

    engine::testing::TestWorld tw;
    RecordingBoard* board = nullptr;
};

TEST_F(TouchableTest, SelectObjectFindsTheTopmostTileOrNothing) {
    auto* low = MakeTile("low", {0, 0, 0}, 1);
    // With one-unit boxes, low covers x from -0.5 to 0.5 and high from -0.05 to 0.95. So x = -0.3
    // lies in low alone, while x = 0.2 lies in both and order 2 beats order 1.
    auto* high = MakeTile("high", {0.45f, 0, 0}, 2);
    auto* plain = engine::GameObject::Create("plain");  // a collider without SelectObject
    plain->transform()->SetPosition({3, 3, 0});
    plain->AddComponent<engine::BoxCollider2D>()->SetSize({1, 1});
    tw.Step();
    EXPECT_EQ(board->SelectObject(Screen({-0.3f, 0, 0})), low);
    EXPECT_EQ(board->SelectObject(Screen({0.2f, 0, 0})), high) << "overlap: the higher layer first";
    // A collider without the component gives the same null as the empty spot checked next, so a
    // caller cannot tell the two apart.
    EXPECT_EQ(board->SelectObject(Screen({3, 3, 0})), nullptr);
    EXPECT_EQ(board->SelectObject(Screen({-3, -3, 0})), nullptr);
}

TEST_F(TouchableTest, MouseTapDragAndHold) {
    auto* tile = MakeTile("tile", {0, 0, 0}, 1);
    tw.Step();
    const Vector2 at = Screen({0, 0, 0});
    auto& in = tw.input();

    in.FeedMouseMove(at);
    in.FeedMouseButton(true, at);
    tw.Step();
    EXPECT_TRUE(board->IsDragging());
    EXPECT_EQ(board->PrevTouchPos(), at);
    tw.Step(2);  // held still
    in.FeedMouseMove(at + Vector2(30, 0));
    tw.Step();
    in.FeedMouseMove(at);
    tw.Step();
    in.FeedMouseButton(false, at);
    tw.Step();
    // Six steps give six calls, one handler each: the press, two steps held still, 30 out, back
    // again, and the release. The release step reports only "ended", with no "stationary" beside
    // it.
    EXPECT_EQ(board->calls, (std::vector<std::string>{"began", "stationary", "stationary", "moved", "moved", "ended"}));
    EXPECT_FALSE(board->IsDragging());
    // Ending the drag resets the position to zero, so PrevTouchPos() is meaningful only while
    // IsDragging() is true.
    EXPECT_EQ(board->PrevTouchPos(), Vector2(0, 0));
    ASSERT_EQ(board->tapped.size(), 1u) << "where the pointer travelled in between does not matter";
    EXPECT_EQ(board->tapped[0], tile);
}

TEST_F(TouchableTest, MouseReleaseWithoutAcceptedPressIsIgnored) {
    tw.Step();
    auto& in = tw.input();
    in.FeedMouseButton(false, {10, 10});
    tw.Step();
    EXPECT_TRUE(board->calls.empty());
    // A release the board did not see (it was switched off meanwhile) leaves its drag under
    // way; the next press is then ignored, and the next release ends the drag.
    in.FeedMouseButton(true, {10, 10});
    tw.Step();
    board->SetEnabled(false);
    in.FeedMouseButton(false, {10, 10});
    tw.Step();
    board->SetEnabled(true);
    in.FeedMouseButton(true, {10, 10});
    tw.Step();
    // Switching the board off and on adds no call of its own, and the second press adds no second
    // "began".
    EXPECT_EQ(board->calls, (std::vector<std::string>{"began"}));
    in.FeedMouseButton(false, {10, 10});
    tw.Step();
    EXPECT_EQ(board->calls, (std::vector<std::string>{"began", "ended"}));
}

TEST_F(TouchableTest, TouchesFollowOnlyTheFirstFingerAndCancelEndsTheTap) {
    // Set before any finger is fed; the mouse tests leave the platform as it is.
    tw.backend().headlessSystem().SetMobilePlatform(true);
    auto* tile = MakeTile("tile", {0, 0, 0}, 1);
    tw.Step();
    const Vector2 at = Screen({0, 0, 0});
    auto& in = tw.input();

    in.FeedFingerDown(1, at);
    tw.Step();
    in.FeedFingerDown(2, Screen({3, 3, 0}));
    tw.Step();
    in.FeedFingerUp(2, Screen({3, 3, 0}));
    tw.Step();
    // The second finger lands and lifts while the first rests, and both steps still report the
    // first as stationary. Its release must not end the first finger's drag.
    EXPECT_EQ(board->calls, (std::vector<std::string>{"began", "stationary", "stationary"}));
    in.FeedFingerCancel(1, at);
    tw.Step();
    // A derived board cannot tell a cancel from a lift, since both arrive through OnTouchEnded
    // with a position. Here that position is still over the tile picked at the start.
    EXPECT_EQ(board->calls.back(), "ended") << "a cancelled touch runs the derived ended handler";
    ASSERT_EQ(board->tapped.size(), 1u) << "and so counts as a completed tap";
    EXPECT_EQ(board->tapped[0], tile);
    EXPECT_FALSE(board->IsDragging());
}

TEST(SelectObjectTest, SelectAndUnSelectKeepTheOffset) {
    engine::testing::TestWorld tw;
    auto* s = engine::GameObject::Create("s")->AddComponent<SelectObject>();
    s->Select({1, 2, 3});
    EXPECT_TRUE(s->IsSelected());
    EXPECT_EQ(s->PickupOffset(), Vector3(1, 2, 3));
    // Deselecting also zeroes the offset, so (1, 2, 3) is not left behind for a later selection.
    s->UnSelect();
    EXPECT_FALSE(s->IsSelected());
    EXPECT_EQ(s->PickupOffset(), Vector3(0, 0, 0));
    s->Select();
    EXPECT_TRUE(s->IsSelected());
}

}  // namespace
