// SPDX-License-Identifier: MIT
// The keyboard as component code reads it, frame by frame, and the map from window points to
// drawable pixels that makes high-DPI screens draw sharp and still hit what the pointer is on.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/input/WindowMetrics.h"

namespace {

using engine::InputState;
using engine::KeyCode;

// "dhu" for a frame in which the key went down, is held and went up; "-" for none of them.
std::string Seen(const InputState& in, KeyCode key) {
    std::string s;
    if (in.GetKeyDown(key)) s += 'd';
    if (in.GetKey(key)) s += 'h';
    if (in.GetKeyUp(key)) s += 'u';
    return s.empty() ? "-" : s;
}

TEST(KeyState, APressIsSeenOnceThenHeldThenReleased) {
    InputState in;
    in.FeedKey(KeyCode::Escape, true);
    in.EndPoll();
    EXPECT_EQ(Seen(in, KeyCode::Escape), "dh");
    in.FeedKey(KeyCode::Escape, true);  // a repeat of the held key
    in.EndPoll();
    EXPECT_EQ(Seen(in, KeyCode::Escape), "h");
    in.EndPoll();
    EXPECT_EQ(Seen(in, KeyCode::Escape), "h");
    in.FeedKey(KeyCode::Escape, false);
    in.EndPoll();
    EXPECT_EQ(Seen(in, KeyCode::Escape), "u");
    in.FeedKey(KeyCode::Escape, false);  // a release without a press
    in.EndPoll();
    EXPECT_EQ(Seen(in, KeyCode::Escape), "-");
    EXPECT_EQ(Seen(in, KeyCode::Return), "-") << "another key stays untouched";
}

TEST(KeyState, AQuickTapBetweenTwoFramesIsNotLost) {
    InputState in;
    in.FeedKey(KeyCode::F11, true);
    in.FeedKey(KeyCode::F11, false);
    in.FeedKey(KeyCode::F11, true);
    in.FeedKey(KeyCode::F11, false);
    std::vector<std::string> frames;
    for (int i = 0; i < 5; ++i) {
        in.EndPoll();
        frames.push_back(Seen(in, KeyCode::F11));
    }
    EXPECT_EQ(frames, (std::vector<std::string>{"dh", "u", "dh", "u", "-"}));
}

TEST(KeyState, KeysPressedTogetherChangeInTheSameFrame) {
    InputState in;
    in.FeedKey(KeyCode::LeftControl, true);
    in.FeedKey(KeyCode::Z, true);
    in.FeedKey(KeyCode::Z, false);
    in.EndPoll();
    EXPECT_TRUE(in.control());
    EXPECT_FALSE(in.shift());
    EXPECT_EQ(Seen(in, KeyCode::Z), "dh");
    in.EndPoll();
    EXPECT_EQ(Seen(in, KeyCode::Z), "u");
    EXPECT_TRUE(in.control()) << "Ctrl is still held";

    in.FeedKey(KeyCode::RightShift, true);
    in.FeedKey(KeyCode::LeftControl, false);
    in.EndPoll();
    EXPECT_FALSE(in.control());
    EXPECT_TRUE(in.shift()) << "either Shift key counts";
}

TEST(KeyState, KeysWithoutACodeAreIgnored) {
    InputState in;
    in.FeedKey(KeyCode::None, true);
    in.FeedKey(KeyCode::Count, true);
    in.EndPoll();
    EXPECT_FALSE(in.GetKey(KeyCode::None));
    EXPECT_FALSE(in.GetKeyDown(KeyCode::Count));
    EXPECT_EQ(engine::ToString(KeyCode::Count), "None");
    EXPECT_EQ(engine::ToString(KeyCode::F11), "F11");
    EXPECT_EQ(engine::ToString(KeyCode::Alpha7), "7");
}

struct MappingCase {
    const char* what;
    engine::WindowMetrics window;
    engine::Vector2 point;     // window points, top-left origin
    engine::Vector2 expected;  // drawable pixels, bottom-left origin
};

TEST(WindowMetrics, PointsMapToDrawablePixelsFromTheBottomLeft) {
    const MappingCase cases[] = {
        {"plain screen", {540, 960, 540, 960}, {0.5f, 0.5f}, {0.5f, 959.5f}},
        {"plain screen, far corner", {540, 960, 540, 960}, {539.5f, 959.5f}, {539.5f, 0.5f}},
        {"200 %", {540, 960, 1080, 1920}, {100.5f, 200.5f}, {201.0f, 1519.0f}},
        {"150 %", {540, 960, 810, 1440}, {540.0f, 0.0f}, {810.0f, 1440.0f}},
        {"stretched unevenly", {400, 800, 800, 1200}, {100.0f, 100.0f}, {200.0f, 1050.0f}},
        {"no window size yet", {0, 0, 540, 960}, {10.0f, 10.0f}, {10.0f, 950.0f}},
    };
    for (const MappingCase& c : cases) {
        const engine::Vector2 got = c.window.PointToPixel(c.point);
        EXPECT_FLOAT_EQ(got.x, c.expected.x) << c.what;
        EXPECT_FLOAT_EQ(got.y, c.expected.y) << c.what;
    }
}

TEST(WindowMetrics, FingerFractionsCoverTheWholeDrawable) {
    const engine::WindowMetrics hiDpi{540, 960, 1080, 1920};
    const engine::Vector2 topLeft = hiDpi.FractionToPixel({0.0f, 0.0f});
    const engine::Vector2 middle = hiDpi.FractionToPixel({0.5f, 0.25f});
    EXPECT_FLOAT_EQ(topLeft.x, 0.0f);
    EXPECT_FLOAT_EQ(topLeft.y, 1920.0f);
    EXPECT_FLOAT_EQ(middle.x, 540.0f);
    EXPECT_FLOAT_EQ(middle.y, 1440.0f);
    // A finger and the mouse on the same spot of a high-DPI window land on the same pixel.
    const engine::Vector2 mouse = hiDpi.PointToPixel({270.0f, 240.0f});
    EXPECT_FLOAT_EQ(mouse.x, middle.x);
    EXPECT_FLOAT_EQ(mouse.y, middle.y);
}

}  // namespace
