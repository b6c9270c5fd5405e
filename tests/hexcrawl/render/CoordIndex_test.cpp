/*
 * Checks the lookup from a hex coordinate to its position in a list, in the dense form used for
 * well-filled boxes and the sparse form used for scattered hexes. An index is built from the
 * coordinates first and then filled by put, and a lookup that finds nothing gives -1. The cases
 * concentrate on the edges of the box, negative values and the full 32-bit range. A last test
 * covers Coords, whose equality, hash and text depend on the coordinates in their order.
 */
#include "quorvel/hexcrawl/render/CoordIndex.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

using quorvel::hexcrawl::CoordIndex;
using quorvel::hexcrawl::Coords;

namespace {

// Building only prepares the index; the values come from put. Each hex stores its position in the
// lists, which is the number the tests look for. Both lists must have the same length.
CoordIndex filled(const std::vector<std::int32_t>& qs, const std::vector<std::int32_t>& rs) {
    CoordIndex index = CoordIndex::build(qs, rs, qs.size());
    for (std::size_t i = 0; i < qs.size(); ++i) index.put(qs[i], rs[i], static_cast<std::int32_t>(i));
    return index;
}

} // namespace

TEST(CoordIndex, FarApartHexesUseTheSparseForm) {
    // Two hexes in a box of 1001 by 1001 are too few for the dense form. The width counts both
    // ends, hence 1001.
    const CoordIndex index = filled({0, 1000}, {0, 1000});
    EXPECT_FALSE(index.dense());
    EXPECT_EQ(index.width(), 1001);
    EXPECT_EQ(index.lookup(0, 0), 0);
    EXPECT_EQ(index.lookup(1000, 1000), 1);
    EXPECT_EQ(index.lookup(500, 500), -1);
}

TEST(CoordIndex, AFilledBoxIsDenseAndOutOfBoxLookupsGiveMinusOne) {
    std::vector<std::int32_t> qs, rs;
    for (int r = 0; r < 10; ++r)
        for (int q = 0; q < 10; ++q) {
            qs.push_back(q + 5);
            rs.push_back(r - 3);
        }
    // The box covers q from 5 to 14 and r from -3 to 6, filled row by row, so the last hex (14,6)
    // has position 99. The four misses each lie one step beyond a different side.
    const CoordIndex index = filled(qs, rs);
    EXPECT_TRUE(index.dense());
    EXPECT_EQ(index.lookup(5, -3), 0);
    EXPECT_EQ(index.lookup(14, 6), 99);
    EXPECT_EQ(index.lookup(4, 0), -1);
    EXPECT_EQ(index.lookup(5, -4), -1);
    EXPECT_EQ(index.lookup(15, 0), -1);
    EXPECT_EQ(index.lookup(5, 7), -1);
}

TEST(CoordIndex, NegativeCoordinatesInBothForms) {
    const CoordIndex dense = filled({-3, -2}, {-7, -7});
    EXPECT_TRUE(dense.dense());
    EXPECT_EQ(dense.lookup(-3, -7), 0);
    const CoordIndex sparse = filled({-3, 100000, -1, 0}, {-7, 5, 0, -1});
    EXPECT_FALSE(sparse.dense());
    EXPECT_EQ(sparse.lookup(-3, -7), 0);
    EXPECT_EQ(sparse.lookup(-1, 0), 2);
    EXPECT_EQ(sparse.lookup(0, -1), 3);
    // Different hexes need different keys, or the sparse form could return the value of one for
    // the other. Swapped negative coordinates are a case where packing two signed numbers can go
    // wrong.
    EXPECT_NE(CoordIndex::key(-1, 0), CoordIndex::key(0, -1));
}

TEST(CoordIndex, TheWholeThirtyTwoBitSpanNeitherOverflowsNorAllocates) {
    constexpr auto lo = std::numeric_limits<std::int32_t>::min();
    constexpr auto hi = std::numeric_limits<std::int32_t>::max();
    // Each side is 2^32 long, which does not fit in 32 bits, and the area of 2^64 does not even
    // fit in 64. A step east from the largest q leaves the coordinate range and must still give
    // -1.
    const CoordIndex index = filled({lo, hi}, {hi, lo});
    EXPECT_FALSE(index.dense());
    EXPECT_EQ(index.width(), std::int64_t{1} << 32);
    EXPECT_EQ(index.height(), std::int64_t{1} << 32);
    EXPECT_EQ(index.lookup(lo, hi), 0);
    EXPECT_EQ(index.lookup(hi, lo), 1);
    EXPECT_EQ(index.lookupStep(hi, lo, 1, 0), -1);
}

TEST(CoordIndex, AnEmptyIndexFindsNothing) {
    const CoordIndex index = CoordIndex::build({}, {}, 0);
    EXPECT_FALSE(index.dense());
    EXPECT_EQ(index.lookup(0, 0), -1);
}

TEST(CoordIndex, RepeatedPutKeepsTheLastValue) {
    // The hex (1,1) is put with 0 and then with 2. A repeated coordinate in a hex list depends on
    // this to resolve to its last entry.
    const CoordIndex index = filled({1, 2, 1}, {1, 1, 1});
    EXPECT_EQ(index.lookup(1, 1), 2);
}

TEST(Coords, HashEqualityAndText) {
    const Coords a({1, -2}, {3, 4});
    const Coords b({1, -2}, {3, 4});
    const Coords c({1, -2}, {3, 5});
    EXPECT_EQ(a, b);
    EXPECT_EQ(a.hash(), b.hash());
    EXPECT_NE(a, c);
    // h = 2; h = 2*961 + 1*31 + 3; h = h*961 + (-2)*31 + 4
    EXPECT_EQ(a.hash(), (2 * 961 + 31 + 3) * 961 - 62 + 4);
    EXPECT_EQ(a.text(), "Coords(1,3 -2,4)");
    EXPECT_EQ(Coords().text(), "Coords()");
}
