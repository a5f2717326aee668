// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "support/TestWorld.h"

namespace engine {
namespace {

// Compares positions and scales within 1e-4, since rotating and scaling through parents leaves
// small rounding errors. The tests build short parent chains in a world of their own, set local or
// world values and check the other kind against results worked out by hand. They also cover
// reparenting, sibling order and the stamp that changes when an ancestor moves.
void ExpectNear(Vector3 a, Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST(TransformTest, WorldValuesFollowParents) {
    testing::TestWorld tw;
    auto* parent = GameObject::Create("P");
    parent->transform()->SetLocalPosition({10, 0, 0});
    parent->transform()->SetLocalRotation(90);
    parent->transform()->SetLocalScale({2, 2, 1});
    auto* child = GameObject::Create("C", parent->transform());
    child->transform()->SetLocalPosition({1, 0, 0});
    // Local (1, 0) is scaled by 2 to (2, 0), turned by 90 degrees to (0, 2) and moved by (10, 0),
    // giving (10, 2).
    ExpectNear(child->transform()->position(), {10, 2, 0});
    EXPECT_FLOAT_EQ(child->transform()->rotation(), 90);
    ExpectNear(child->transform()->lossyScale(), {2, 2, 1});

    child->transform()->SetPosition({10, 4, 0});
    // The way back: (10, 4) less (10, 0) is (0, 4), turned back to (4, 0) and divided by 2, giving
    // (2, 0).
    ExpectNear(child->transform()->localPosition(), {2, 0, 0});
    ExpectNear(child->transform()->InverseTransformPoint(child->transform()->TransformPoint({3, 4, 0})), {3, 4, 0});
}

TEST(TransformTest, SetParentKeepsWorldPlacementOrLocalValues) {
    testing::TestWorld tw;
    auto* a = GameObject::Create("A");
    a->transform()->SetLocalPosition({5, 5, 0});
    a->transform()->SetLocalScale({2, 2, 1});
    auto* t = GameObject::Create("T");
    t->transform()->SetLocalPosition({1, 1, 0});
    // With true the world placement is kept, so the local values must make up for the parent's
    // offset and scale.
    t->transform()->SetParent(a->transform(), true);
    ExpectNear(t->transform()->position(), {1, 1, 0});
    ExpectNear(t->transform()->lossyScale(), {1, 1, 1});

    auto* u = GameObject::Create("U");
    u->transform()->SetLocalPosition({1, 1, 0});
    u->transform()->SetParent(a->transform(), false);
    // With false the local (1, 1) is kept and read in the new parent's space: 5 + 2 * 1 = 7.
    ExpectNear(u->transform()->position(), {7, 7, 0});

    a->transform()->SetParent(t->transform());  // would be a cycle: refused
    EXPECT_EQ(a->transform()->parent(), nullptr);
}

TEST(TransformTest, SiblingOrderAndVersionStamps) {
    testing::TestWorld tw;
    auto* root = GameObject::Create("R");
    auto* a = GameObject::Create("a", root->transform());
    auto* b = GameObject::Create("b", root->transform());
    // Moves a behind b, so b becomes child 0 and a child 1.
    a->transform()->SetAsLastSibling();
    EXPECT_EQ(root->transform()->GetChild(0), b->transform());
    EXPECT_EQ(a->transform()->GetSiblingIndex(), 1);

    const auto v = a->transform()->version();
    root->transform()->SetLocalPosition({1, 0, 0});
    EXPECT_NE(a->transform()->version(), v) << "moving a parent changes the child's stamp";
}

}  // namespace
}  // namespace engine
