// SPDX-License-Identifier: MIT
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/tween/Tween.h"
#include "support/TestWorld.h"

namespace engine {
namespace {

// A component with one animated number, counting the writes a tween makes.
class Dial : public Component {
public:
    float value = 0.0f;
    int writes = 0;
};

// Drives the world's tween manager by hand (the world itself never steps here), so each test
// chooses its own frame times.
class TweenManagerTest : public ::testing::Test {
protected:
    TweenManager& tweens() { return tw.world().tweens(); }

    Dial* MakeDial(const std::string& name = "dial") {
        return tw.world().CreateObject(name)->AddComponent<Dial>();
    }

    Tween Turn(Dial* d, float end, float duration) {
        return tweens()
            .To<float>(d, [d] { return d->value; }, [d](float v) { d->value = v; ++d->writes; }, end, duration)
            .SetEase(Ease::Linear);
    }

    testing::TestWorld tw;
};

TEST_F(TweenManagerTest, ReachesItsEndValueExactlyAndCompletesOnce) {
    Dial* d = MakeDial();
    int completions = 0;
    tweens()
        .To<float>(d, [d] { return d->value; }, [d](float v) { d->value = v; }, 10.0f, 0.3f)
        .SetEase(Ease::OutBack)
        .OnComplete([&] { ++completions; });

    float highest = 0.0f;
    for (int frame = 0; frame < 40; ++frame) {
        tweens().Update(1.0f / 60.0f);
        highest = std::max(highest, d->value);
    }
    EXPECT_GT(highest, 10.0f);  // OutBack swings past the end on the way
    EXPECT_EQ(d->value, 10.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(tweens().IsTweening(d));
    EXPECT_EQ(tweens().ActiveCount(), 0u);
}

TEST_F(TweenManagerTest, StartsFromTheValueReadWhenItsDelayEnds) {
    Dial* d = MakeDial();
    Tween t = Turn(d, 10.0f, 1.0f).SetDelay(0.5f);

    tweens().Update(0.3f);
    EXPECT_EQ(d->writes, 0);   // still waiting
    d->value = 4.0f;           // changed by someone else meanwhile
    tweens().Update(0.3f);     // 0.2 s of delay left, then 0.1 s of the tween
    EXPECT_NEAR(d->value, 4.0f + 6.0f * 0.1f, 1e-5f);

    // With a From value the start is fixed, whatever the target holds.
    Dial* e = MakeDial("e");
    e->value = 7.0f;
    Turn(e, 10.0f, 1.0f).From(2.0f);
    tweens().Update(0.5f);
    EXPECT_NEAR(e->value, 6.0f, 1e-5f);
}

TEST_F(TweenManagerTest, FromOfAnotherKindIsRefusedWithALogLine) {
    LogCapture log;
    Dial* d = MakeDial();
    d->value = 1.0f;
    Turn(d, 3.0f, 1.0f).From(Vector2{5.0f, 5.0f});
    tweens().Update(0.5f);
    EXPECT_NEAR(d->value, 2.0f, 1e-5f);
    EXPECT_TRUE(log.Contains("From value of the wrong kind"));
}

TEST_F(TweenManagerTest, DefaultEaseIsOutQuadUntilInitChangesIt) {
    Dial* a = MakeDial("a");
    tweens().To<float>(a, [a] { return a->value; }, [a](float v) { a->value = v; }, 1.0f, 1.0f);
    TweenSettings linear;
    linear.defaultEase = Ease::Linear;
    tweens().Init(linear);
    Dial* b = MakeDial("b");
    tweens().To<float>(b, [b] { return b->value; }, [b](float v) { b->value = v; }, 1.0f, 1.0f);
    tweens().Init();
    tweens().Update(0.5f);
    EXPECT_NEAR(a->value, 0.75f, 1e-6f);
    EXPECT_NEAR(b->value, 0.5f, 1e-6f);
}

TEST_F(TweenManagerTest, KillStopsOnlyThatTargetAndCompletesWhenAsked) {
    Dial* a = MakeDial("a");
    Dial* b = MakeDial("b");
    int doneA = 0;
    int doneB = 0;
    Turn(a, 10.0f, 1.0f).OnComplete([&] { ++doneA; });
    Turn(a, 10.0f, 1.0f).OnComplete([&] { ++doneA; });
    Turn(b, 10.0f, 1.0f).OnComplete([&] { ++doneB; });
    tweens().Update(0.25f);

    EXPECT_EQ(tweens().Kill(a), 2);
    const int writesAtKill = a->writes;
    tweens().Update(0.25f);
    EXPECT_EQ(a->writes, writesAtKill);
    EXPECT_NEAR(b->value, 5.0f, 1e-5f);

    EXPECT_EQ(tweens().Kill(b, /*complete=*/true), 1);
    EXPECT_EQ(b->value, 10.0f);
    EXPECT_EQ(doneB, 1);
    tweens().Update(1.0f);
    EXPECT_EQ(doneA, 0);
    EXPECT_EQ(doneB, 1);
    EXPECT_EQ(tweens().Kill(a), 0);
    EXPECT_EQ(tweens().Kill(nullptr), 0);

    // A killed target takes new tweens as usual.
    Turn(a, 0.0f, 0.5f).OnComplete([&] { ++doneA; });
    tweens().Update(0.5f);
    EXPECT_EQ(a->value, 0.0f);
    EXPECT_EQ(doneA, 1);
}

TEST_F(TweenManagerTest, TransformAndItsGameObjectAreDifferentTargets) {
    GameObject* g = tw.world().CreateObject("box");
    Transform* t = g->transform();
    tweens().To<Vector3>(t, [t] { return t->localScale(); }, [t](Vector3 s) { t->SetLocalScale(s); },
                         Vector3{2, 2, 2}, 1.0f);
    float alpha = 0.0f;
    tweens().To<float>(g, [&] { return alpha; }, [&](float v) { alpha = v; }, 1.0f, 1.0f);

    EXPECT_EQ(tweens().Kill(g), 1);
    EXPECT_TRUE(tweens().IsTweening(t));
    EXPECT_EQ(tweens().Kill(t), 1);
    EXPECT_FALSE(tweens().IsTweening(t));
}

TEST_F(TweenManagerTest, KillInsideACompletion) {
    Dial* a = MakeDial("a");
    Dial* b = MakeDial("b");
    int doneB = 0;
    int doneA2 = 0;
    Turn(a, 1.0f, 0.1f).OnComplete([&] {
        tweens().Kill(b);  // b's tween comes later in this same update: it must not run
        tweens().Kill(a);  // a's own tween has ended already; nothing else to stop
        Turn(a, 2.0f, 0.2f).OnComplete([&] { ++doneA2; });
    });
    Turn(b, 1.0f, 1.0f).OnComplete([&] { ++doneB; });

    tweens().Update(0.2f);
    EXPECT_EQ(b->writes, 0);
    EXPECT_NEAR(a->value, 1.5f, 1e-5f);  // the new tween already ran the 0.1 s left over
    tweens().Update(0.1f);
    EXPECT_EQ(a->value, 2.0f);
    EXPECT_EQ(doneA2, 1);
    EXPECT_EQ(doneB, 0);

    // Killing with completion from inside a completion: the tween the inner completion makes
    // keeps running.
    int inner = 0;
    Turn(b, 5.0f, 1.0f).OnComplete([&] {
        ++inner;
        Turn(b, 0.0f, 0.1f);
    });
    Turn(a, 3.0f, 0.1f).OnComplete([&] { tweens().Kill(b, true); });
    tweens().Update(0.15f);
    EXPECT_EQ(inner, 1);
    EXPECT_TRUE(tweens().IsTweening(b));
    tweens().Update(0.2f);
    EXPECT_EQ(b->value, 0.0f);
}

TEST_F(TweenManagerTest, DestroyedTargetEndsSilently) {
    Dial* a = MakeDial("a");
    Dial* b = MakeDial("b");
    int completions = 0;
    Turn(b, 10.0f, 0.1f).OnComplete([&] { tw.world().Destroy(a->gameObject()); });
    Tween ta = Turn(a, 10.0f, 0.2f).OnComplete([&] { ++completions; });
    tweens().Update(0.05f);
    const int writesBefore = a->writes;

    tweens().Update(0.2f);  // b ends first and destroys a; a must neither write nor complete
    EXPECT_EQ(a->writes, writesBefore);
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(ta.IsActive());
    EXPECT_EQ(tweens().ActiveCount(), 0u);

    // A tween made for a target that is already gone never touches it.
    Dial* c = MakeDial("c");
    tw.world().Destroy(c);
    bool touched = false;
    tweens().To<float>(c, [&] { touched = true; return 0.0f; }, [&](float) { touched = true; }, 1.0f, 0.0f)
        .OnComplete([&] { touched = true; });
    tweens().Update(0.1f);
    EXPECT_FALSE(touched);
}

TEST_F(TweenManagerTest, ZeroDurationAppliesAtTheNextUpdateAndCompletes) {
    Dial* d = MakeDial();
    int completions = 0;
    Turn(d, 3.0f, 0.0f).OnComplete([&] { ++completions; });
    EXPECT_EQ(d->value, 0.0f);
    tweens().Update(0.0f);
    EXPECT_EQ(d->value, 3.0f);
    EXPECT_EQ(completions, 1);

    Turn(d, 5.0f, 0.0f).SetDelay(0.1f).OnComplete([&] { ++completions; });
    tweens().Update(0.05f);
    EXPECT_EQ(d->value, 3.0f);
    tweens().Update(0.06f);
    EXPECT_EQ(d->value, 5.0f);
    EXPECT_EQ(completions, 2);
}

TEST_F(TweenManagerTest, EndlessRestartsOfNoLengthDoNotHangAFrame) {
    LogCapture log;
    Dial* d = MakeDial();
    int completions = 0;
    std::function<void()> again = [&] { Turn(d, 1.0f, 0.0f).OnComplete(again); ++completions; };
    again();
    tweens().Update(1.0f / 60.0f);
    const int firstFrame = completions;
    EXPECT_GT(firstFrame, 1);
    EXPECT_TRUE(log.Contains("waits for the next frame"));
    tweens().Update(1.0f / 60.0f);
    EXPECT_GT(completions, firstFrame);
    tweens().KillAll();
}

TEST_F(TweenManagerTest, LoopsRestartOrYoyoAndCarryTimeAcrossRounds) {
    Dial* r = MakeDial("restart");
    Dial* y = MakeDial("yoyo");
    Dial* forever = MakeDial("forever");
    int doneR = 0;
    int doneY = 0;
    Turn(r, 1.0f, 0.1f).SetLoops(3).OnComplete([&] { ++doneR; });
    Turn(y, 1.0f, 0.1f).SetLoops(2, LoopType::Yoyo).OnComplete([&] { ++doneY; });
    Turn(forever, 1.0f, 0.1f).SetLoops(-1, LoopType::Yoyo);

    tweens().Update(0.125f);
    EXPECT_NEAR(r->value, 0.25f, 1e-5f);  // second round, a quarter in
    EXPECT_NEAR(y->value, 0.75f, 1e-5f);  // on the way back
    tweens().Update(0.1f);
    EXPECT_NEAR(r->value, 0.25f, 1e-5f);  // third round
    EXPECT_EQ(y->value, 0.0f);            // two rounds of a yoyo end where it began
    EXPECT_EQ(doneY, 1);
    tweens().Update(10.0f);
    EXPECT_EQ(r->value, 1.0f);
    EXPECT_EQ(doneR, 1);

    EXPECT_TRUE(tweens().IsTweening(forever));
    EXPECT_NEAR(forever->value, 0.25f, 1e-3f);  // 102.25 rounds: the 103rd goes forward
    tweens().Kill(forever, true);
    EXPECT_EQ(forever->value, 1.0f);
}

TEST_F(TweenManagerTest, HandleControlsItsOwnTweenOnly) {
    Dial* d = MakeDial();
    int updates = 0;
    int completions = 0;
    Tween first = Turn(d, 10.0f, 1.0f).SetDelay(0.2f).OnUpdate([&] { ++updates; });
    Tween second = Turn(d, 10.0f, 1.0f).OnComplete([&] { ++completions; });
    tweens().Update(0.1f);
    EXPECT_EQ(updates, 0);  // not during the delay
    tweens().Update(0.2f);
    EXPECT_EQ(updates, 1);

    first.Kill();
    EXPECT_FALSE(first.IsActive());
    EXPECT_TRUE(second.IsActive());
    first.SetEase(Ease::InBack).OnComplete([&] { ++completions; });  // no effect once ended
    second.Kill(/*complete=*/true);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(d->value, 10.0f);

    Tween empty;
    empty.SetDelay(1.0f).Kill(true);
    EXPECT_FALSE(empty.IsActive());
}

TEST_F(TweenManagerTest, UpdateFromInsideACallbackIsRefused) {
    LogCapture log;
    Dial* d = MakeDial();
    Turn(d, 1.0f, 1.0f).OnUpdate([&] { tweens().Update(1.0f); });
    tweens().Update(0.5f);
    EXPECT_NEAR(d->value, 0.5f, 1e-5f);
    EXPECT_TRUE(log.Contains("Update called from inside a tween callback"));
}

}  // namespace
}  // namespace engine
