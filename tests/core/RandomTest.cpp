/*
 * Checks that seeded random numbers repeat exactly and stay within their ranges. Instances carry
 * their own state, while the static Seed and Range share one stream, so tests that use the stream
 * must seed it first.
 */
#include <gtest/gtest.h>

#include "core/Random.h"

namespace Vesk {
namespace {

TEST(Random, TheGeneratorIsFixedBitForBit) {
    // The first output for seed 0 pins the generator down: if it ever changes, every seeded run of the game
    // changes with it.
    Random random(0);
    const uint64_t first = random.NextU64();
    Random again(0);
    EXPECT_EQ(again.NextU64(), first);
    EXPECT_EQ(first, 0x99EC5F36CB75F2B4ULL);
}

TEST(Random, SameSeedSameSequenceAndTheSharedStreamReseeds) {
    Random::Seed(42);
    std::vector<int32_t> first;
    first.reserve(100);
    for (int i = 0; i < 100; ++i) {
        first.push_back(Random::Range(0, 1000));
    }
    Random::Seed(42);
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(Random::Range(0, 1000), first[static_cast<size_t>(i)]);
    }
    // Drawing from a separate instance must not advance the shared stream, even with the same
    // seed.
    Random independent(42);
    Random::Seed(42);
    (void)independent.NextU64();
    EXPECT_EQ(Random::Range(0, 1000), first[0]);
}

TEST(Random, RangesStayInsideTheirBoundsAndReachBothEnds) {
    Random random(7);
    std::set<int32_t> seen;
    for (int i = 0; i < 2000; ++i) {
        const int32_t value = random.NextRange(-3, 4);
        ASSERT_GE(value, -3);
        ASSERT_LT(value, 4);
        seen.insert(value);
        const float ratio = random.NextRange(2.0f, 3.0f);
        ASSERT_GE(ratio, 2.0f);
        ASSERT_LE(ratio, 3.0f);
        const float unit = random.NextValue();
        ASSERT_GE(unit, 0.0f);
        ASSERT_LE(unit, 1.0f);
    }
    // The upper bound is excluded for integers, so -3 to 4 allows the seven values -3 to 3.
    EXPECT_EQ(seen.size(), 7u);
    EXPECT_EQ(random.NextRange(5, 5), 5);
    // An empty or reversed range returns its lower bound.
    EXPECT_EQ(random.NextRange(5, 1), 5);
    // The width of this range, 2^32 - 1, overflows int32_t.
    const int32_t wide = random.NextRange(INT32_MIN, INT32_MAX);
    EXPECT_LT(wide, INT32_MAX);
}

}  // namespace
}  // namespace Vesk
