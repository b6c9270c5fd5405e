/*
 * Pins the generator's exact state and draws, so that a given seed keeps producing the same
 * sequence. Several tests read the state directly, because equal states show that two generators
 * have advanced alike.
 */
#include "quorvel/support/Rng.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace quorvel::support {
namespace {

TEST(Rng, SeedIsXoredWithTheMultiplier) {
    EXPECT_EQ(Rng(0).state, 0x5DEECE66DLL);
    // XOR with -1 flips every bit, which is why the expected state is the complement.
    EXPECT_EQ(Rng(-1).state, static_cast<std::int64_t>(~0x5DEECE66DULL));
}

TEST(Rng, NextIntFromSeed42) {
    Rng rng(42);
    std::vector<int> draws;
    for (int i = 0; i < 5; ++i) draws.push_back(rng.nextInt(10));
    EXPECT_EQ(draws, (std::vector<int>{8, 1, 6, 2, 6}));
}

TEST(Rng, StateKeepsFiftySixBits) {
    Rng rng(-1);  // a negative state before the first draw
    for (int i = 0; i < 100; ++i) {
        rng.nextInt(7);
        EXPECT_GE(rng.state, 0);
        EXPECT_LT(rng.state, std::int64_t{1} << 56);
    }
}

TEST(Rng, BetweenStaysInRangeAndAdvancesEvenWhenEmpty) {
    Rng rng(7);
    for (int i = 0; i < 100; ++i) {
        const double v = rng.between(-2.0, 3.0);
        EXPECT_GE(v, -2.0);
        EXPECT_LT(v, 3.0);
    }
    Rng a(5), b(5);
    EXPECT_EQ(a.between(1.5, 1.5), 1.5);
    // One ordinary draw is the yardstick: the states agree only if the empty range also consumed
    // one.
    b.nextInt(3);
    EXPECT_EQ(a.state, b.state);
}

TEST(Rng, BetweenUsesTheTopFiftyThreeBitsOfTheState) {
    Rng rng(42);
    Rng copy = rng;
    const double v = rng.between(0.0, 1.0);
    copy.nextInt(1);  // the same draw
    // Dropping 3 of 56 bits leaves 53, the precision of a double, so the scaling is exact and
    // stays below 1.
    EXPECT_EQ(v, static_cast<double>(static_cast<std::uint64_t>(copy.state) >> 3) * 0x1.0p-53);
}

TEST(Rng, NonPositiveBoundGivesZero) {
    Rng rng(1);
    EXPECT_EQ(rng.nextInt(0), 0);
    EXPECT_EQ(rng.nextInt(-5), 0);
}

} // namespace
} // namespace quorvel::support
