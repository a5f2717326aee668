// SPDX-License-Identifier: MIT
// The maker's generators: MT19937 against the standard library's twister, WELL512's step and
// seeding, the Random facade's ranges for every kind, and the list shuffle.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <numeric>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Nobrin/Algorithms/MT19937.h"
#include "Nobrin/Algorithms/Random.h"
#include "Nobrin/Algorithms/SubtractiveRandom.h"
#include "Nobrin/Algorithms/Well512.h"
#include "Nobrin/ListArray/ArrayControl.h"
#include "engine/log/Log.h"

namespace {

using Nobrin::Algorithms::MT19937;
using Nobrin::Algorithms::Random;
using Nobrin::Algorithms::RandomType;
using Nobrin::Algorithms::SubtractiveRandom;
using Nobrin::Algorithms::Well512;
using Nobrin::ListArray::ArrayControl;

// The standard library's twister, put into the given block with the block counted as used up.
std::mt19937 StdTwisterWithState(const MT19937& mt) {
    // The library's text form lists the state words in order. The trailing N is the position in
    // the block, where the form carries one: at the end, so the first draw twists the block first,
    // as it does in the generator under test.
    std::stringstream text;
    for (int i = 0; i < MT19937::N; ++i) text << mt.state[static_cast<std::size_t>(i)] << ' ';
    text << MT19937::N;
    std::mt19937 twister;
    text >> twister;
    return twister;
}

TEST(MT19937Test, SeedingFillsTheStateDownwardsWithPowersOf69069AndMakesTheSeedOdd) {
    const MT19937 mt(1000);
    // The seed 1000 with its lowest bit set.
    const std::uint64_t x0 = 1001;
    // The top word is written first: 1001 * 69069 = 69138069, which still fits in 32 bits.
    EXPECT_EQ(mt.state[624], (x0 * 69069u) & 0xFFFFFFFFu);
    std::uint64_t x = x0;
    // Each step down multiplies once more, so word 0 has taken 625 multiplications, one for each
    // index from 624 to 0.
    for (int i = 0; i < 625; ++i) x = (x * 69069u) & 0xFFFFFFFFu;
    EXPECT_EQ(mt.state[0], x);
    EXPECT_EQ(mt.next, 624) << "the first draw regenerates the block";
    EXPECT_EQ(mt.seedValue, 1000u);
    // The words are compared as 64-bit values, so a product that was not cut to 32 bits would show
    // here.
    for (std::uint64_t word : mt.state) EXPECT_LT(word, std::uint64_t{1} << 32);

    // Only the low 32 bits of the seed count.
    EXPECT_EQ(MT19937(1000).state, MT19937(1000 + (std::uint64_t{7} << 32)).state);
}

TEST(MT19937Test, DrawsAreTheStandardTwisterOverTheSeededBlock) {
    // Several blocks, so the in-place twist and the reload are checked more than once.
    MT19937 mt(4357);
    // Copied before the first draw, because drawing rewrites the block in place and the two would
    // no longer start level.
    std::mt19937 reference = StdTwisterWithState(mt);
    for (int i = 0; i < 3 * 624 + 5; ++i) ASSERT_EQ(mt.RandomInt(), reference()) << "draw " << i;
    EXPECT_EQ(mt.next, 5) << "five words into the fourth block";
}

TEST(MT19937Test, ReproducesTheReferenceSequenceFromTheReferenceState) {
    // The reference generator seeded with 5489 gives 3499211612 first and 4123659995 as its
    // 10000th draw.
    std::mt19937 seeded(5489u);
    // The stream output of a freshly seeded twister begins with its 624 state words, which is all
    // that is read back below.
    std::stringstream text;
    text << seeded;
    MT19937 mt;
    for (int i = 0; i < MT19937::N; ++i) text >> mt.state[static_cast<std::size_t>(i)];
    // Marks the block as used up, so the first draw twists the loaded words instead of handing
    // them out untwisted.
    mt.next = MT19937::N;
    EXPECT_EQ(mt.RandomInt(), 3499211612u);
    // 9998 draws are thrown away here; with the one before and the one after, the last is the
    // 10000th.
    for (int i = 2; i < 10000; ++i) mt.RandomInt();
    EXPECT_EQ(mt.RandomInt(), 4123659995u);
}

TEST(MT19937Test, AnEvenSeedBehavesAsTheNextOddOne) {
    for (std::uint64_t s : {0u, 4356u, 123456u}) {
        MT19937 even(s), odd(s + 1);
        // 700 draws go past the 624 words of one block, so a second twist is covered too. Draws
        // are compared rather than the objects, since the stored seed value keeps the seed as
        // given.
        for (int i = 0; i < 700; ++i) ASSERT_EQ(even.RandomInt(), odd.RandomInt()) << "seed " << s;
    }
}

// Unlike the two-argument range of the Random facade, which leaves out its upper end, this one can
// return it.
TEST(MT19937Test, RandomRangeIncludesBothEnds) {
    MT19937 mt(99);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(mt.RandomRange(5, 5), 5);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int v = mt.RandomRange(0, 9);
        ASSERT_GE(v, 0);
        ASSERT_LE(v, 9);
        seen.insert(v);
    }
    EXPECT_EQ(seen.size(), 10u);
    // Negative draws fold onto the range by magnitude; the widest range does not overflow.
    for (int i = 0; i < 2000; ++i) {
        const int v = mt.RandomRange(-3, 3);
        ASSERT_GE(v, -3);
        ASSERT_LE(v, 3);
    }
    // The results are not checked, as every int lies in this range; the calls are there for the
    // arithmetic of a span of 2^32 values.
    for (int i = 0; i < 100; ++i) mt.RandomRange(INT32_MIN, INT32_MAX);
    EXPECT_EQ(mt.RandomRange(4, 2), 4) << "an empty range gives its low end";
}

TEST(Well512Test, OneStepByHand) {
    // state = {1, 0, ...}, index 0:
    //   a = 1, c = s[13] = 0, b = 1 ^ (1 << 16) = 0x10001; c = s[9] = 0; s[0] = 0x10001;
    //   d = 0x10001 ^ ((0x10001 << 5) & 0xDA442D24) = 0x10001 ^ 0x20 = 0x10021; index = 15;
    //   s[15] = 0 ^ b ^ d ^ 0 ^ (b << 18) ^ 0 = 0x20 ^ 0x40000 = 0x40020.
    Well512 w(0);
    // Replaces the seeded words, so the result depends only on the step worked out above.
    w.state.fill(0);
    w.state[0] = 1;
    EXPECT_EQ(w.Next(), 0x40020u);
    EXPECT_EQ(w.index, 15u);
    EXPECT_EQ(w.state[0], 0x10001u);
    EXPECT_EQ(w.state[15], 0x40020u);
    // The index walks down through all sixteen words and wraps.
    for (int i = 0; i < 15; ++i) w.Next();
    EXPECT_EQ(w.index, 0u);
}

TEST(Well512Test, SeedingTakesSixteenSubtractiveDrawsAndKeepsTheIndex) {
    Well512 w(777);
    SubtractiveRandom source(777);
    // Word 0 takes the first draw, and each word keeps its draw unchanged.
    for (std::uint32_t word : w.state) EXPECT_EQ(word, static_cast<std::uint32_t>(source.Next()));
    EXPECT_EQ(w.index, 0u);

    // Five steps take the index from 0 to 15 and on down to 11, so a reset by Init would be
    // noticed.
    for (int i = 0; i < 5; ++i) w.Next();
    const std::uint32_t index = w.index;
    w.Init(777);
    EXPECT_EQ(w.index, index) << "Init refills the words only";
    EXPECT_EQ(w.state, Well512(777).state);

    EXPECT_NE(Well512(1).state, Well512(2).state);
    EXPECT_EQ(Well512(-5).state, Well512(5).state) << "the seed's magnitude counts";
    Well512(INT32_MIN);  // the one seed without a positive twin must not overflow
}

TEST(SubtractiveRandomTest, DrawsStayInTheirRangesForAnySeed) {
    // Seeds far from the generator's own start value once overflowed its table arithmetic.
    for (int seed : {2024, 0, -1, INT32_MAX, INT32_MIN, -2000000000, 2000000000}) {
        SubtractiveRandom r(seed);
        for (int i = 0; i < 2000; ++i) {
            const int v = r.Next();
            ASSERT_GE(v, 0) << seed;
            // The largest int itself is never drawn.
            ASSERT_LT(v, 0x7FFFFFFF) << seed;
            const int w = r.Next(-10, 10);
            ASSERT_GE(w, -10) << seed;
            ASSERT_LT(w, 10) << seed;
            // The span, 2^32 - 1, does not fit in an int. Only the upper end is checked, since no
            // int lies below the lower one.
            const int wide = r.Next(INT32_MIN, INT32_MAX);
            ASSERT_LT(wide, INT32_MAX) << seed;
        }
        EXPECT_EQ(r.Next(3, 3), 3);
    }
}

// The parameter is the kind of generator, so each test on this fixture runs once for every kind
// listed in the instantiation below.
class RandomKindTest : public ::testing::TestWithParam<RandomType> {};

TEST_P(RandomKindTest, SameSeedSameSequenceAndTheDefaultSeedIs4357) {
    Random a(GetParam(), 31337), b(GetParam(), 31337), other(GetParam(), 31338);
    Random plain(GetParam()), seeded(GetParam(), 4357);
    // Neighbouring seeds may agree on a single draw by chance, so one difference among 200 draws
    // is enough.
    bool differs = false;
    for (int i = 0; i < 200; ++i) {
        const std::uint32_t v = a.RandomInt();
        ASSERT_EQ(v, b.RandomInt());
        differs = differs || v != other.RandomInt();
        ASSERT_EQ(plain.RandomInt(), seeded.RandomInt());
    }
    EXPECT_TRUE(differs);
}

TEST_P(RandomKindTest, RangesStayInsideAndReachEveryValue) {
    Random r(GetParam(), 12);
    // The sets record which values came up, so a range that stays inside its bounds but misses a
    // value fails as well.
    std::set<int> between, below;
    for (int i = 0; i < 3000; ++i) {
        const int v = r.RandomRange(3, 7);
        ASSERT_GE(v, 3);
        ASSERT_LE(v, 6);
        between.insert(v);
        // The one-argument form counts from 0 and returns an unsigned number, with its argument
        // left out: 5 gives 0 to 4.
        const std::uint32_t u = r.RandomRange(5);
        ASSERT_LT(u, 5u);
        below.insert(static_cast<int>(u));
        const int n = r.RandomRange(-20, -10);
        ASSERT_GE(n, -20);
        ASSERT_LT(n, -10);
    }
    EXPECT_EQ(between, (std::set<int>{3, 4, 5, 6}));
    EXPECT_EQ(below, (std::set<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(r.RandomRange(1), 0u);
    // Empty ranges are never asked for; they give their low end instead of dividing by zero.
    EXPECT_EQ(r.RandomRange(0), 0u);
    EXPECT_EQ(r.RandomRange(9, 9), 9);
}

TEST_P(RandomKindTest, OnlyTheChosenGeneratorExists) {
    const Random r(GetParam(), 1);
    EXPECT_EQ(r.randType, GetParam());
    EXPECT_EQ(r.defRand.has_value(), GetParam() == RandomType::Default);
    EXPECT_EQ(r.wellRand.has_value(), GetParam() == RandomType::Well512);
    EXPECT_EQ(r.mtRand.has_value(), GetParam() == RandomType::MT19937);
}

// The kind's name becomes the end of each test's name, so the names must differ and hold only
// characters GoogleTest accepts there.
INSTANTIATE_TEST_SUITE_P(Kinds, RandomKindTest,
                         ::testing::Values(RandomType::Default, RandomType::Well512, RandomType::MT19937),
                         [](const auto& kind) { return std::string(Nobrin::Algorithms::ToString(kind.param)); });

TEST(RandomTest, EachKindDrawsFromItsOwnGenerator) {
    Random mt(RandomType::MT19937, -2);  // the seed's 32 bits, as unsigned
    MT19937 mtRef(0xFFFFFFFEu);
    Random well(RandomType::Well512, 55);
    Well512 wellRef(55);
    Random def(RandomType::Default, 55);
    SubtractiveRandom defRef(55);
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(mt.RandomInt(), mtRef.RandomInt());
        EXPECT_EQ(well.RandomInt(), wellRef.Next());
        EXPECT_EQ(def.RandomInt(), static_cast<std::uint32_t>(defRef.Next()));
    }
    // WELL512's range: min + (draw mod span), the draw taken as a non-negative number.
    Random wellRange(RandomType::Well512, 8);
    // A second generator with the same seed supplies the raw draws from which each range result is
    // worked out.
    Well512 drawRef(8);
    for (int i = 0; i < 20; ++i) {
        // Widened so that large draws stay positive: 4294967295 mod 2000 is 1295, giving 295. Read
        // as a 32-bit int it would be -1 and give -1001, below the range.
        const auto a = static_cast<std::int64_t>(drawRef.Next());
        EXPECT_EQ(wellRange.RandomRange(-1000, 1000), static_cast<int>(-1000 + a % 2000));
    }
}

// ---- ArrayControl ----------------------------------------------------------------------------

TEST(ArrayControlTest, ShuffleIsFisherYatesFromTheBackOverTheSharedWell512) {
    // The generator is shared by every shuffle in the process, so a test that relies on exact
    // draws must seed it first.
    ArrayControl::Seed(424242);
    std::vector<int> list(10);
    std::iota(list.begin(), list.end(), 0);
    ArrayControl::Shuffle(list);

    Random reference(RandomType::Well512, 424242);
    std::vector<int> expected(10);
    std::iota(expected.begin(), expected.end(), 0);
    // For ten elements this makes nine draws, from n = 10 down to 2. The draw comes before n is
    // lowered, so k can be the last open place itself and an element may stay where it is.
    for (int n = 10; n > 1;) {
        const auto k = reference.RandomRange(n);
        --n;
        std::swap(expected[k], expected[static_cast<std::size_t>(n)]);
    }
    EXPECT_EQ(list, expected);

    // The shuffle also takes a fixed-size array. Sorting the result shows that no letter was lost
    // or doubled.
    std::array<char, 4> letters{'a', 'b', 'c', 'd'};
    ArrayControl::Shuffle(letters);
    std::string sorted(letters.begin(), letters.end());
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, "abcd");
}

TEST(ArrayControlTest, ShortListsDrawNothingAndTwoElementsSwapAboutHalfTheTime) {
    ArrayControl::Seed(7);
    std::vector<int> empty;
    std::vector<int> one{5};
    ArrayControl::Shuffle(empty);
    ArrayControl::Shuffle(one);
    EXPECT_TRUE(empty.empty());
    EXPECT_EQ(one, std::vector<int>{5});
    // This compares the first draw after seeding, so even one draw spent on the short lists would
    // shift it.
    EXPECT_EQ(ArrayControl::rand.RandomInt(), Random(RandomType::Well512, 7).RandomInt())
        << "no draw was spent on them";

    int swapped = 0;
    for (int i = 0; i < 4000; ++i) {
        std::vector<int> two{0, 1};
        ArrayControl::Shuffle(two);
        // Adds 1 when the pair was swapped and 0 when it was not.
        swapped += two[0];
    }
    // About 2000 swaps are expected with a standard deviation near 32, so the limits lie some six
    // deviations out; the fixed seed makes the count the same on each run.
    EXPECT_GT(swapped, 1800);
    EXPECT_LT(swapped, 2200);
}

TEST(ArrayControlTest, AllOrdersOfThreeComeUpAlike) {
    ArrayControl::Seed(99);
    std::map<std::vector<int>, int> counts;
    for (int i = 0; i < 6000; ++i) {
        std::vector<int> v{0, 1, 2};
        ArrayControl::Shuffle(v);
        ++counts[v];
    }
    // Three elements have 3! = 6 orders, so each must turn up at least once.
    ASSERT_EQ(counts.size(), 6u);
    for (const auto& [order, count] : counts) {
        // 6000 shuffles over 6 orders give about 1000 each, with a deviation near 29.
        EXPECT_GT(count, 850);
        EXPECT_LT(count, 1150);
    }
}

TEST(ArrayControlTest, RandomObjPicksAnElementAndSurvivesAnEmptyList) {
    ArrayControl::Seed(3);
    const std::vector<std::string> names{"a", "b", "c"};
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i) seen.insert(ArrayControl::RandomObj(names));
    EXPECT_EQ(seen, (std::set<std::string>{"a", "b", "c"}));

    // Seeded again because the 200 picks above moved the shared generator on; a pick is then one
    // range draw used as the index.
    ArrayControl::Seed(3);
    Random reference(RandomType::Well512, 3);
    EXPECT_EQ(ArrayControl::RandomObj(names), names[reference.RandomRange(3)]);

    engine::LogCapture log;
    // With nothing to pick, a default value comes back, 0 for an int, along with a log line.
    EXPECT_EQ(ArrayControl::RandomObj(std::vector<int>{}), 0);
    EXPECT_TRUE(log.Contains("empty list"));
}

}  // namespace
