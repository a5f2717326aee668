// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <vector>

#include "engine/backends/headless/HeadlessSystem.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "support/TestWorld.h"

namespace engine {
namespace {

// Feeds raw finger and mouse events into an InputState and checks what each frame shows. Events
// gather between calls to EndPoll, and each EndPoll turns them into the state of one frame, so the
// tests read the state only after it. FirstTouch and ExpectSeen reduce a frame to its first touch,
// and ExpectMouse does the same for the main button and pointer. The last test goes through a
// whole world instead, where a component reads the static Input functions in Update.
struct Seen {
    int count;
    TouchPhase phase;
    Vector2 pos;
};

// The first touch as a frame shows it (count 0: no touch).
Seen FirstTouch(const InputState& in) {
    // There is no touch to read at index 0 here. The phase and position are filler, which
    // ExpectSeen skips when the count is 0.
    if (in.touchCount() == 0) return {0, TouchPhase::Canceled, {}};
    const Touch t = in.GetTouch(0);
    return {in.touchCount(), t.phase, t.position};
}

void ExpectSeen(const Seen& s, int count, TouchPhase phase, Vector2 pos) {
    EXPECT_EQ(s.count, count);
    if (count == 0) return;
    EXPECT_EQ(s.phase, phase);
    EXPECT_EQ(s.pos, pos);
}

TEST(InputStateTest, TouchGoesThroughItsPhasesFrameByFrame) {
    InputState in;
    in.FeedFingerDown(7, {10, 20});
    in.EndPoll();
    ExpectSeen(FirstTouch(in), 1, TouchPhase::Began, {10, 20});
    EXPECT_EQ(in.GetTouch(0).fingerId, 7);

    in.EndPoll();  // nothing fed
    ExpectSeen(FirstTouch(in), 1, TouchPhase::Stationary, {10, 20});

    in.FeedFingerMove(7, {11, 20});
    in.FeedFingerMove(7, {15, 25});
    // Both moves fall into one frame, which shows a single Moved at the last position.
    in.EndPoll();
    ExpectSeen(FirstTouch(in), 1, TouchPhase::Moved, {15, 25});

    in.FeedFingerMove(7, {15, 25});  // a move event to where it already is
    in.EndPoll();
    // The phase follows from a change of position, not from the mere arrival of a move event.
    ExpectSeen(FirstTouch(in), 1, TouchPhase::Stationary, {15, 25});

    in.FeedFingerUp(7, {16, 26});
    in.EndPoll();
    // A lifted finger stays listed for one frame as Ended, at the point of its release, and the
    // next EndPoll drops it.
    ExpectSeen(FirstTouch(in), 1, TouchPhase::Ended, {16, 26});

    in.EndPoll();
    ExpectSeen(FirstTouch(in), 0, {}, {});
}

TEST(InputStateTest, TouchDownAndUpWithinOneFrameIsSeenOverTwoFrames) {
    for (const bool cancel : {false, true}) {
        SCOPED_TRACE(cancel ? "cancel" : "up");
        InputState in;
        in.FeedFingerDown(1, {5, 5});
        in.FeedFingerMove(1, {6, 6});
        if (cancel)
            in.FeedFingerCancel(1, {8, 8});
        else
            in.FeedFingerUp(1, {8, 8});
        in.EndPoll();
        // The press is shown where it happened, not at the later (6, 6) or (8, 8). The end is held
        // back for the next frame, so a quick tap is not lost to code that looks once per frame.
        ExpectSeen(FirstTouch(in), 1, TouchPhase::Began, {5, 5});
        in.EndPoll();
        ExpectSeen(FirstTouch(in), 1, cancel ? TouchPhase::Canceled : TouchPhase::Ended, {8, 8});
        in.EndPoll();
        ExpectSeen(FirstTouch(in), 0, {}, {});
    }
}

TEST(InputStateTest, SecondFingerIsListedAfterTheFirstAndDoesNotDisturbIt) {
    InputState in;
    in.FeedFingerDown(1, {100, 100});
    in.EndPoll();
    in.FeedFingerDown(2, {300, 300});
    in.EndPoll();
    ASSERT_EQ(in.touchCount(), 2);
    ExpectSeen(FirstTouch(in), 2, TouchPhase::Stationary, {100, 100});
    EXPECT_EQ(in.GetTouch(1).fingerId, 2);
    EXPECT_EQ(in.GetTouch(1).phase, TouchPhase::Began);

    in.FeedFingerMove(2, {310, 300});
    in.FeedFingerUp(2, {320, 300});
    // This finger was already down in an earlier frame, so its end shows at once and takes
    // precedence over the move fed with it.
    in.EndPoll();
    ExpectSeen(FirstTouch(in), 2, TouchPhase::Stationary, {100, 100});
    EXPECT_EQ(in.GetTouch(1).phase, TouchPhase::Ended);
    in.EndPoll();
    ExpectSeen(FirstTouch(in), 1, TouchPhase::Stationary, {100, 100});

    // Events for a finger that is not down are ignored.
    in.FeedFingerMove(9, {1, 1});
    in.FeedFingerUp(9, {1, 1});
    in.EndPoll();
    ExpectSeen(FirstTouch(in), 1, TouchPhase::Stationary, {100, 100});

    // Once the first finger is gone, a later finger becomes the first touch.
    in.FeedFingerDown(3, {50, 50});
    in.FeedFingerUp(1, {100, 100});
    // Two polls are needed: finger 1 is still listed as Ended after the first, and only the second
    // drops it and leaves finger 3 at index 0, by then Stationary.
    in.EndPoll();
    in.EndPoll();
    ExpectSeen(FirstTouch(in), 1, TouchPhase::Stationary, {50, 50});
    EXPECT_EQ(in.GetTouch(0).fingerId, 3);
}

// down and up hold for the single frame of the change, while held lasts: it is already true in the
// press's frame and already false in the release's.
struct MouseFrame {
    bool down, up, held;
    Vector2 pos;
};

void ExpectMouse(const InputState& in, const MouseFrame& f) {
    EXPECT_EQ(in.GetMouseButtonDown(0), f.down);
    EXPECT_EQ(in.GetMouseButtonUp(0), f.up);
    EXPECT_EQ(in.GetMouseButton(0), f.held);
    EXPECT_EQ(in.mousePosition(), f.pos);
}

TEST(InputStateTest, MouseButtonPressHoldRelease) {
    InputState in;
    in.FeedMouseMove({3, 4});
    in.EndPoll();
    ExpectMouse(in, {false, false, false, {3, 4}});

    // A button event carries its own position, so the pointer moves to (5, 6) without a separate
    // move event.
    in.FeedMouseButton(true, {5, 6});
    in.EndPoll();
    ExpectMouse(in, {true, false, true, {5, 6}});

    in.FeedMouseButton(true, {5, 6});  // a repeated press changes nothing
    in.FeedMouseMove({7, 8});
    in.EndPoll();
    ExpectMouse(in, {false, false, true, {7, 8}});

    in.FeedMouseButton(false, {9, 9});
    in.EndPoll();
    ExpectMouse(in, {false, true, false, {9, 9}});

    in.FeedMouseButton(false, {9, 9});  // a release without a press is not reported
    in.EndPoll();
    ExpectMouse(in, {false, false, false, {9, 9}});

    // Other buttons are not tracked.
    EXPECT_FALSE(in.GetMouseButton(1));
}

TEST(InputStateTest, MousePressAndReleaseWithinOneFrameAreBothSeen) {
    InputState in;
    in.FeedMouseButton(true, {10, 10});
    in.FeedMouseButton(false, {12, 14});
    in.EndPoll();
    // The release waits for the next frame together with its position, so the pointer stays at
    // (10, 10) for this one and held is still true.
    ExpectMouse(in, {true, false, true, {10, 10}});  // the press, where it happened
    in.EndPoll();
    ExpectMouse(in, {false, true, false, {12, 14}});
    in.EndPoll();
    ExpectMouse(in, {false, false, false, {12, 14}});
}

// What a component sees in Update through the static facade.
class InputProbe : public Component {
public:
    void Update() override {
        // GetTouch(0) is read only when there is a touch; Canceled stands in for the phase
        // otherwise.
        frames.push_back({Input::touchCount(), Input::touchCount() > 0 ? Input::GetTouch(0).phase : TouchPhase::Canceled,
                          Input::GetMouseButtonDown(0), Input::GetMouseButton(0), Input::mousePosition()});
    }
    struct Frame {
        int touches;
        TouchPhase phase;
        bool mouseDown, mouseHeld;
        Vector2 mouse;
    };
    std::vector<Frame> frames;
};

TEST(InputFacadeTest, ComponentsReadTheFramesStateInUpdate) {
    testing::TestWorld tw;
    auto* probe = GameObject::Create("probe")->AddComponent<InputProbe>();
    // This step records frame 0, before any input, so the checks below start at index 1.
    tw.Step();  // Start

    tw.input().FeedFingerDown(0, {40, 50});
    tw.input().FeedMouseButton(true, {40, 50});
    tw.Step();
    // Only the finger is lifted. The mouse button is never released, which is why frame 2 shows it
    // held but no longer newly down.
    tw.input().FeedFingerUp(0, {40, 50});
    tw.Step();
    tw.Step();

    // Fatal on purpose: the checks below index up to frame 3 and would read past the end of a
    // shorter list.
    ASSERT_EQ(probe->frames.size(), 4u);
    const auto& f = probe->frames;
    EXPECT_EQ(f[1].touches, 1);
    EXPECT_EQ(f[1].phase, TouchPhase::Began);
    EXPECT_TRUE(f[1].mouseDown);
    EXPECT_EQ(f[1].mouse, Vector2(40, 50));
    EXPECT_EQ(f[2].phase, TouchPhase::Ended);
    EXPECT_FALSE(f[2].mouseDown);
    EXPECT_TRUE(f[2].mouseHeld);
    EXPECT_EQ(f[3].touches, 0);

    EXPECT_FALSE(Input::isMobilePlatform());
    // The change shows in the very next call, with no step between.
    tw.backend().headlessSystem().SetMobilePlatform(true);
    EXPECT_TRUE(Input::isMobilePlatform());
}

}  // namespace
}  // namespace engine
