/*
 * Pins the steps by which rooms get their centres, first one by one, then through placeRooms as a
 * whole. A neighbour's candidate comes from a path, a direction or an angle chosen by its turn.
 * Unless its offset is explicit, it must then clear the placed rooms and pass the caller's test,
 * by sliding along a cardinal direction or by searching in rings. Expected values depend on the
 * order of rooms and connections, so reordering a case can change its result.
 */
#include "LayoutFixtures.hpp"
#include "quorvel/dungeon/layout/LayoutEngineDetail.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace quorvel::dungeon {

using support::Vec2;
namespace {

using namespace fixtures;
using model::GridPos;
using model::WallSide;
namespace LE = LayoutEngine;

// ---- grid snapping and the searches ----

TEST(PlacementSearch, SnapToGridAndGridToCentre) {
    // The top left corner is what goes on the grid. Three squares around 0 start at -45, midway
    // between two lines, and move to -30, hence the centre 15.
    EXPECT_EQ(LE::snapToGrid(room("r", 3, 2), Vec2::zero), (Vec2{15, 0}));
    EXPECT_EQ(LE::snapToGrid(room("r", 4, 4), {14, -16}), (Vec2{0, -30}));
    EXPECT_EQ(LE::gridToCentre(room("r", 3, 2), GridPos{2, -1}), (Vec2{105, 0}));
}

TEST(PlacementSearch, SnapOffsetOnHalves) {
    // Centres of two even or two odd rooms lie whole squares apart, those of mixed rooms half a
    // square more. So 30 between widths 2 and 3 is midway between 15 and 45, and the tie rule
    // depends on which room is odd.
    const auto x = [](int wa, int wb, double o) { return LE::snapOffset(room("a", wa, 1), room("b", wb, 1), {o, 0}).x; };
    EXPECT_EQ(x(2, 3, 30), 15);   // f = 0.5: down for even then odd
    EXPECT_EQ(x(3, 2, 0), 15);    // f = 0.5: up for odd then even
    EXPECT_EQ(x(2, 2, 15), 0);    // same parity: toward zero
    EXPECT_EQ(x(2, 2, -15), 0);
    EXPECT_EQ(x(3, 3, 45), 30);
    EXPECT_EQ(x(2, 2, 20), 30);   // away from halves: nearest square
    EXPECT_EQ(x(2, 2, -50), -60);
    EXPECT_EQ(LE::snapOffset(room("a", 1, 2), room("b", 1, 3), {0, 30}).y, 15);
}

TEST(PlacementSearch, PlacementAngle) {
    // The turn wraps after eight, so 9 gives the same angle as 1.
    EXPECT_EQ(LE::placementAngle(nullptr, "a", 9), 90);
    const double expected[] = {0, 90, 270, 180, 45, 135, 225, 315};
    for (int k = 0; k < 8; ++k) EXPECT_EQ(LE::placementAngle(nullptr, "a", k), expected[k]);
    model::Connection c = connect("a", "b");
    c.direction = WallSide::South;
    // A direction overrides the turn, and is reversed when seen from the connection's second room.
    EXPECT_EQ(LE::placementAngle(&c, "a", 3), 90);
    EXPECT_EQ(LE::placementAngle(&c, "b", 3), 270);
}

TEST(PlacementSearch, RingCandidateOrder) {
    std::vector<Vec2> seen;
    // Returning false asks for the next candidate, so the whole search is recorded. The limit 2
    // covers the centre and one ring, walked column by column from the left.
    LE::ringCandidates({0, 0}, 30, 2, [&](Vec2 v) {
        seen.push_back(v);
        return false;
    });
    const std::vector<Vec2> expected{{0, 0},    {-30, -30}, {-30, 0}, {-30, 30}, {0, -30},
                                     {0, 30},   {30, -30},  {30, 0},  {30, 30}};
    EXPECT_EQ(seen, expected);
    int count = 0;
    LE::ringCandidates({0, 0}, 30, 30, [&](Vec2) { return ++count, false; });
    // Rings 0 to 29 fill a square of 59 x 59 positions.
    EXPECT_EQ(count, 3481);
    count = 0;
    LE::radialCandidates({0, 0}, 200, 48, LE::RadialAngles, [&](Vec2) { return ++count, false; });
    // The centre is offered once, not once for each angle: 1 + 199 * 8.
    EXPECT_EQ(count, 1593);
}

TEST(PlacementSearch, OverlapsRoom) {
    const RoomTable placed({fixtures::placed("p", -30, -30, 60, 60)});
    const model::Room r = room("r", 2, 2);
    EXPECT_FALSE(LE::overlapsRoom({60, 0}, r, placed, 0.0));  // touching is not overlapping
    EXPECT_TRUE(LE::overlapsRoom({59, 0}, r, placed, 0.0));
    const RoomTable big({fixtures::placed("p", -60, -60, 120, 120)});
    // The gap is measured between edges: at 150 the left edge is 120, exactly 60 from the placed
    // room's right edge, and that counts as clear.
    EXPECT_TRUE(LE::overlapsRoom({149, 0}, r, big, 60.0));
    EXPECT_FALSE(LE::overlapsRoom({150, 0}, r, big, 60.0));
    EXPECT_TRUE(LE::overlapsRoom({149, 0}, r, big, std::nullopt));  // default gap 60
}

TEST(PlacementSearch, SlideGivesUpFortyCellsOn) {
    const RoomTable placed({fixtures::placed("p", -30, -30, 60, 60)});
    // Nothing is accepted, so the slide stops after 40 * 30 = 1200 px and returns that last
    // position instead of reporting a failure.
    const Vec2 v = LE::slideAlong({0, 0}, 90, room("r", 2, 2), placed, 0.0, [](Vec2) { return false; });
    EXPECT_NEAR(v.x, 0, 1e-9);
    EXPECT_EQ(v.y, 1200);
    EXPECT_EQ(LE::slideAlong({0, 0}, 0, room("r", 2, 2), placed, 0.0, [](Vec2) { return true; }), (Vec2{60, 0}));
}

TEST(PlacementSearch, RadialPhaseIgnoresTheAcceptanceTest) {
    const RoomTable placed({fixtures::placed("p", -30, -30, 60, 60)});
    int asked = 0;
    // The rings ask the callback and are refused everywhere, so the search falls back to radial
    // steps of 48 px that test for overlap alone. After one step the left edge is at 18, still
    // inside the placed room.
    const Vec2 v = LE::spiralSearch({0, 0}, room("r", 2, 2), placed, 0.0, [&](Vec2) { return ++asked, false; });
    EXPECT_GT(asked, 0);
    EXPECT_EQ(v, (Vec2{48 * 2, 0}));  // the first radial position clear of the room
}

TEST(PlacementSearch, InitialCandidate) {
    EXPECT_EQ(LE::initialCandidate(nullptr, "a", {0, 0}, room("a", 4, 4), room("b", 2, 2), 0, 60), (Vec2{150, 0}));
    model::Connection c = connect("a", "b");
    c.path = {seg(WallSide::East, 2)};
    // The path decides here: half widths and a gap of 0 would give 45 + 45 + 30 = 120.
    EXPECT_EQ(LE::initialCandidate(&c, "a", {45, 45}, room("a", 3, 3), room("b", 2, 2), 0, 0), (Vec2{180, 60}));
}

TEST(PlacementSearch, ResolveCollision) {
    const RoomTable placed({fixtures::placed("p", -30, -30, 60, 60)});
    const model::Room r = room("r", 2, 2);
    model::Connection c = connect("p", "r");
    c.path = {seg(WallSide::East, 1)};
    // A path keeps its candidate, even on top of a room.
    EXPECT_EQ(LE::resolveCollision(&c, r, {0, 0}, 0, 0, placed, [](Vec2) { return true; }), (Vec2{0, 0}));
    const Vec2 slid = LE::resolveCollision(nullptr, r, {0, 0}, -360, 0, placed, [](Vec2) { return true; });
    EXPECT_EQ(slid.x, 60);  // -360 is a cardinal direction: slid east
    EXPECT_NEAR(slid.y, 0, 1e-9);
    // 45 degrees is not cardinal, so the rings decide. All of ring 1 overlaps the placed room, and
    // ring 2 begins at (-60, -60), where the two rooms meet at a corner.
    const Vec2 diagonal = LE::resolveCollision(nullptr, r, {0, 0}, 45, 0, placed, [](Vec2) { return true; });
    EXPECT_EQ(diagonal, (Vec2{-60, -60}));  // the first ring cell clear of the room
}

// ---- placement ----

std::map<std::string, Vec2> place(const std::vector<model::Room>& rooms, const std::vector<model::Connection>& cs) {
    return LE::placeRooms(rooms, cs);
}

TEST(Placement, SingleRoomOnTheGrid) {
    const auto p = place({room("r", 3, 2)}, {});
    EXPECT_EQ(p.at("r"), (Vec2{15, 0}));
    const RenderedRoom rect = LE::roomRect(room("r", 3, 2), p.at("r"));
    EXPECT_EQ(rect.x, -30);
    EXPECT_EQ(rect.y, -30);
    EXPECT_EQ(rect.width, 90);
    EXPECT_EQ(rect.height, 60);
}

TEST(Placement, StartRoom) {
    EXPECT_EQ(LE::startRoom({room("a", 1, 1), room("entrance", 1, 1)}).id, "entrance");
    // The id is matched with its case; without a match the first room starts.
    EXPECT_EQ(LE::startRoom({room("a", 1, 1), room("Entrance", 1, 1)}).id, "a");
}

TEST(Placement, AdjacencyOrder) {
    // A meets B, then C, then D. The repeat of B does not move it, and the list comes out in
    // reverse.
    const auto adj = LE::adjacency({connect("A", "B"), connect("A", "C"), connect("A", "B"), connect("D", "A")});
    EXPECT_EQ(adj.at("A"), (std::vector<std::string>{"D", "C", "B"}));
    EXPECT_EQ(adj.at("B"), (std::vector<std::string>{"A"}));
}

TEST(Placement, NeighbourTouchesOrKeepsItsLength) {
    const std::vector<model::Room> rooms{room("A", 4, 4), room("B", 2, 2)};
    auto p = place(rooms, {connect("A", "B")});
    EXPECT_EQ(p.at("A"), (Vec2{0, 0}));
    EXPECT_EQ(p.at("B"), (Vec2{90, 0}));
    model::Connection two = connect("A", "B");
    two.length = 2;
    EXPECT_EQ(place(rooms, {two}).at("B"), (Vec2{150, 0}));
}

TEST(Placement, DirectionFromEitherEnd) {
    model::Connection north = connect("A", "B");
    north.direction = WallSide::North;
    const auto p = place({room("A", 4, 4), room("B", 2, 2)}, {north});
    EXPECT_EQ(p.at("B"), (Vec2{0, -90}));
    // B is placed first: A stands below it.
    const auto q = place({room("A", 4, 4), room("entrance", 2, 2)},
                         {model::Connection{"A", "entrance", {}, {}, 1, {}, {}, WallSide::North, {}, {}}});
    EXPECT_EQ(q.at("entrance"), (Vec2{0, 0}));
    EXPECT_EQ(q.at("A"), (Vec2{0, 90}));
}

TEST(Placement, HubNeighboursGoAroundInOrder) {
    std::vector<model::Room> rooms{room("H", 3, 3)};
    std::vector<model::Connection> cs;
    for (int i = 1; i <= 8; ++i) {
        rooms.push_back(room("R" + std::to_string(i), 1, 1));
        cs.push_back(connect("H", "R" + std::to_string(i)));
    }
    const auto p = place(rooms, cs);
    const Vec2 h = p.at("H");
    const auto dir = [&](const std::string& id) {
        const Vec2 v = p.at(id);
        // Gives -1, 0 or 1 for each axis; the tolerance of 1 px keeps a rounding error from
        // reading as a direction.
        return std::pair((v.x > h.x + 1) - (v.x < h.x - 1), (v.y > h.y + 1) - (v.y < h.y - 1));
    };
    // The latest mentioned first: east, south, north, west, then the diagonals.
    EXPECT_EQ(dir("R8"), std::pair(1, 0));
    EXPECT_EQ(dir("R7"), std::pair(0, 1));
    EXPECT_EQ(dir("R6"), std::pair(0, -1));
    EXPECT_EQ(dir("R5"), std::pair(-1, 0));
    EXPECT_EQ(dir("R4"), std::pair(1, 1));
    EXPECT_EQ(dir("R3"), std::pair(-1, 1));
    EXPECT_EQ(dir("R2"), std::pair(-1, -1));
    EXPECT_EQ(dir("R1"), std::pair(1, -1));
    // The hub ends at 15 + 45 = 60 and R4 starts at 75 - 15 = 60, so they meet at the corner.
    EXPECT_EQ(p.at("R4"), (Vec2{75, 75}));
}

TEST(Placement, FirstOfTwoConnectionsDecides) {
    model::Connection south = connect("A", "B");
    south.direction = WallSide::South;
    model::Connection east = connect("B", "A");
    east.direction = WallSide::East;
    // The second connection, read from A, would put B to the west at (-60, 0).
    const auto p = place({room("A", 2, 2), room("B", 2, 2)}, {south, east});
    EXPECT_EQ(p.at("B"), (Vec2{0, 60}));
}

TEST(Placement, UnreachedGroupsStandInARow) {
    const auto p = place({room("a", 2, 2), room("b", 2, 2), room("c", 3, 3), room("d", 1, 1)},
                         {connect("a", "b"), connect("c", "d")});
    const double maxX = std::max(p.at("a").x, p.at("b").x);
    // Without pinned rooms, c and d each take the next place 200 px on from the rightmost centre,
    // at y = 0. Their connection does not bring d beside c.
    EXPECT_EQ(p.at("c"), (Vec2{maxX + 200, 0}));
    EXPECT_EQ(p.at("d"), (Vec2{maxX + 400, 0}));
}

TEST(Placement, WithFixedRoomsEveryGroupIsPlaced) {
    const auto p = place({room("a", 3, 3, GridPos{0, 0}), room("b", 3, 3), room("c", 3, 3), room("d", 3, 3)},
                         {connect("a", "b"), connect("c", "d")});
    EXPECT_EQ(p.at("a"), (Vec2{45, 45}));
    EXPECT_EQ(p.at("b"), (Vec2{135, 45}));
    // Two squares right of the rightmost edge (180), top on the grid line at the topmost edge.
    EXPECT_EQ(p.at("c"), (Vec2{285, 45}));
    // Here d is reached from c and stands against it: 285 + 45 + 45.
    EXPECT_EQ(p.at("d"), (Vec2{375, 45}));
}

TEST(Placement, ExplicitOffsetsAreNotTestedForCollisions) {
    model::Connection east = connect("a", "b");
    east.direction = WallSide::East;
    const auto p = place({room("a", 3, 3, GridPos{0, 0}), room("x", 3, 3, GridPos{3, 0}), room("b", 3, 3)}, {east});
    // x already occupies this place; the direction fixes the offset, so b is put on top of it.
    EXPECT_EQ(p.at("b"), (Vec2{135, 45}));
}

TEST(Placement, CandidatesKeepClearOfCorridorsLaidEarlier) {
    // z spans x from 180 to 270. Alone, b fits from 90 to 180, touching z. Once the corridor a-z
    // is laid, b slides east until its left edge, 315 - 45 = 270, reaches z's far side.
    const std::vector<model::Room> rooms{room("a", 3, 3, GridPos{0, 0}), room("z", 3, 1, GridPos{6, 0}), room("b", 3, 3)};
    EXPECT_EQ(place(rooms, {connect("a", "b")}).at("b"), (Vec2{135, 45}));
    // The corridor a-z runs where b would first stand.
    EXPECT_EQ(place(rooms, {connect("a", "z"), connect("a", "b")}).at("b"), (Vec2{315, 45}));
}

TEST(Placement, RepeatedIdsStillFinish) {
    // Three rooms yield two ids, so the number of placed ids can never reach the number of rooms.
    const auto p = place({room("a", 2, 2, GridPos{0, 0}), room("b", 2, 2), room("b", 3, 3)}, {});
    EXPECT_EQ(p.size(), 2u);
}

TEST(Placement, EveryRoomGetsACentre) {
    std::vector<model::Room> rooms;
    std::vector<model::Connection> cs;
    for (int i = 0; i < 60; ++i) {
        rooms.push_back(room("r" + std::to_string(i), 1 + i % 4, 1 + i % 3));
        // i / 3 is below i, so each room hangs from an earlier one and all can be reached from r0.
        if (i > 0) cs.push_back(connect("r" + std::to_string(i / 3), "r" + std::to_string(i)));
    }
    const auto p = place(rooms, cs);
    EXPECT_EQ(p.size(), rooms.size());
    // Placed beside their neighbours: on the grid relative to the start room.
    for (const model::Room& r : rooms) {
        const RenderedRoom rect = LE::roomRect(r, p.at(r.id));
        // remainder gives the signed distance to the nearest multiple of 30, so an edge slightly
        // short of a line passes too; fmod could give almost 30 for it.
        EXPECT_NEAR(std::remainder(rect.x, 30.0), 0, 1e-6) << r.id;
        EXPECT_NEAR(std::remainder(rect.y, 30.0), 0, 1e-6) << r.id;
    }
}

// Placements whose every position is pinned: repeated ids, a repeated entrance, groups never reached
// with and without pinned rooms, a crowded hub whose later neighbours spiral, lengths, directions,
// corridors that push candidates on.
struct PlacementCase {
    const char* name;
    std::vector<model::Room> rooms;
    std::vector<model::Connection> connections;
};

model::Connection with(model::Connection c, std::optional<int> length, std::optional<model::WallSide> direction) {
    c.length = length;
    c.direction = direction;
    return c;
}

std::vector<PlacementCase> placementCases() {
    using model::WallSide;
    std::vector<PlacementCase> cases;
    // The later b gives the size: its centre is 60 + 45 = 105, where the 2 x 2 one would stand at
    // 90.
    cases.push_back({"repeated ids", {room("a", 2, 2, GridPos{0, 0}), room("b", 2, 2), room("b", 3, 3), room("c", 1, 1)},
                     {connect("a", "b"), connect("b", "c")}});
    // The first entrance gives the start, centred on 0 because its width is even, but x is set
    // beside the later, wider one: 45 + 30 = 75.
    cases.push_back({"repeated entrance",
                     {room("x", 2, 2), room("entrance", 2, 2), room("entrance", 3, 2), room("y", 1, 1), room("z", 2, 2)},
                     {connect("x", "entrance"), connect("y", "z")}});
    // With pinned rooms the entrance is not the origin. Its group starts two squares right of b's
    // right edge: 150 + 60 + 30 = 240.
    cases.push_back({"pinned and unreached",
                     {room("a", 3, 3, GridPos{0, 0}), room("b", 2, 2), room("entrance", 2, 2), room("c", 2, 3),
                      room("d", 4, 1, GridPos{-6, 2})},
                     {connect("a", "b"), connect("entrance", "c"), connect("a", "d")}});
    PlacementCase hub{"crowded hub", {room("h", 3, 3)}, {}};
    for (int i = 1; i <= 20; ++i) {
        const std::string id = "n" + std::to_string(i);
        // The remainders mix sizes, reversed connections, lengths from 0 to 2 and a fixed West. n7
        // and n14 both go West from the hub and so overlap each other. n1 shows a slide that ran
        // its full length: 15 - 75 - 1200 = -1260.
        hub.rooms.push_back(room(id, 1 + i % 3, 1 + (i / 2) % 3));
        hub.connections.push_back(with(connect(i % 5 == 0 ? id : "h", i % 5 == 0 ? "h" : id),
                                       i % 4 == 0 ? std::optional<int>(i % 3) : std::nullopt,
                                       i % 7 == 0 ? std::optional(WallSide::West) : std::nullopt));
    }
    hub.connections.push_back(connect("n3", "n9"));
    cases.push_back(hub);
    // b slides down from y = 135 to 285, where its top edge, 240, meets w's bottom edge. c uses up
    // its forty squares: 45 + 75 + 1200 = 1320.
    PlacementCase walls{"corridors in the way",
                        {room("a", 3, 3, GridPos{0, 0}), room("z", 3, 1, GridPos{6, 0}), room("w", 1, 4, GridPos{3, 4}),
                         room("b", 3, 3), room("c", 2, 2), room("d", 2, 2)},
                        {connect("a", "z"), connect("a", "w"), connect("a", "b"), connect("a", "c", 2),
                         with(connect("c", "d"), 1, WallSide::South)}};
    cases.push_back(walls);
    return cases;
}

TEST(Placement, PinnedPlacementsAndTheListOfCentres) {
    const std::map<std::string, std::map<std::string, Vec2>> expected{
        {"repeated ids", {{"a", {30, 30}}, {"b", {105, 15}}, {"c", {165, 15}}, }},
        {"repeated entrance", {{"entrance", {0, 0}}, {"x", {75, 0}}, {"y", {275, 0}}, {"z", {475, 0}}, }},
        {"pinned and unreached", {{"a", {45, 45}}, {"b", {120, 60}}, {"c", {300, 15}}, {"d", {-120, 75}}, {"entrance", {240, 30}}, }},
        {"crowded hub", {{"h", {15, 15}}, {"n1", {-1260, 15}}, {"n10", {30, -1275}}, {"n11", {15, 1305}}, {"n12", {1275, 15}}, {"n13", {90, -45}}, {"n14", {-75, 30}}, {"n15", {-105, 150}}, {"n16", {120, 135}}, {"n17", {-75, 15}}, {"n18", {15, -45}}, {"n19", {30, 75}}, {"n2", {15, -1260}}, {"n20", {165, 30}}, {"n3", {15, 1290}}, {"n4", {1320, 15}}, {"n5", {225, -165}}, {"n6", {-75, -75}}, {"n7", {-60, 15}}, {"n8", {405, 390}}, {"n9", {-1245, 30}}, }},
        {"corridors in the way", {{"a", {45, 45}}, {"b", {45, 285}}, {"c", {1320, 60}}, {"d", {1320, 150}}, {"w", {105, 180}}, {"z", {225, 15}}, }},
    };
    for (const PlacementCase& c : placementCases()) {
        SCOPED_TRACE(c.name);
        const auto p = place(c.rooms, c.connections);
        EXPECT_EQ(p, expected.at(c.name));
        // The list gives each room the centre of its id, in the order of the rooms.
        const std::vector<Vec2> centres = LE::placeRoomCentres(c.rooms, c.connections);
        // The loop below indexes centres by room, so a wrong size has to end the test here.
        ASSERT_EQ(centres.size(), c.rooms.size());
        for (std::size_t i = 0; i < c.rooms.size(); ++i) EXPECT_EQ(centres[i], p.at(c.rooms[i].id)) << i;
    }
}

TEST(Placement, AdjacencyByNumber) {
    struct Case {
        // The count also covers numbers without links, which get an empty list.
        std::size_t count;
        std::vector<std::pair<std::size_t, std::size_t>> links;
        std::vector<std::vector<std::size_t>> expected;
    };
    const std::vector<Case> cases{
        {3, {}, {{}, {}, {}}},
        // Latest first mention first; repeats in either direction count once.
        {4, {{0, 1}, {0, 2}, {1, 0}, {3, 0}, {2, 0}}, {{3, 2, 1}, {0}, {0}, {0}}},
        {5, {{4, 3}, {3, 2}, {2, 4}, {1, 4}}, {{}, {4}, {4, 3}, {2, 4}, {1, 2, 3}}},
    };
    for (const Case& c : cases) EXPECT_EQ(LE::adjacency(c.count, c.links), c.expected);
}

} // namespace
} // namespace quorvel::dungeon
