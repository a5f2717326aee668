// SPDX-License-Identifier: MIT
// Routines, delayed calls and events on the virtual clock (60 frames per second).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/World.h"
#include "support/TestWorld.h"

namespace engine {
namespace {

// Measures waits in frames: routines and delayed calls note the world's frame count or set a flag,
// and the tests step the clock and compare. A routine runs at once up to its first wait and goes
// on from there during later steps, as long as its owner is alive and active. Routines write their
// results through references to the test's locals, so those locals must outlive the routine. The
// last test needs no world and checks how an Event treats handlers added or removed during a call.
class Host : public Component {
public:
    void Ping() { pings.push_back(World::Current().frameCount()); }
    std::vector<std::uint64_t> pings;
};

Routine WaitThenMark(float seconds, std::vector<std::uint64_t>& marks) {
    marks.push_back(World::Current().frameCount());
    co_await WaitForSeconds{seconds};
    marks.push_back(World::Current().frameCount());
}

Routine Inner(std::vector<std::string>& trace) {
    trace.push_back("inner-start");
    co_await NextFrame{};
    trace.push_back("inner-end");
}

Routine Outer(std::vector<std::string>& trace) {
    trace.push_back("outer-start");
    // Awaiting a routine starts it at once, and this one continues in the same frame in which the
    // inner one ends.
    co_await Inner(trace);
    trace.push_back("outer-after-inner@" + std::to_string(World::Current().frameCount()));
}

class RoutineTest : public ::testing::Test {
protected:
    testing::TestWorld tw;
    // Members are initialised in declaration order, so tw has to stay above host: the world must
    // exist before an object is created in it.
    Host* host = GameObject::Create("Host")->AddComponent<Host>();
};

TEST_F(RoutineTest, WaitForSecondsResumesInTheFrameItsTimeIsReached) {
    // (seconds, frames later) at 1/60 s per frame; zero still waits for the next frame.
    const std::vector<std::pair<float, std::uint64_t>> cases = {{0.2f, 12}, {0.5f, 30}, {1.0f / 60, 1}, {0.0f, 1}};
    for (auto [seconds, frames] : cases) {
        std::vector<std::uint64_t> marks;
        host->StartRoutine(WaitThenMark(seconds, marks));
        ASSERT_EQ(marks.size(), 1u) << "a routine runs at once up to its first wait";
        // The two extra frames let a late resume show up as a wrong difference rather than as a
        // missing mark.
        tw.Step(static_cast<int>(frames) + 2);
        ASSERT_EQ(marks.size(), 2u) << seconds;
        EXPECT_EQ(marks[1] - marks[0], frames) << seconds;
    }
}

TEST_F(RoutineTest, NestedRoutineRunsToItsEndBeforeTheOuterGoesOn) {
    std::vector<std::string> trace;
    const auto start = tw.world().frameCount();
    host->StartRoutine(Outer(trace));
    EXPECT_EQ(trace, (std::vector<std::string>{"outer-start", "inner-start"}));
    // One step resumes Inner from its NextFrame, ends it and carries Outer to its end, hence frame
    // start + 1.
    tw.Step();
    ASSERT_EQ(trace.size(), 4u);
    EXPECT_EQ(trace[2], "inner-end");
    EXPECT_EQ(trace[3], "outer-after-inner@" + std::to_string(start + 1));
    EXPECT_EQ(tw.world().RunningRoutineCount(), 0u);
}

TEST_F(RoutineTest, WaitUntilResumesOnceTheConditionHolds) {
    bool flag = false;
    bool resumed = false;
    // The lambda is a temporary that is gone after this statement, and a coroutine does not keep
    // its captures alive. The state is therefore passed as parameters, which are stored in the
    // coroutine's own frame.
    host->StartRoutine([](bool& f, bool& r) -> Routine {
        co_await WaitUntil{[&f] { return f; }};
        r = true;
    }(flag, resumed));
    tw.Step(5);
    EXPECT_FALSE(resumed);
    flag = true;
    tw.Step();
    EXPECT_TRUE(resumed);
}

TEST_F(RoutineTest, RoutineStopsWithItsOwner) {
    for (bool destroy : {false, true}) {
        auto* owner = GameObject::Create("Owner")->AddComponent<Host>();
        int ticks = 0;
        owner->StartRoutine([](int& t) -> Routine {
            for (;;) {
                ++t;
                co_await NextFrame{};
            }
        }(ticks));
        tw.Step(3);
        // One tick at the start plus one for each of the three steps makes 4.
        EXPECT_EQ(ticks, 4);
        if (destroy) {
            Destroy(owner->gameObject());
        } else {
            owner->gameObject()->SetActive(false);
        }
        tw.Step(3);
        EXPECT_EQ(ticks, 4) << (destroy ? "destroyed" : "deactivated");
        if (!destroy) {
            owner->gameObject()->SetActive(true);
            tw.Step(2);
            EXPECT_EQ(ticks, 4) << "a stopped routine does not come back with its owner";
        }
    }
    // Deactivating the owner ends its routine for good, just as destroying it does, so neither
    // pass leaves one behind.
    EXPECT_EQ(tw.world().RunningRoutineCount(), 0u);
}

TEST_F(RoutineTest, RoutineThatDestroysItsOwnerEndsCleanly) {
    auto* owner = GameObject::Create("Self")->AddComponent<Host>();
    bool after = false;
    owner->StartRoutine([](Host* h, bool& a) -> Routine {
        co_await NextFrame{};
        // The routine is still running when its owner goes. It reaches the next wait and is not
        // resumed from there, so the flag stays false.
        Destroy(h->gameObject());
        co_await NextFrame{};
        a = true;
    }(owner, after));
    tw.Step(4);
    EXPECT_FALSE(after);
    EXPECT_EQ(tw.world().RunningRoutineCount(), 0u);
}

TEST_F(RoutineTest, InvokeRunsWhenDueAndDiesWithItsComponent) {
    host->Invoke(&Host::Ping, 0.5f);
    const auto start = tw.world().frameCount();
    // 0.5 s is 30 frames; the other ten would reveal a call that came early or late.
    tw.Step(40);
    ASSERT_EQ(host->pings.size(), 1u);
    EXPECT_EQ(host->pings[0] - start, 30u);

    auto* doomed = GameObject::Create("Doomed")->AddComponent<Host>();
    bool called = false;
    doomed->InvokeAction([&] { called = true; }, 0.1f);
    // Only the component is destroyed here, not its object, and that is enough to drop the pending
    // call.
    Destroy(doomed);
    tw.Step(20);
    EXPECT_FALSE(called);

    host->InvokeAction([&] { called = true; }, 0.1f);
    host->CancelInvoke();
    tw.Step(20);
    EXPECT_FALSE(called);
}

TEST(EventTest, CallsInOrderAndToleratesRemovalDuringACall) {
    Event<int> e;
    std::vector<std::string> seen;
    e(1);  // empty: nothing happens
    // Declared before the first handler so that it can be captured by reference; it gets its value
    // only when the second handler is added.
    Subscription second;
    e.Add([&](int v) {
        seen.push_back("a" + std::to_string(v));
        e.Remove(second);
    });
    second = e.Add([&](int v) { seen.push_back("b" + std::to_string(v)); });
    e.Add([&](int v) {
        seen.push_back("c" + std::to_string(v));
        e.Add([&](int w) { seen.push_back("late" + std::to_string(w)); });
    });
    // The first handler removes b before its turn, so b7 is missing. The third adds a handler that
    // has to wait for the next call, so late7 is missing too.
    e(7);
    EXPECT_EQ(seen, (std::vector<std::string>{"a7", "c7"}));
    seen.clear();
    // late8 comes from the handler added during e(7). The one added during this call again stays
    // silent, and removing b a second time changes nothing.
    e(8);
    EXPECT_EQ(seen, (std::vector<std::string>{"a8", "c8", "late8"}));
}

}  // namespace
}  // namespace engine
