/*
 * Follows a region's outline from boundary edges through traced loops, offsetting, corner cutting,
 * resampling, warping and relaxing to the text of a path, checking each stage on shapes small
 * enough to work out by hand. The hash and noise functions are checked first against their
 * formula, then bit for bit against a plain reference written here. That last comparison runs over
 * a large table of ordinary and extreme doubles, with all NaNs treated as one value.
 */
#include "quorvel/hexcrawl/render/TerrainBleedDetail.hpp"

#include "quorvel/hexcrawl/render/HexGrid.hpp"
#include "quorvel/hexcrawl/render/HexSvgRendererDetail.hpp"
#include "quorvel/hexcrawl/render/LoopPath.hpp"
#include "hexcrawl/render/HexRenderTestSupport.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

using namespace quorvel::hexcrawl;
using namespace quorvel::hexcrawl::hextest;
using TerrainBleed::Vec2;

namespace {

// The grid serves both as the list of cells and as the membership test, so the two can't disagree.
std::vector<TerrainBleed::Loop> loopsOfGrid(const HexGrid& grid) {
    return TerrainBleed::traceLoops(
        TerrainBleed::boundaryEdges(grid.cells(), [&](std::int32_t q, std::int32_t r) { return grid.contains(q, r); }));
}

} // namespace

TEST(TerrainBleed, ConstantsFollowTheHexSize) {
    EXPECT_DOUBLE_EQ(TerrainBleed::haloOffset(), 8.19);
    EXPECT_DOUBLE_EQ(TerrainBleed::bodyOffset(), 2.49);
    EXPECT_DOUBLE_EQ(TerrainBleed::spacing(), 6.0);
    EXPECT_NEAR(TerrainBleed::cornerOffsets()[0].x, 25.98, 0.01);
    // Compared exactly, to pin the last bit: the sine of 30 degrees comes out just under 0.5 in
    // doubles, so 30 times it isn't quite 15.
    EXPECT_EQ(TerrainBleed::cornerOffsets()[0].y, -14.999999999999998);
    EXPECT_EQ(TerrainBleed::sides()[3].dq, -1);
    EXPECT_EQ(TerrainBleed::sides()[3].from, 3);
}

TEST(TerrainBleed, ASingleHexIsOneClockwiseLoopOfSixCorners) {
    const std::vector<Hex> hexes{hex(0, 0)};
    const HexGrid grid(hexes);
    const auto loops = loopsOfGrid(grid);
    ASSERT_EQ(loops.size(), 1u);
    // The corners lie 30 from the centre, so x is 30 * cos(30 degrees) = 25.98, written as 26.0.
    // The y axis points down the page, which makes this order clockwise and the signed area
    // positive.
    EXPECT_EQ(LoopPath::polygon(loops[0]), "M26.0,-15.0L26.0,15.0L0.0,30.0L-26.0,15.0L-26.0,-15.0L0.0,-30.0Z");
    EXPECT_GT(TerrainBleed::signedArea(loops[0]), 0.0);
}

TEST(TerrainBleed, ARingHasAnOuterLoopAndAHoleOfOppositeOrientation) {
    std::vector<Hex> ring;
    for (auto [dq, dr] : std::vector<std::pair<int, int>>{{1, 0}, {0, 1}, {-1, 1}, {-1, 0}, {0, -1}, {1, -1}})
        ring.push_back(hex(dq, dr));
    const HexGrid grid(ring);
    const auto loops = loopsOfGrid(grid);
    ASSERT_EQ(loops.size(), 2u);
    // Six hexes have 36 sides; the six sides shared between neighbours count twice and drop out,
    // which leaves 24. The sum is tested because it doesn't depend on which loop comes first.
    EXPECT_EQ(loops[0].size() + loops[1].size(), 18u + 6u);
    EXPECT_NE(TerrainBleed::signedArea(loops[0]) > 0, TerrainBleed::signedArea(loops[1]) > 0);
    // Offsetting pushes both away from the area they enclose: the hole grows.
    for (const auto& loop : loops) {
        // Only the hole has six points, so this picks it out wherever it stands in the list.
        if (loop.size() != 6) continue;
        const auto grown = TerrainBleed::offsetLoop(loop, 5.0);
        EXPECT_GT(std::abs(TerrainBleed::signedArea(grown)), std::abs(TerrainBleed::signedArea(loop)));
    }
}

TEST(TerrainBleed, OffsetMovesAClockwiseSquareOutward) {
    const std::vector<Vec2> square{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    EXPECT_EQ(TerrainBleed::offsetLoop(square, 0.0), square);
    const auto grown = TerrainBleed::offsetLoop(square, 1.0);
    EXPECT_GT(std::abs(TerrainBleed::signedArea(grown)), 100.0);
    // The offset is the distance a corner moves along its diagonal, not the distance between the
    // old and new sides: a move of 1 gives sqrt(0.5) = 0.707 on each axis. The square grows to
    // about 11.41 on a side, an area of 130.3.
    EXPECT_NEAR(grown[0].x, -std::sqrt(0.5), 1e-12);
    EXPECT_NEAR(grown[0].y, -std::sqrt(0.5), 1e-12);
}

TEST(TerrainBleed, HashAndNoiseMatchTheirFormulas) {
    // hash(0, 0): u = v = 0, h = 45.32, frac(45.32 * 45.32)
    EXPECT_DOUBLE_EQ(TerrainBleed::hash(0, 0), std::fmod(45.32 * 45.32, 1.0));
    // The second fmod brings negative values into range: -0.25 becomes 0.75, while 0.25 goes
    // through 1.25 and back to 0.25.
    const auto frac = [](double t) { return std::fmod(std::fmod(t, 1.0) + 1.0, 1.0); };
    for (double a = -40.0; a <= 40.0; a += 0.73)
        for (double b : {-1e9, -17.0, -0.5, 0.0, 3.0, 12345.678}) {
            const double u = frac(a * 123.34), v = frac(b * 456.21), h = u * u + v * v + 45.32;
            EXPECT_EQ(TerrainBleed::hash(a, b), frac((u + h) * (v + h))) << a << " " << b;
        }
    EXPECT_GE(TerrainBleed::hash(-3, 7), 0.0);
    EXPECT_LT(TerrainBleed::hash(-3, 7), 1.0);
    // At whole coordinates the noise is the corner hash.
    EXPECT_DOUBLE_EQ(TerrainBleed::noise(2, 5), 2 * TerrainBleed::hash(2, 5) - 1);
    for (double x : {-10.3, 0.5, 7.77, 1e6})
        EXPECT_LT(std::abs(TerrainBleed::noise(x, x * 0.3)), 1.0);
}

TEST(TerrainBleed, WarpStaysWithinItsAmplitudeAndIsAFunctionOfThePoint) {
    for (double x : {0.0, 100.0, -250.5, 9999.0}) {
        const Vec2 p{x, x / 3};
        const Vec2 w = TerrainBleed::warp(p);
        // The limit is 26.13 on each axis separately, with a little slack for rounding.
        EXPECT_LE(std::abs(w.x - p.x), 0.871 * 30 + 1e-9);
        EXPECT_LE(std::abs(w.y - p.y), 0.871 * 30 + 1e-9);
        // Exact equality on a second call shows that no state is carried between calls, so a point
        // moves the same way wherever it's met.
        EXPECT_EQ(TerrainBleed::warp(p), w);
    }
}

TEST(TerrainBleed, CornerCutResampleAndRelax) {
    const std::vector<Vec2> tri{{0, 0}, {60, 0}, {0, 60}};
    const auto cut = TerrainBleed::cornerCut(tri);
    ASSERT_EQ(cut.size(), 6u);
    // Each corner gives way to points at a quarter and three quarters of each side: 15 and 45 on a
    // side of 60. The number of points doubles with each cut.
    EXPECT_EQ(cut[0], (Vec2{15, 0}));
    EXPECT_EQ(cut[1], (Vec2{45, 0}));
    // A 60 px side takes 10 points at 6 px spacing; a 3 px side one.
    const std::vector<Vec2> seg{{0, 0}, {60, 0}, {60, 3}, {0, 3}};
    EXPECT_EQ(TerrainBleed::resample(seg).size(), 10u + 1u + 10u + 1u);
    const auto relaxed = TerrainBleed::relax(std::vector<Vec2>{{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    // The list is closed, so the neighbours of the first point are (10, 0) and the last one, (0,
    // 10). Each counts a quarter, which gives 10 / 4 = 2.5 on both axes.
    EXPECT_EQ(relaxed[0], (Vec2{2.5, 2.5}));
}

TEST(TerrainBleed, SoftContourWarpsSmallRegionsLess) {
    const std::vector<Hex> hexes{hex(0, 0)};
    const HexGrid grid(hexes);
    const auto loop = loopsOfGrid(grid).front();
    const auto full = TerrainBleed::softContour(loop, std::nullopt);
    const auto seven = TerrainBleed::softContour(loop, 7);
    const auto three = TerrainBleed::softContour(loop, 3);
    // At seven cells the warp has reached full strength, the same as when no count is given.
    EXPECT_EQ(full, seven);
    EXPECT_EQ(full.size(), three.size());
    EXPECT_NE(full, three);
    // Weight 3/7 moves each point by 3/7 of the full warp before relaxing; relaxing is linear.
    const auto none = TerrainBleed::relax(TerrainBleed::relax(TerrainBleed::resample(
        TerrainBleed::cornerCut(TerrainBleed::cornerCut(loop)))));
    // The unwarped contour repeats softContour's other steps: two cuts, one resampling, two
    // relaxings. If their number changes there, it must change here too, or the points no longer
    // correspond by index.
    for (std::size_t i = 0; i < full.size(); ++i)
        EXPECT_NEAR(three[i].x - none[i].x, (full[i].x - none[i].x) * 3.0 / 7.0, 1e-9);
}

TEST(TerrainBleed, SmoothPathWritesQuadraticSplines) {
    EXPECT_EQ(TerrainBleed::smoothPath({{0, 0}, {1, 1}}), "");
    // The path runs between the midpoints of the sides, with the corners as control points. It
    // starts at (5, 5), halfway between the last corner and the first, and ends there again, so
    // the seam is as smooth as the rest.
    EXPECT_EQ(TerrainBleed::smoothPath({{0, 0}, {10, 0}, {10, 10}}),
              "M 5.0 5.0 Q 0.0 0.0 5.0 0.0 Q 10.0 0.0 10.0 5.0 Q 10.0 10.0 5.0 5.0 Z");
}

TEST(TerrainBleed, TracingIsLinearAndDuplicateEdgesDoNotLoopForever) {
    const std::vector<TerrainBleed::Edge> edges{{{0, 0}, {1, 0}}, {{1, 0}, {1, 1}}, {{1, 0}, {1, 1}}, {{1, 1}, {0, 0}}};
    // The twin of an edge already walked adds no loop of its own.
    const auto loops = TerrainBleed::traceLoops(edges);
    ASSERT_EQ(loops.size(), 1u);
    EXPECT_EQ(loops[0].size(), 3u);
    // An open chain stops where it runs out and is kept when it has more than two points.
    const auto open = TerrainBleed::traceLoops({{{0, 0}, {1, 0}}, {{1, 0}, {2, 0}}});
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(open[0].size(), 3u);
}

namespace {

// The value noise as first written (a libm trunc and floor, every corner hashed from scratch), the
// reference the cheaper one must match bit for bit.
namespace reference {
// The difference keeps the sign of t and lies between -1 and 1, so adding 1 makes it non-negative:
// -0.25 gives 0.75. A tiny negative t rounds to exactly 1 here and becomes 0, which keeps the
// result below 1. Infinity minus infinity gives NaN, which fails the comparison and is returned as
// it is.
double frac(double t) {
    const double shifted = (t - std::trunc(t)) + 1.0;
    return shifted >= 1.0 ? shifted - 1.0 : shifted;
}
double hash(double a, double b) {
    const double u = frac(a * 123.34);
    const double v = frac(b * 456.21);
    const double h = u * u + v * v + 45.32;
    return frac((u + h) * (v + h));
}
// Blends the hashes of the four whole-number corners around the point, then stretches the result
// from 0..1 to -1..1. The order of the operations matters as much as the formula, since regrouping
// the sums can change the last bit.
double noise(double x, double y) {
    const double ix = std::floor(x);
    const double iy = std::floor(y);
    const double fx = x - ix;
    const double fy = y - iy;
    // An S-curve with zero slope at both ends, so neighbouring cells join without a crease: 0.25
    // becomes 0.0625 * 2.5 = 0.15625 and 0.5 stays 0.5.
    const double ux = fx * fx * (3.0 - 2.0 * fx);
    const double uy = fy * fy * (3.0 - 2.0 * fy);
    const double h00 = hash(ix, iy);
    const double h10 = hash(ix + 1.0, iy);
    const double h01 = hash(ix, iy + 1.0);
    const double h11 = hash(ix + 1.0, iy + 1.0);
    // With both weights 0 this is h00; with both 1 everything cancels but h11.
    const double v = h00 + (h10 - h00) * ux + (h01 - h00) * uy + (h00 - h10 - h01 + h11) * ux * uy;
    return 2.0 * v - 1.0;
}
} // namespace reference

// The bits of a value, every NaN alike: which NaN's sign survives an operation on two of them
// follows the operand order the compiler picks, and every NaN writes the same text.
std::uint64_t bitsOf(double v) { return std::isnan(v) ? 0x7ff8000000000000ULL : std::bit_cast<std::uint64_t>(v); }

// Map coordinates, whole and half numbers, lattice lines' neighbours, the 2^52 and 2^63 edges of
// the fast truncation, signed zeros, NaN, infinities and random bit patterns.
std::vector<double> noiseInputs() {
    using limits = std::numeric_limits<double>;
    // From 2^52 on every double is whole, and 2^63 is the first that doesn't fit a signed 64-bit
    // integer. The largest double overflows to infinity once multiplied in the hash, which leads
    // to NaN.
    std::vector<double> values{0.0, -0.0, limits::quiet_NaN(), limits::infinity(), -limits::infinity(),
                               limits::max(), limits::denorm_min(), 0x1p52, 0x1p52 - 0.5, 0x1p52 + 2.0,
                               0x1p53, 0x1p63, 0x1p64, 1e300, 0.999999999999, -0.999999999999};
    for (int k = -4000; k <= 4000; ++k) {
        values.push_back(k);
        values.push_back(k + 0.5);
        // The next doubles above and below each whole number fall on different sides of a cell
        // border, where a wrong floor would pick the wrong corners.
        values.push_back(std::nextafter(static_cast<double>(k), 1e9));
        values.push_back(std::nextafter(static_cast<double>(k), -1e9));
    }
    std::mt19937_64 bits(52);
    std::uniform_real_distribution<double> coordinate(-60000.0, 60000.0);
    std::uniform_real_distribution<double> lattice(-40.0, 40.0);
    for (int i = 0; i < 20000; ++i) {
        values.push_back(coordinate(bits));
        values.push_back(lattice(bits));
        // Random bits reach all magnitudes, which a uniform range hardly does, and include NaNs
        // and subnormals.
        values.push_back(std::bit_cast<double>(bits()));
    }
    // The size is taken before the loop, which appends to the same list and would otherwise never
    // reach its end. The negated copies bring the table to 184040 values.
    const std::size_t base = values.size();
    for (std::size_t i = 0; i < base; ++i) values.push_back(-values[i]);
    return values;
}

} // namespace

TEST(TerrainBleed, HashAndNoiseGiveTheSameBitsAsTheLibmReference) {
    const std::vector<double> xs = noiseInputs();
    std::mt19937_64 pick(7);
    for (std::size_t i = 0; i < xs.size(); ++i) {
        // Each x with its neighbour in the table and with a random partner.
        for (double y : {xs[(i + 1) % xs.size()], xs[pick() % xs.size()]}) {
            // Comparing bits tells 0.0 from -0.0, which == doesn't, and lets NaN equal NaN. ASSERT
            // stops at the first mismatch, as one wrong case could otherwise print thousands of
            // lines.
            ASSERT_EQ(bitsOf(TerrainBleed::hash(xs[i], y)), bitsOf(reference::hash(xs[i], y))) << xs[i] << " " << y;
            ASSERT_EQ(bitsOf(TerrainBleed::noise(xs[i], y)), bitsOf(reference::noise(xs[i], y))) << xs[i] << " " << y;
        }
    }
}
