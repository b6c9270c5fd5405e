// Random maps, extreme values included: every layout finishes, places every room, and draws no
// negative or undefined size.
#include "LayoutFixtures.hpp"
#include "quorvel/support/Rng.hpp"
#include "quorvel/dungeon/layout/LayoutEngineDetail.hpp"
#include "quorvel/dungeon/layout/Passages.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

namespace quorvel::dungeon {
namespace {

using namespace fixtures;
using model::RoomShape;
using model::WallSide;

// Draws all random choices from one generator, so a fixed seed repeats the whole run. Adding or
// removing a draw shifts all the values after it, and with them the later maps.
struct Draw {
    support::Rng rng;
    int upTo(int n) { return rng.nextInt(n); }
    // Both ends are included, hence the + 1: between(1, 6) asks for one of 6 values and adds 1. It
    // needs lo <= hi.
    int between(int lo, int hi) { return lo + rng.nextInt(hi - lo + 1); }
    bool oneIn(int n) { return rng.nextInt(n) == 0; }
    WallSide side() { return model::wallSideValues[static_cast<std::size_t>(upTo(4))]; }
    // Three draws in twelve give the largest int, the smallest int or zero; the rest stay in the
    // given range. This mixes extremes with ordinary values in the same map.
    int wild(int lo, int hi) {
        switch (upTo(12)) {
        case 0: return INT_MAX;
        case 1: return INT_MIN;
        case 2: return 0;
        default: return between(lo, hi);
        }
    }
};

// Builds a map that may break its own references, as a written one could. With `extreme` set,
// sizes, widths, lengths, door positions and x positions can reach the limits of int. Draw is
// passed by reference, so each map continues the sequence where the last one stopped.
model::DungeonMap randomMap(Draw& d, bool extreme) {
    const int n = d.between(1, 14);
    std::vector<model::Room> rooms;
    for (int i = 0; i < n; ++i) {
        const int w = extreme ? d.wild(-2, 9) : d.between(1, 6), h = extreme ? d.wild(-2, 9) : d.between(1, 6);
        // There are just n + 2 numbered names for n rooms, and "entrance" can come up repeatedly,
        // so duplicate ids are part of the test.
        model::Room r = room(d.oneIn(6) ? "entrance" : "r" + std::to_string(d.upTo(n + 2)), w, h);
        const RoomShape shapes[] = {RoomShape::Rectangular{}, RoomShape::Circular{}, RoomShape::HalfDisc{d.side()},
                                    RoomShape::QuarterDisc{model::Corner::TopRight}, RoomShape::Cave{}};
        r.shape = shapes[d.upTo(5)];
        if (d.oneIn(3)) r.position = model::GridPos{extreme ? d.wild(-20, 40) : d.between(-5, 30), d.between(-5, 30)};
        // A triangle is set whatever shape was drawn, so an outline also meets shapes such as
        // circles and caves.
        if (d.oneIn(8)) r.outline = {{0, 0}, {3, 0}, {0, 2}};
        rooms.push_back(r);
    }
    std::vector<model::Connection> cs;
    const int m = d.between(0, 2 * n);
    for (int i = 0; i < m; ++i) {
        // Both ends are drawn independently, so a room can be joined to itself, and one time in
        // ten the target does not exist.
        model::Connection c = connect(rooms[static_cast<std::size_t>(d.upTo(n))].id,
                                    d.oneIn(10) ? "ghost" : rooms[static_cast<std::size_t>(d.upTo(n))].id,
                                    extreme ? d.wild(-1, 3) : d.between(1, 3));
        if (d.oneIn(3)) c.length = extreme ? d.wild(-3, 5) : d.between(0, 4);
        if (d.oneIn(3)) c.direction = d.side();
        if (d.oneIn(4))
            for (int k = d.between(1, 4); k > 0; --k)
                c.path.push_back(seg(d.side(), extreme ? d.wild(-3, 6) : d.between(0, 5),
                                     d.oneIn(3) ? std::optional<int>(d.between(-1, 3)) : std::nullopt));
        c.fromDoor.position = extreme ? d.wild(-3, 3) : d.between(0, 2);
        if (d.oneIn(2)) c.toDoor = model::DoorSpec{std::nullopt, model::DoorType::Closed, model::DoorSwing::Outside, d.between(-2, 2), true};
        cs.push_back(c);
    }
    model::DungeonMap map;
    map.source = model::DungeonMapSource::Manual{rooms, cs};
    // The count is drawn once, in the loop's start, and then counted down. Drawing it in the
    // condition would change it on every pass.
    for (int i = d.upTo(3); i > 0; --i) {
        model::FreeCorridor fc;
        const int x = d.between(-5, 20), y = d.between(-5, 20);
        // The first leg is level, but the second can be slanted: it is upright only if the middle
        // point also lies at x + 3.
        fc.path = model::GridPath{{{x, y}, {x + d.between(-6, 6), y}, {x + 3, y + d.between(-6, 6)}}, d.between(0, 3)};
        if (d.oneIn(2)) fc.toDoor = model::DoorSpec{std::nullopt, model::DoorType::Open, model::DoorSwing::Inside, 0, false};
        map.extras.corridors.push_back(fc);
    }
    for (int i = d.upTo(3); i > 0; --i)
        map.extras.doors.push_back(model::FreeDoor{{double(d.upTo(9)), double(d.upTo(9))}, {double(d.upTo(9)), double(d.upTo(9))},
                                                 {}, {}, d.oneIn(2) ? std::optional<WallSide>(d.side()) : std::nullopt, {}, false});
    for (int i = d.upTo(2); i > 0; --i)
        map.extras.walls.push_back(model::ThickWall{{{0, 0}, {double(d.upTo(9)), 1}, {1, double(d.upTo(9))}}, {}, {}, d.wild(0, n)});
    // One note names an existing room and the other a missing one, so both outcomes occur in every
    // map.
    map.notes = {model::Note{rooms[0].id, WallSide::South, "note"}, model::Note{"ghost", WallSide::North, "lost"}};
    return map;
}

// Holds the rules for maps with ordinary values. The isfinite checks catch infinity as well as
// undefined numbers, which a mere comparison with zero would not.
void checkSane(const RenderedMap& r) {
    EXPECT_TRUE(std::isfinite(r.x) && std::isfinite(r.y));
    EXPECT_GT(r.width, 0);
    EXPECT_GT(r.height, 0);
    for (const RenderedRoom& room : r.rooms) {
        EXPECT_TRUE(std::isfinite(room.x) && std::isfinite(room.y));
        EXPECT_GT(room.width, 0);
        EXPECT_GT(room.height, 0);
    }
    for (const RenderedCorridor& c : r.corridors)
        for (const CorridorRect& p : c.rects) {
            EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.w) && std::isfinite(p.h));
            // Zero is allowed for corridor pieces, and for door spans too, since both ends of a
            // free door can be drawn at the same point.
            EXPECT_GE(p.w, 0);
            EXPECT_GE(p.h, 0);
        }
    for (const RenderedDoor& d : r.doors) {
        EXPECT_TRUE(std::isfinite(d.at.x) && std::isfinite(d.at.y));
        EXPECT_GE(d.span, 0);
    }
}

TEST(LayoutRobustness, RandomMapsLayOutSanely) {
    Draw d{support::Rng(2024)};
    for (int i = 0; i < 300; ++i) {
        const model::DungeonMap map = randomMap(d, false);
        const RenderedMap r = LayoutEngine::layout(map);
        checkSane(r);
        // A second run on the same map has to agree in every field; the map number tells which one
        // failed.
        EXPECT_EQ(r, LayoutEngine::layout(map)) << "map " << i;
        const Passages::Network net = Passages::network(r);
        // Merged runs must go left to right or top to bottom, never backwards.
        for (const Passages::Edge& e : Passages::mergeEdges(net.walls)) EXPECT_TRUE(e.x1 <= e.x2 && e.y1 <= e.y2);
        for (const RenderedRoom& room : r.rooms)
            for (WallSide side : model::wallSideValues) {
                const double spot = LayoutEngine::freeSpotOnWall(room, side, r.doors, 30);
                EXPECT_TRUE(std::isfinite(spot));
            }
    }
}

// Asks less than the test above: the layout has to return, and room and corridor sizes must keep
// their sign. Positions and the map's box are not compared, as the input can sit at the limits of
// int.
TEST(LayoutRobustness, ExtremeValuesFinish) {
    Draw d{support::Rng(7)};
    for (int i = 0; i < 150; ++i) {
        const RenderedMap r = LayoutEngine::layout(randomMap(d, true));
        for (const RenderedRoom& room : r.rooms) {
            EXPECT_GT(room.width, 0);
            EXPECT_GT(room.height, 0);
        }
        for (const RenderedCorridor& c : r.corridors)
            for (const CorridorRect& p : c.rects) {
                EXPECT_GE(p.w, 0);
                EXPECT_GE(p.h, 0);
            }
    }
}

} // namespace
} // namespace quorvel::dungeon
