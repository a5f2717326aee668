// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "engine/render/ShelfPacker.h"

namespace engine {
namespace {

// Checks where ShelfPacker places rectangles on a fixed-size page. A seeded random fill tests that
// padded regions stay inside the page and apart, and a short hand-counted sequence pins exact
// shelf positions.
struct Box { int x, y, w, h; };

// Edges that merely touch do not count: boxes of width 62 at x 0 and x 62 are apart.
bool Overlap(const Box& a, const Box& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

TEST(ShelfPacker, RegionsStayInsideApartAndBelowTheReservedTop) {
    constexpr int kPadding = 2;
    ShelfPacker packer(256, 256, kPadding);
    packer.ReserveTop(6);
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> side(4, 60);
    std::vector<Box> placed;
    int refused = 0;
    for (int i = 0; i < 400; ++i) {
        const int w = side(rng), h = side(rng);
        int x = -1, y = -1;
        if (!packer.Insert(w, h, x, y)) {
            ++refused;
            continue;
        }
        const Box padded{x, y, w + kPadding, h + kPadding};
        EXPECT_GE(y, 6);
        EXPECT_GE(x, 0);
        EXPECT_LE(x + padded.w, 256);
        EXPECT_LE(y + padded.h, 256);
        for (const Box& other : placed) ASSERT_FALSE(Overlap(padded, other)) << i;
        placed.push_back(padded);
    }
    EXPECT_GT(placed.size(), 20u);
    EXPECT_GT(refused, 0);  // 400 boxes cannot fit: the page reports full

    int x = 0, y = 0;
    EXPECT_FALSE(packer.Insert(300, 10, x, y));  // wider than the page
    // Reset empties the page but keeps the reserved top, hence y is 6 again below.
    packer.Reset();
    EXPECT_TRUE(packer.Insert(200, 200, x, y));
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 6);
}

TEST(ShelfPacker, EqualPicturesShareAShelf) {
    ShelfPacker packer(512, 512, 2);
    int x = 0, y = 0;
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(packer.Insert(96, 96, x, y));
        EXPECT_EQ(y, 0);
        // Each step is 96 plus 2 of padding: the fifth box starts at 392 and ends at 490, and a
        // sixth would need 588.
        EXPECT_EQ(x, i * 98);
    }
    ASSERT_TRUE(packer.Insert(96, 96, x, y));  // the sixth does not fit in 512: next shelf
    EXPECT_EQ(y, 98);
    // Both shelves still have room to the right, yet y 196 (two shelves of 98) shows they are
    // passed over for so low a box.
    ASSERT_TRUE(packer.Insert(20, 20, x, y));  // a small one opens its own shelf
    EXPECT_EQ(y, 196);
}

}  // namespace
}  // namespace engine
