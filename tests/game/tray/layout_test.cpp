// SPDX-License-Identifier: MIT
// The row layout the tray's slots sit in, and the lock overlay of an extra slot.

#include <gtest/gtest.h>

#include <vector>

#include "GameData/Scripts/InGame/SelectQueueLock.h"
#include "Nobrin/Layout/HorizontalGroup.h"
#include "Nobrin/Layout/LayoutElm.h"
#include "engine/core/GameObject.h"
#include "support/TestWorld.h"

namespace {

using engine::Vector3;

// Checks where a HorizontalGroup puts its elements and how the lock overlay's scale moves over
// time. MakeRow creates the children and registers them with the group, but nothing is placed
// until a test calls Init. The lock test needs no row: it steps simulated time and samples the
// scale.
std::vector<LayoutElm*> MakeRow(HorizontalGroup* group, int n) {
    std::vector<LayoutElm*> out;
    for (int i = 0; i < n; ++i) {
        auto* g = engine::GameObject::Create("Elm", group->transform());
        // Each element starts well off the row, so a correct x and y can only come from Init; the
        // differing depths show whether z is left alone.
        g->transform()->SetPosition({9.0f, 9.0f, 0.5f * static_cast<float>(i)});
        out.push_back(g->AddComponent<LayoutElm>());
        group->elements.emplace_back(out.back());
    }
    return out;
}

TEST(HorizontalGroupTest, ElementsAreCentredOnXZeroAtTheGroupsHeightKeepingTheirDepth) {
    engine::testing::TestWorld tw;
    struct Case {
        int n;
        float size;
        std::vector<float> xs;
    };
    // Element i belongs at (i - (n - 1) / 2) * size. With four elements of size 1 the first is at
    // -1.5; with three of size 0.8 it is at -0.8.
    const Case cases[] = {
        {7, 1.0f, {-3, -2, -1, 0, 1, 2, 3}},
        {4, 1.0f, {-1.5f, -0.5f, 0.5f, 1.5f}},
        {3, 0.8f, {-0.8f, 0.0f, 0.8f}},
        {1, 2.0f, {0.0f}},
    };
    for (const Case& c : cases) {
        auto* go = engine::GameObject::Create("Group");
        go->transform()->SetPosition({5.0f, -4.0f, 1.0f});  // the row ignores the group's own x
        auto* group = go->AddComponent<HorizontalGroup>();
        group->elementSize = c.size;
        const auto row = MakeRow(group, c.n);
        group->Init();
        EXPECT_FLOAT_EQ(group->ElementSize(), c.size);
        for (int i = 0; i < c.n; ++i) {
            const Vector3 p = row[static_cast<std::size_t>(i)]->transform()->position();
            EXPECT_NEAR(p.x, c.xs[static_cast<std::size_t>(i)], 1e-5f) << c.n << " elements, #" << i;
            EXPECT_FLOAT_EQ(p.y, -4.0f);
            EXPECT_FLOAT_EQ(p.z, 0.5f * static_cast<float>(i)) << "own depth kept";
            EXPECT_EQ(row[static_cast<std::size_t>(i)]->transform()->localScale(), (Vector3{c.size, c.size, c.size}));
        }
        engine::Destroy(go);
    }
}

TEST(HorizontalGroupTest, ADestroyedElementLeavesItsPlaceEmpty) {
    engine::testing::TestWorld tw;
    auto* group = engine::GameObject::Create("Group")->AddComponent<HorizontalGroup>();
    const auto row = MakeRow(group, 3);
    // The destroyed element stays in the group's list and still counts towards the width. The
    // outer two keep x = -1 and 1; closing the gap would put them at -0.5 and 0.5.
    engine::Destroy(row[1]->gameObject());
    group->Init();
    EXPECT_FLOAT_EQ(row[0]->transform()->position().x, -1.0f);
    EXPECT_FLOAT_EQ(row[2]->transform()->position().x, 1.0f);
}

TEST(SelectQueueLockTest, LockGrowsAndUnlockShrinksOverAThirdOfASecond) {
    engine::testing::TestWorld tw;
    auto* lock = engine::GameObject::Create("Lock")->AddComponent<Lumiq::SelectQueueLock>();
    auto scale = [&] { return lock->transform()->localScale().x; };

    // Passing true applies the end state at once, with no time advanced.
    lock->UnLock(true);
    EXPECT_EQ(scale(), 0.0f);
    lock->Lock(true);
    EXPECT_EQ(scale(), 1.0f);

    lock->UnLock(false);
    tw.Advance(0.15);
    EXPECT_GT(scale(), 1.0f) << "InBack swells a little before it shrinks";
    // 0.32 s in total, by which the animation must have ended exactly on 0.
    tw.Advance(0.17);
    EXPECT_EQ(scale(), 0.0f);

    // Locking again in the middle of an animation stops it: the overlay ends shown.
    lock->Lock(false);
    tw.Advance(0.15);
    EXPECT_GT(scale(), 1.0f) << "OutBack overshoots on the way to 1";
    tw.Advance(0.17);
    EXPECT_EQ(scale(), 1.0f);
    // Two overlapping unlock animations, then an immediate lock. Had either survived, it would
    // pull the scale to 0 within the 0.4 s that follow.
    lock->UnLock(false);
    tw.Advance(0.1);
    lock->UnLock(false);
    lock->Lock(true);
    tw.Advance(0.4);
    EXPECT_EQ(scale(), 1.0f);
}

}  // namespace
