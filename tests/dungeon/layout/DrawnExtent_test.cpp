// The drawn extent the layout keeps while it works: a map beyond the limit stops the layout early,
// and a map within it is laid out exactly as without a limit.
#include "LayoutFixtures.hpp"
#include "quorvel/dungeon/layout/DrawnExtent.hpp"
#include "quorvel/dungeon/layout/LayoutEngineDetail.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

namespace quorvel::dungeon {
namespace {

using namespace fixtures;
using model::GridPos;
using model::RoomShape;
using model::WallSide;
namespace LE = LayoutEngine;

model::DungeonMap manual(std::vector<model::Room> rooms, std::vector<model::Connection> cs) {
    model::DungeonMap m;
    m.source = model::DungeonMapSource::Manual{std::move(rooms), std::move(cs)};
    return m;
}

// The whole map's extent: the map itself, every room and every corridor piece.
std::int64_t extentOf(const RenderedMap& map) {
    DrawnExtent extent(INT64_MAX);
    extent.add(map.width, map.height);
    for (const RenderedRoom& r : map.rooms) extent.add(r.width, r.height);
    for (const RenderedCorridor& c : map.corridors)
        for (const CorridorRect& piece : c.rects) extent.add(piece.w, piece.h);
    return extent.total();
}

TEST(DrawnExtent, CountsSquaresUpToOneBeyondTheLimit) {
    DrawnExtent extent(10);
    EXPECT_TRUE(extent.add(30.0, 30.0));                  // 2 squares
    EXPECT_TRUE(extent.add(31.0, 0.0));                   // 2: a part of a square is a square
    EXPECT_TRUE(extent.add(std::nan(""), 30.0));          // NaN counts nothing
    EXPECT_TRUE(extent.add(-60.0, 120.0));                // 6: sizes count whatever their sign
    EXPECT_EQ(extent.total(), 10);
    EXPECT_FALSE(extent.add(1.0, 0.0));
    EXPECT_TRUE(extent.exceeded());
    EXPECT_FALSE(extent.add(std::numeric_limits<double>::infinity(), 0.0));
    EXPECT_FALSE(extent.addSquares(5));
    EXPECT_EQ(extent.total(), 11);
    EXPECT_EQ(extent.boxes(), 6);
    DrawnExtent unbounded(INT64_MAX);
    unbounded.addSquares(INT64_MAX - 1);
    EXPECT_TRUE(unbounded.add(std::numeric_limits<double>::infinity(), 0.0));
    EXPECT_EQ(unbounded.total(), INT64_MAX);
}

TEST(DrawnExtent, RoutingStopsOnceTheLimitIsPassed) {
    // Two rooms the layout sets a thousand squares apart, and a thousand corridors between them of
    // about a thousand squares each: some twenty pass a limit of 20 000.
    std::vector<model::Connection> connections;
    for (int i = 0; i < 1000; ++i) {
        model::Connection c = connect("a", "b");
        c.length = 1000;
        connections.push_back(c);
    }
    const model::DungeonMap map = manual({room("a", 3, 3), room("b", 3, 3)}, connections);
    DrawnExtent extent(20000);
    EXPECT_FALSE(LE::layout(map, extent));
    EXPECT_TRUE(extent.exceeded());
    // The rooms, their bounds, and the pieces of the corridors routed before the limit was passed.
    EXPECT_LT(extent.boxes(), 3 + 3 * 25);
}

TEST(DrawnExtent, PinnedRoomsFarApartStopTheLayoutBeforeAnyCorridor) {
    // Placement routes the corridors between pinned rooms first; these ones span some 40 000 squares
    // each, so the layout stops before routing any.
    std::vector<model::Connection> connections(1000, connect("a", "b"));
    const model::DungeonMap map =
        manual({room("a", 3, 3, GridPos{-10000, -10000}), room("b", 3, 3, GridPos{10000, 10000})}, connections);
    DrawnExtent extent(500000);
    EXPECT_FALSE(LE::layout(map, extent));
    EXPECT_EQ(extent.boxes(), 0);
    // One corridor fits.
    const model::DungeonMap one = manual({room("a", 3, 3, GridPos{-10000, -10000}), room("b", 3, 3, GridPos{10000, 10000})},
                                       {connect("a", "b")});
    DrawnExtent enough(500000);
    ASSERT_TRUE(LE::layout(one, enough));
    EXPECT_EQ(*LE::layout(one, enough), LE::layout(one));
}

// Whatever its rooms, shapes and corridors, a map whose limit is its own extent is laid out whole
// and as without a limit: the early counts never exceed what the finished map holds.
TEST(DrawnExtent, AMapAtItsOwnExtentIsLaidOutWhole) {
    std::mt19937 random(20261226);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    const std::vector<RoomShape> shapes{RoomShape::Rectangular{}, RoomShape::Circular{}, RoomShape::Cave{},
                                        RoomShape::HalfDisc{WallSide::East}, RoomShape::QuarterDisc{model::Corner::BottomLeft}};
    for (int t = 0; t < 300; ++t) {
        std::vector<model::Room> rooms;
        const int n = pick(2, 7);
        for (int i = 0; i < n; ++i) {
            std::optional<GridPos> pos;
            if (pick(0, 3) != 0) pos = GridPos{pick(-40, 40), pick(-40, 40)};
            rooms.push_back(room("r" + std::to_string(i), pick(1, 6), pick(1, 6), pos,
                                 shapes[static_cast<std::size_t>(pick(0, 4))]));
        }
        std::vector<model::Connection> connections;
        for (int k = pick(1, 8); k > 0; --k) {
            model::Connection c = connect("r" + std::to_string(pick(0, n - 1)), "r" + std::to_string(pick(0, n - 1)),
                                        pick(1, 3));
            if (pick(0, 5) == 0) c.path = {seg(WallSide::East, pick(1, 9)), seg(WallSide::South, pick(1, 9))};
            if (pick(0, 5) == 0) c.length = pick(1, 20);
            connections.push_back(c);
        }
        const model::DungeonMap map = manual(rooms, connections);
        const RenderedMap whole = LE::layout(map);
        DrawnExtent exact(extentOf(whole));
        const auto laid = LE::layout(map, exact);
        ASSERT_TRUE(laid) << "case " << t;
        EXPECT_EQ(*laid, whole) << "case " << t;
    }
}

} // namespace
} // namespace quorvel::dungeon
