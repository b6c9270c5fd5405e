/*
 * Compares the index with a plain scan over all boxes, first on random data, then on coordinates
 * near the limits of double. Boxes are known by the numbers given at insertion, and both kinds of
 * query must agree with the scan.
 */
#include "quorvel/support/Rng.hpp"
#include "quorvel/dungeon/layout/SpatialIndex.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace quorvel::dungeon {
namespace {

using Box = SpatialIndex::Box;

bool touches(const Box& a, const Box& b) {
    // min and max accept corners in either order, and <= makes a shared edge or point count as
    // touching.
    return std::min(a.x0, a.x1) <= std::max(b.x0, b.x1) && std::min(b.x0, b.x1) <= std::max(a.x0, a.x1) &&
           std::min(a.y0, a.y1) <= std::max(b.y0, b.y1) && std::min(b.y0, b.y1) <= std::max(a.y0, a.y1);
}

TEST(SpatialIndex, NearFindsExactlyTheTouchingBoxes) {
    // The fixed seed makes a failing case repeatable.
    support::Rng rng(5);
    SpatialIndex index;
    std::vector<Box> boxes;
    for (std::size_t i = 0; i < 400; ++i) {
        const double x = rng.between(-5000, 5000), y = rng.between(-5000, 5000);
        const double scale = rng.nextInt(10) == 0 ? 1e6 : (rng.nextInt(3) == 0 ? 3000 : 100);
        // Corners in either order, some thin and long.
        const Box b{x, y, x + rng.between(-scale, scale), y + rng.between(-scale, scale) / (rng.nextInt(2) ? 50 : 1)};
        boxes.push_back(b);
        index.insert(i, b);
    }
    for (int q = 0; q < 400; ++q) {
        const double x = rng.between(-8000, 8000), y = rng.between(-8000, 8000), s = rng.between(0, 2000);
        const Box query{x, y, x + s, y + s / 3};
        std::vector<std::size_t> expected;
        for (std::size_t i = 0; i < boxes.size(); ++i)
            if (touches(boxes[i], query)) expected.push_back(i);
        // The expected numbers ascend, so near must return them in that order and name each box
        // once.
        EXPECT_EQ(index.near(query), expected);
        EXPECT_EQ(index.any(query, [](std::size_t) { return true; }), !expected.empty());
    }
}

TEST(SpatialIndex, FarAwayAndNonFiniteBoxes) {
    SpatialIndex index;
    index.insert(0, Box{1e300, 1e300, 1e300 + 1e290, 1e300});
    // The width, 2e308, overflows to infinity although both corners are finite.
    index.insert(1, Box{-1e308, -1e308, 1e308, 1e308});
    index.insert(2, Box{0, 0, std::numeric_limits<double>::infinity(), 1});
    EXPECT_EQ(index.near(Box{0, 0, 1, 1}), (std::vector<std::size_t>{1, 2}));
    // Box 2 reaches this x but ends at y = 1.
    EXPECT_EQ(index.near(Box{1e300, 1e300, 1e300, 1e300}), (std::vector<std::size_t>{0, 1}));
}

} // namespace
} // namespace quorvel::dungeon
