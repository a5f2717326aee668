// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "Nobrin/Singleton/SingletonInstance.h"
#include "Nobrin/Singleton/TinySingletonInstance.h"
#include "engine/log/Log.h"
#include "support/TestWorld.h"

namespace Game {
// Counts its own Initialize calls, so the tests can tell an instance that Instance() created (one
// call) from one it found already placed in the world (none). Hint is the counterpart on the tiny
// base, whose Instance() looks up but creates nothing. Each test opens a TestWorld before it
// touches either class.
class ScoreKeeper : public Nobrin::Singleton::SingletonInstance<ScoreKeeper> {
public:
    void Initialize() override {
        ++initializations;
        SingletonInstance::Initialize();
    }
    int initializations = 0;
};
class Hint : public Nobrin::Singleton::TinySingletonInstance<Hint> {};
}  // namespace Game

namespace {

using Game::Hint;
using Game::ScoreKeeper;

TEST(SingletonTest, CreatesNamedPersistentObjectAndInitializesItOnce) {
    engine::testing::TestWorld tw;
    engine::LogCapture log;
    ScoreKeeper* first = ScoreKeeper::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->gameObject()->name(), "ScoreKeeper");
    EXPECT_TRUE(first->gameObject()->IsPersistent());
    EXPECT_EQ(ScoreKeeper::Instance(), first);
    EXPECT_EQ(first->initializations, 1);
    // Instance() has run twice by now, so a count of 1 shows that the second call only returned
    // the existing object.
    EXPECT_EQ(log.Count("Nobr:: Initialize ScoreKeeper..."), 1u);
}

TEST(SingletonTest, AdoptsAnExistingObjectWithoutInitializingIt) {
    engine::testing::TestWorld tw;
    auto* go = engine::GameObject::Create("ScoreKeeper");
    auto* placed = go->AddComponent<ScoreKeeper>();
    EXPECT_EQ(ScoreKeeper::Instance(), placed);
    // Setup placed in Initialize does not run for an adopted object, although the object is made
    // persistent like a created one.
    EXPECT_EQ(placed->initializations, 0);
    EXPECT_TRUE(go->IsPersistent());
}

TEST(SingletonTest, TinyInstanceOnlyFindsAndNeverKeeps) {
    engine::testing::TestWorld tw;
    const auto before = tw.world().ObjectCount();
    EXPECT_EQ(Hint::Instance(), nullptr);
    EXPECT_EQ(tw.world().ObjectCount(), before) << "nothing is created";

    auto* go = engine::GameObject::Create("Hint");
    auto* hint = go->AddComponent<Hint>();
    EXPECT_EQ(Hint::Instance(), hint);
    EXPECT_FALSE(go->IsPersistent());
    engine::Destroy(go);
    // The lookup is checked only after a step has followed Destroy.
    tw.Step();
    EXPECT_EQ(Hint::Instance(), nullptr) << "a destroyed instance counts as absent";
}

}  // namespace
