// SPDX-License-Identifier: MIT
// A world at rest: it draws nothing after its last change, knows its next timer, and comes back
// to drawing in the very frame that a tween, a tap or a timer changes the picture. Headless, on
// the virtual clock.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/backends/headless/HeadlessGraphics.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "tests/engine/render/RenderScene.h"
#include "tests/engine/ui/UiScene.h"

namespace engine::testing {
namespace {

constexpr double kFrame = 1.0 / 60;
constexpr double kNoTimer = std::numeric_limits<double>::infinity();

// Counts its time in Update, as an animation of its own would.
class Stopwatch : public Component {
public:
    void Update() override {
        if (running) seconds += Time::deltaTime();
    }
    bool running = true;
    float seconds = 0.0f;
};

class Host : public Component {};

Routine Hold(float seconds, bool& done) {
    co_await WaitForSeconds{seconds};
    done = true;
}

Routine Until(const bool& flag, bool& done) {
    co_await WaitUntil{[&flag] { return flag; }};
    done = true;
}

class IdleWorld : public ::testing::Test {
protected:
    IdleWorld() {
        MakeCamera({0, 0, -10}, 5.0f, Color::Black());
        sprite = MakeSprite(WriteSvg(dir, "tile"));
        canvas = MakeCanvas();
        MakeButton(button, "Play", canvas, {540.0f, 300.0f}, {300.0f, 120.0f});
        button.button->pressedColor = {0.5f, 0.5f, 0.5f, 1.0f};
        host = GameObject::Create("Host")->AddComponent<Host>();
    }
    World& world() { return tw.world(); }
    HeadlessGraphics& graphics() { return tw.backend().headlessGraphics(); }
    std::uint64_t drawn() const { return const_cast<IdleWorld*>(this)->graphics().Stats().framesPresented; }
    // Steps until the world has nothing left to do (at most `frames`); the frames it took.
    int Settle(int frames = 120) {
        for (int i = 1; i <= frames; ++i) {
            tw.Step();
            if (world().IsIdle()) return i;
        }
        return -1;
    }

    TempDir dir;
    TestWorld tw;
    SpriteRenderer* sprite = nullptr;
    GameObject* canvas = nullptr;
    CountedButton button;
    Host* host = nullptr;
};

TEST_F(IdleWorld, ASceneAtRestDrawsNothingAfterItsLastChange) {
    ASSERT_GT(Settle(), 0);
    const std::uint64_t atRest = drawn();
    const std::vector<Quad> picture = graphics().LastFrame();
    ASSERT_FALSE(picture.empty());
    for (int i = 0; i < 30; ++i) {
        tw.Step();
        EXPECT_TRUE(world().IsIdle());
        EXPECT_FALSE(world().lastFrameDrawn());
    }
    EXPECT_EQ(drawn(), atRest) << "frames at rest present nothing";
    EXPECT_EQ(graphics().LastFrame(), picture) << "what is on screen is still the scene";
    EXPECT_EQ(world().SecondsToNextTimer(), kNoTimer);

    // A change made between frames is drawn by the next one, and only by it.
    sprite->transform()->SetPosition({1.0f, 0.0f, 0.0f});
    tw.Step();
    EXPECT_TRUE(world().lastFrameDrawn());
    EXPECT_EQ(drawn(), atRest + 1);
    EXPECT_NE(graphics().LastFrame(), picture);
    EXPECT_GT(Settle(), 0);
    EXPECT_EQ(drawn(), atRest + 1);
}

TEST_F(IdleWorld, ATweenDrawsEveryFrameItMovesFromItsFirstAndNoneAfterItsLast) {
    ASSERT_GT(Settle(), 0);
    const std::uint64_t atRest = drawn();
    tween::Move(sprite->transform(), {2.0f, 0.0f, 0.0f}, 0.5f);
    EXPECT_FALSE(world().IsIdle()) << "a tween made between frames needs the next one";
    int frames = 0;
    while (sprite->transform()->position().x < 2.0f && frames < 100) {
        tw.Step();
        ++frames;
        EXPECT_TRUE(world().lastFrameDrawn()) << "frame " << frames << " of the tween";
    }
    EXPECT_EQ(frames, 30);
    EXPECT_EQ(drawn(), atRest + 30);
    tw.Step(10);
    EXPECT_EQ(drawn(), atRest + 30) << "nothing after the tween's end";
    EXPECT_TRUE(world().IsIdle());

    // A delay is a timer: nothing is drawn while it runs out, the motion is drawn from its first frame.
    const double start = world().time();
    tween::Move(sprite->transform(), {0.0f, 0.0f, 0.0f}, 0.2f).SetDelay(1.0f);
    tw.Step();
    EXPECT_TRUE(world().IsIdle());
    EXPECT_NEAR(world().SecondsToNextTimer(), 1.0 - kFrame, 1e-5) << "the delay counts from the next update";
    while (!world().lastFrameDrawn() && world().time() < start + 2.0) tw.Step();
    EXPECT_NEAR(world().time() - start, 1.0, 1e-5) << "the first frame after the delay moves";
    EXPECT_LT(sprite->transform()->position().x, 2.0f);
}

TEST_F(IdleWorld, ATapIsDrawnInTheFrameThatShowsIt) {
    ASSERT_GT(Settle(), 0);
    const std::uint64_t atRest = drawn();
    tw.input().FeedMouseButton(true, Screen({540.0f, 300.0f}));
    EXPECT_FALSE(world().IsIdle()) << "input waiting to be shown needs a frame";
    tw.Step();
    EXPECT_TRUE(world().lastFrameDrawn()) << "the pressed button's tint, in the press's frame";
    EXPECT_EQ(drawn(), atRest + 1);
    tw.input().FeedMouseButton(false, Screen({540.0f, 300.0f}));
    tw.Step();
    EXPECT_EQ(button.clicks, 1);
    EXPECT_TRUE(world().lastFrameDrawn());
    EXPECT_GT(Settle(), 0);
    EXPECT_EQ(drawn(), atRest + 2);

    // A pointer that moves without changing anything on screen wakes the world for one frame.
    tw.input().FeedMouseMove(Screen({100.0f, 100.0f}));
    tw.Step();
    EXPECT_FALSE(world().IsIdle());
    EXPECT_FALSE(world().lastFrameDrawn());
    EXPECT_EQ(Settle(), 1);
}

TEST_F(IdleWorld, TimersAreKnownAndEachFrameOfThemIsOnTime) {
    ASSERT_GT(Settle(), 0);
    bool held = false, called = false;
    const double start = world().time();
    host->StartRoutine(Hold(2.0f, held));
    host->InvokeAction([&called] { called = true; }, 0.5f);
    world().WakeAt(start + 3.0);
    EXPECT_NEAR(world().SecondsToNextTimer(), 0.5, 1e-5);
    tw.Step();
    EXPECT_TRUE(world().IsIdle()) << "waiting for a timer is rest";
    while (!called) tw.Step();
    EXPECT_NEAR(world().time() - start, 0.5, 1e-5);
    EXPECT_NEAR(world().SecondsToNextTimer(), 1.5, 1e-5);
    while (!held) tw.Step();
    EXPECT_NEAR(world().time() - start, 2.0, 1e-5);
    EXPECT_NEAR(world().SecondsToNextTimer(), 1.0, 1e-5) << "the wake-up is left";
    tw.Advance(1.2);
    EXPECT_EQ(world().SecondsToNextTimer(), kNoTimer);

    // A routine waiting on a condition brings no frames of its own; it resumes in the frame after
    // the change it waits for.
    bool flag = false, resumed = false;
    host->StartRoutine(Until(flag, resumed));
    tw.Step();
    EXPECT_TRUE(world().IsIdle());
    EXPECT_EQ(world().SecondsToNextTimer(), kNoTimer);
    flag = true;
    world().RequestFrame();
    EXPECT_FALSE(world().IsIdle());
    tw.Step();
    EXPECT_TRUE(resumed);
}

TEST_F(IdleWorld, CodeThatCountsTimeInUpdateKeepsTheFramesComing) {
    ASSERT_GT(Settle(), 0);
    auto* watch = host->gameObject()->AddComponent<Stopwatch>();
    for (int i = 0; i < 20; ++i) {
        tw.Step();
        EXPECT_FALSE(world().IsIdle());
    }
    EXPECT_NEAR(watch->seconds, 20 * kFrame, 1e-4);
    watch->running = false;
    EXPECT_GT(Settle(), 0);
    // Reading the clock between frames (a loop that checks a time limit) is not a frame's need.
    EXPECT_GE(world().time(), 0.0);
    EXPECT_TRUE(world().IsIdle());
}

TEST_F(IdleWorld, AFallingBodyNeedsFramesUntilItRests) {
    ASSERT_GT(Settle(), 0);
    GameObject* ground = GameObject::Create("Ground");
    ground->transform()->SetPosition({0.0f, -3.0f, 0.0f});
    ground->AddComponent<BoxCollider2D>()->SetSize({20.0f, 1.0f});
    GameObject* box = GameObject::Create("Box");
    box->AddComponent<BoxCollider2D>()->SetSize({1.0f, 1.0f});
    box->AddComponent<Rigidbody2D>();
    int frames = 0;
    do {
        tw.Step();
        ++frames;
    } while (!world().IsIdle() && frames < 600);
    EXPECT_LT(frames, 600) << "a body at rest goes to sleep";
    EXPECT_GT(frames, 30) << "it fell first";
    EXPECT_NEAR(box->transform()->position().y, -2.0f, 0.05f);
}

TEST_F(IdleWorld, SkippedIdleTimeKeepsEveryTimerOnTime) {
    // The same sequence on a backend that jumps over idle time as a real one sleeps through it.
    TestWorldOptions options;
    options.headless.skipIdleTime = true;
    TestWorld skipping(options);
    GameObject* g = GameObject::Create("Host");
    auto* h = g->AddComponent<Host>();
    auto* label = GameObject::Create("Label", MakeCanvas()->transform())->AddComponent<Text>();
    label->SetText("wait");
    bool held = false;
    std::vector<double> steps;
    h->StartRoutine(Hold(2.0f, held));
    tween::Fade(label, 0.0f, 0.3f).SetDelay(1.0f);
    const double start = skipping.world().time();
    int frames = 0;
    while (!held && frames < 300) {
        skipping.Step();
        ++frames;
    }
    ASSERT_TRUE(held);
    EXPECT_NEAR(skipping.world().time() - start, 2.0, 1e-5);
    EXPECT_LT(frames, 40) << "the second of waiting and the fade's 18 frames, not 120 frames";
    EXPECT_EQ(label->color().a, 0.0f) << "the fade ran in full, on time";
    EXPECT_GT(skipping.backend().skippedSeconds(), 1.5);
}

}  // namespace
}  // namespace engine::testing
