// SPDX-License-Identifier: MIT
// Tweens as game code uses them: the shortcuts on the running world, advanced by its frames.

#include "engine/tween/Tweens.h"

#include <algorithm>
#include <functional>
#include <tuple>

#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "support/TestWorld.h"

namespace engine {
namespace {

// Checks each axis on its own, so a failure names the one that is off. The tolerance leaves room
// for rounding when a position passes through a parent's rotation and scale.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Pops its object in from nothing when it starts, as a dialog does.
class Popper : public Component {
public:
    void Start() override {
        // Zero has to be in place before the tween first runs, because a tween without a From
        // value starts from what it reads then.
        transform()->SetLocalScale(Vector3::Zero());
        tween::Scale(transform(), 1.0f, 0.3f).SetEase(Ease::OutBack).OnComplete([this] { ++completions; });
    }
    int completions = 0;
};

TEST(Tweens, AnObjectPopsInOverItsDurationAndSettlesAtFullSize) {
    testing::TestWorld tw;
    Popper* popper = tw.world().CreateObject("dialog")->AddComponent<Popper>();
    float widest = 0.0f;
    for (int frame = 0; frame < 30; ++frame) {
        tw.Step();
        widest = std::max(widest, popper->transform()->localScale().x);
        // Game time is a sum of frame steps, so the small margin keeps a frame that lands on 0.3 s
        // from being taken for an earlier one.
        if (tw.world().time() < 0.3 - 1e-6) {
            EXPECT_EQ(popper->completions, 0);
        }
    }
    // OutBack overshoots, so the scale must pass 1 on the way and still settle on exactly 1.
    EXPECT_GT(widest, 1.0f);
    EXPECT_EQ(popper->transform()->localScale(), Vector3::One());
    EXPECT_EQ(popper->completions, 1);
}

// Ten chained 0.1 s steps of a position, at several frame rates: the last ends on the frame at
// 1.0 s of game time, and at every frame the position is where the time says.
class ChainedSteps : public ::testing::TestWithParam<int> {};

TEST_P(ChainedSteps, EndAtTheSumOfTheirDurations) {
    const int fps = GetParam();
    testing::TestWorldOptions options;
    options.headless.frameStep = 1.0 / fps;
    testing::TestWorld tw(options);
    Transform* t = tw.world().CreateObject("walker")->transform();
    double finishedAt = -1.0;
    // A std::function, because the completion below has to start the next step through this same
    // variable. It is captured by reference and must outlive the chain.
    std::function<void(int)> step = [&](int i) {
        // Step i moves x from i to i + 1 in 0.1 s, a steady 10 units per second. The completion
        // copies i, since the parameter is gone by the time it runs.
        tween::LocalMove(t, {static_cast<float>(i + 1), 0, 0}, 0.1f)
            .SetEase(Ease::Linear)
            .OnComplete([&, i] {
                if (i + 1 < 10) {
                    step(i + 1);
                } else {
                    finishedAt = tw.world().time();
                }
            });
    };
    step(0);
    // The 2 s limit ends the loop if the chain breaks and finishedAt is never set.
    while (finishedAt < 0.0 && tw.world().time() < 2.0) {
        tw.Step();
        const double now = tw.world().time();
        // Holds only if time left over when a step ends goes into the next one. At 25 fps the
        // third frame is at 0.12 s: the first step ended at 0.1 s, and the remaining 0.02 s must
        // bring x to 1.2.
        EXPECT_NEAR(t->localPosition().x, std::min(10.0, now * 10.0), 1e-3) << "at " << now << " s";
    }
    EXPECT_NEAR(finishedAt, 1.0, 1e-6);
}

// At 25, 45 and 144 fps a 0.1 s step is not a whole number of frames (2.5, 4.5 and 14.4), while at
// 30 and 60 it is. One second is whole frames at each rate, so the chain can end right on 1.0 s.
INSTANTIATE_TEST_SUITE_P(FrameRates, ChainedSteps, ::testing::Values(25, 30, 45, 60, 144));

TEST(Tweens, MoveAndRotateWorkInWorldSpaceUnderAParent) {
    testing::TestWorld tw;
    GameObject* parent = tw.world().CreateObject("board");
    parent->transform()->SetLocalPosition({2, 0, 0});
    parent->transform()->SetLocalScale({2, 2, 1});
    parent->transform()->SetLocalRotation(30.0f);
    Transform* child = tw.world().CreateObject("tile", parent->transform())->transform();

    tween::Move(child, {4, 4, 0}, 0.5f).SetEase(Ease::Linear);
    tween::Rotate(child, 90.0f, 0.5f).SetEase(Ease::Linear);
    tw.Advance(0.25);
    // Halfway from the parent's place at (2, 0, 0) to (4, 4, 0). The child's world rotation starts
    // at the parent's 30 degrees, so halfway to 90 is 60.
    ExpectNear(child->position(), {3, 2, 0});
    EXPECT_NEAR(child->rotation(), 60.0f, 1e-3f);
    tw.Advance(0.3);
    ExpectNear(child->position(), {4, 4, 0});
    EXPECT_NEAR(child->rotation(), 90.0f, 1e-3f);
    // The target was a world angle; under a parent turned by 30 degrees it leaves 60 for the child
    // itself.
    EXPECT_NEAR(child->localRotation(), 60.0f, 1e-3f);
}

TEST(Tweens, SpriteColourAndFade) {
    testing::TestWorld tw;
    SpriteRenderer* sprite = tw.world().CreateObject("tile")->AddComponent<SpriteRenderer>();
    sprite->SetColor(Color{1, 0, 0, 1});

    tween::Fade(sprite, 0.0f, 0.2f).SetEase(Ease::Linear);
    tw.Advance(0.1);
    EXPECT_NEAR(sprite->color().a, 0.5f, 1e-3f);
    sprite->SetColor(Color{0, 1, 0, sprite->color().a});  // recoloured mid-fade: the fade keeps it
    tw.Advance(0.15);
    EXPECT_EQ(sprite->color(), (Color{0, 1, 0, 0}));

    tween::Recolor(sprite, Color{0, 0, 1, 1}, 0.2f).SetEase(Ease::Linear);
    tw.Advance(0.1);
    EXPECT_NEAR(sprite->color().g, 0.5f, 1e-3f);
    EXPECT_NEAR(sprite->color().b, 0.5f, 1e-3f);
    // Killing with completion writes the end colour at once, and the result is the number of
    // tweens stopped.
    EXPECT_EQ(tween::Kill(sprite, /*complete=*/true), 1);
    EXPECT_EQ(sprite->color(), (Color{0, 0, 1, 1}));
}

TEST(Tweens, UiPanelSlidesScalesAndFades) {
    testing::TestWorld tw;
    GameObject* panel = tw.world().CreateObject("panel");
    RectTransform* rect = panel->AddComponent<RectTransform>();
    Image* image = panel->AddComponent<Image>();
    CanvasGroup* group = panel->AddComponent<CanvasGroup>();

    tween::AnchorMove(rect, {0, 200}, 0.3f).SetEase(Ease::Linear);
    tween::Fade(image, 0.0f, 0.3f).SetEase(Ease::Linear);
    tween::Fade(group, 0.5f, 0.3f).SetEase(Ease::Linear);
    tw.Advance(0.15);
    EXPECT_NEAR(rect->anchoredPosition().y, 100.0f, 1e-3f);
    EXPECT_NEAR(image->color().a, 0.5f, 1e-3f);
    // The group fades from 1 to 0.5, so halfway it stands at 0.75.
    EXPECT_NEAR(group->alpha(), 0.75f, 1e-3f);
    tw.Advance(0.2);
    EXPECT_EQ(rect->anchoredPosition(), (Vector2{0, 200}));
    EXPECT_EQ(image->color(), Color::White().WithAlpha(0.0f));
    EXPECT_EQ(group->alpha(), 0.5f);

    // The rect and its object's transform are one target: stopping the rect stops the scale.
    tween::Scale(panel->transform(), 0.0f, 0.2f);
    tween::AnchorMove(rect, {0, 0}, 0.2f);
    tween::Recolor(image, Color::Black(), 0.2f);
    // Counts the scale and the anchor move. The image is a target of its own, so its recolouring
    // goes on.
    EXPECT_EQ(tween::Kill(rect), 2);
    EXPECT_FALSE(tween::IsTweening(panel->transform()));
    EXPECT_TRUE(tween::IsTweening(image));
}

TEST(Tweens, MusicDucksThenFadesOutAfterADelay) {
    testing::TestWorld tw;
    AudioSource* music = tw.world().CreateObject("music")->AddComponent<AudioSource>();
    bool faded = false;
    tween::Volume(music, 0.2f, 0.3f).SetEase(Ease::Linear).OnComplete([&] {
        // Made when the duck ends at 0.3 s, it waits until 1.3 s and then fades from the 0.2 it
        // finds there, reaching 0 at 2.3 s.
        tween::Volume(music, 0.0f, 1.0f).SetDelay(1.0f).SetEase(Ease::Linear).OnComplete([&] { faded = true; });
    });
    tw.Advance(0.15);
    // Halfway from full volume to 0.2.
    EXPECT_NEAR(music->volume(), 0.6f, 1e-3f);
    tw.Advance(0.15 + 1.0);  // ducked, then the whole delay
    EXPECT_NEAR(music->volume(), 0.2f, 1e-6f);
    tw.Advance(0.5);
    EXPECT_NEAR(music->volume(), 0.1f, 1e-3f);
    tw.Advance(0.5);
    EXPECT_EQ(music->volume(), 0.0f);
    EXPECT_TRUE(faded);
}

TEST(Tweens, DestroyingAnObjectEndsTheTweensOfItsTransform) {
    testing::TestWorld tw;
    GameObject* tile = tw.world().CreateObject("tile");
    bool completed = false;
    // The tween's target is the transform, not the object that gets destroyed, so this checks that
    // destroying the object ends tweens on its parts too. The handle is kept to ask about the
    // tween afterwards.
    Tween scale = tween::Scale(tile->transform(), 2.0f, 0.5f).OnComplete([&] { completed = true; });
    tw.Advance(0.1);
    Destroy(tile);
    tw.Advance(1.0);
    EXPECT_FALSE(completed);
    EXPECT_FALSE(scale.IsActive());
    EXPECT_EQ(tw.world().tweens().ActiveCount(), 0u);
}

TEST(Tweens, MissingTargetMakesNoTween) {
    testing::TestWorld tw;
    LogCapture log;
    // Settings may be chained onto the handle even when no tween was made; it simply stays
    // inactive.
    EXPECT_FALSE(tween::Scale(nullptr, 1.0f, 0.3f).SetEase(Ease::OutBack).IsActive());
    // The cast picks one Fade overload, since a bare nullptr would fit the sprite, image and group
    // versions alike.
    EXPECT_FALSE(tween::Fade(static_cast<SpriteRenderer*>(nullptr), 0.0f, 0.3f).IsActive());
    EXPECT_TRUE(log.Contains("Tween: scale without a target"));
    EXPECT_TRUE(log.Contains("Tween: fade without a target"));
    EXPECT_EQ(tw.world().tweens().ActiveCount(), 0u);
}

}  // namespace
}  // namespace engine
