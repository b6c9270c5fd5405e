/*
 * Checks the generator that turns a requested number of rooms and a seed into rooms joined in a
 * chain. An area is cut into pieces by partition, which relies on canSplit and split, and roomFor
 * sizes a room for a piece. All chance comes from one Rng, so the fixed tables here depend on both
 * the number and the order of its draws. Other tests check the rules that hold for any seed, and
 * how a map's source is replaced by the generated rooms.
 */
#include "quorvel/dungeon/generate/DungeonGeneratorDetail.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorvel::dungeon {
namespace {

using DungeonGenerator::Rect;
using support::Rng;

// Holds just the parts of a room that the expected tables spell out. The defaulted comparison lets
// whole vectors be compared.
struct Sized {
    std::string id;
    int w, h;
    bool operator==(const Sized&) const = default;
};

// Keeps the order of the rooms, so a comparison also fails when the right rooms come out in the
// wrong order.
std::vector<Sized> sizes(const model::DungeonMapSource::Manual& m) {
    std::vector<Sized> out;
    for (const model::Room& r : m.rooms) out.push_back({r.id, r.size.width, r.size.height});
    return out;
}

TEST(DungeonGenerator, GeneratedRoomsReplaceOnlyTheSource) {
    model::DungeonMap map;
    map.meta.title = "Generated";
    map.notes.push_back(model::Note{"room1", model::WallSide::East, "smoke"});
    map.source = model::DungeonMapSource::Generated{12, std::string("caves"), 7};
    const auto expanded = DungeonGenerator::withGeneratedRooms(map);
    // The expected value is built from the count and the seed alone, so the text "caves" must have
    // no effect on the rooms.
    EXPECT_EQ(expanded.source, model::DungeonMapSource(DungeonGenerator::generate(12, 7)));
    EXPECT_EQ(expanded.meta, map.meta);
    EXPECT_EQ(expanded.notes, map.notes);
    EXPECT_EQ(expanded.extras, map.extras);

    map.source = model::DungeonMapSource::Generated{3, std::nullopt, std::nullopt};
    EXPECT_EQ(DungeonGenerator::withGeneratedRooms(map).source, model::DungeonMapSource(DungeonGenerator::generate(3, 42)));

    // A map that already lists its own rooms must come back unchanged.
    map.source = model::DungeonMapSource::Manual{};
    EXPECT_EQ(DungeonGenerator::withGeneratedRooms(map), map);
}

TEST(DungeonGenerator, RoomsAndConnectionsOfEitherSource) {
    EXPECT_EQ(DungeonGenerator::roomsAndConnections(model::DungeonMapSource::Generated{5, std::nullopt, 9}),
              DungeonGenerator::generate(5, 9));
    const model::DungeonMapSource::Manual own{{model::makeRoom("a", {2, 2}, std::nullopt, model::RoomShape::Rectangular{})}, {}};
    EXPECT_EQ(DungeonGenerator::roomsAndConnections(own), own);
}

TEST(DungeonGenerator, DefaultRequestOfEightRooms) {
    const auto m = DungeonGenerator::generate(8, std::nullopt);
    const std::vector<Sized> expected{{"entrance", 3, 3}, {"room_1", 7, 3}, {"room_2", 5, 3}, {"room_3", 7, 3},
                                      {"room_4", 6, 3},   {"room_5", 8, 3}, {"room_6", 7, 4}, {"room_7", 7, 4}};
    EXPECT_EQ(sizes(m), expected);
    ASSERT_EQ(m.connections.size(), 7u);
    // Each room is joined to the next one in the list, so eight rooms give seven connections and
    // no branches or loops.
    for (std::size_t i = 0; i < m.connections.size(); ++i) {
        EXPECT_EQ(m.connections[i], model::makeConnection(m.rooms[i].id, m.rooms[i + 1].id, model::DoorSpec::defaultSpec,
                                                           std::nullopt, 1, std::nullopt));
    }
    // Rebuilding each room from its id and size shows that the generator sets nothing else on it.
    for (const model::Room& r : m.rooms)
        EXPECT_EQ(r, model::makeRoom(r.id, r.size, std::nullopt, model::RoomShape::Rectangular{}));
    EXPECT_EQ(DungeonGenerator::generate(8, 42), m);  // absent seed means 42
}

TEST(DungeonGenerator, DefaultRequestCutsInOrder) {
    // The cuts of the eight-room request, each from the top or left of the piece being cut.
    Rng rng(42);
    const auto leaves = DungeonGenerator::partition(Rect{0, 0, 48, 48}, 8, rng);
    ASSERT_EQ(leaves.size(), 8u);
    // The 48 high square is cut at 15, that piece at 9 and that one at 4. This gives heights 4, 9
    // - 4 = 5 and 15 - 9 = 6, and the last of these is then cut across its width into 21 and 27.
    EXPECT_EQ(leaves[0], (Rect{0, 0, 48, 4}));    // heights 15, 9, 4
    EXPECT_EQ(leaves[1], (Rect{0, 4, 48, 5}));
    EXPECT_EQ(leaves[2], (Rect{0, 9, 21, 6}));    // width at 21
    EXPECT_EQ(leaves[3], (Rect{21, 9, 27, 6}));
}

TEST(DungeonGenerator, SmallRequests) {
    const auto one = DungeonGenerator::generate(1, std::nullopt);
    EXPECT_EQ(sizes(one), (std::vector<Sized>{{"entrance", 3, 4}}));
    EXPECT_TRUE(one.connections.empty());
    // Zero and negative requests still give the entrance, at the smallest size.
    for (int n : {0, -3}) {
        const auto none = DungeonGenerator::generate(n, std::nullopt);
        EXPECT_EQ(sizes(none), (std::vector<Sized>{{"entrance", 3, 3}}));
        EXPECT_TRUE(none.connections.empty());
    }
    // Fewer rooms than asked when a piece cannot be cut.
    EXPECT_EQ(sizes(DungeonGenerator::generate(3, 1)), (std::vector<Sized>{{"entrance", 8, 7}, {"room_1", 3, 5}}));
}

TEST(DungeonGenerator, ZeroRoomsDrawsNothing) {
    Rng rng(42);
    // Comparing with a copy of the generator's state reveals a draw even when the draw would not
    // change the result.
    const Rng before = rng;
    const auto leaves = DungeonGenerator::partition(Rect{0, 0, 0, 0}, 0, rng);
    DungeonGenerator::roomFor(leaves.front(), 0, rng);
    EXPECT_EQ(rng, before);
}

// Passing canSplit does not promise a cut: a side of 8 is enough for it, yet split turns down the
// 8 by 5 piece. This is one way a request ends with fewer rooms.
TEST(DungeonGenerator, SplitRules) {
    Rng rng(3);
    const Rng before = rng;
    // The chosen side exactly 8 is not cut, and no draw is made for a side that has to be taken.
    EXPECT_FALSE(DungeonGenerator::split(Rect{0, 0, 8, 5}, rng));
    EXPECT_EQ(rng, before);
    EXPECT_FALSE(DungeonGenerator::canSplit(Rect{0, 0, 7, 7}));
    EXPECT_TRUE(DungeonGenerator::canSplit(Rect{0, 0, 3, 8}));
    // The piece starts at y 3 and is 20 high. The upper part gets 4 to 15 and the lower part the
    // remaining 16 to 5, with no gap between them.
    for (int i = 0; i < 50; ++i) {
        const auto s = DungeonGenerator::split(Rect{2, 3, 5, 20}, rng);
        ASSERT_TRUE(s);
        EXPECT_EQ(s->first.y, 3);
        EXPECT_GE(s->first.h, 4);
        EXPECT_GE(s->second.h, 5);
        EXPECT_EQ(s->first.h + s->second.h, 20);
        EXPECT_EQ(s->second.y, 3 + s->first.h);
    }
}

TEST(DungeonGenerator, NeverMoreRoomsThanAskedAndSidesInRange) {
    for (int n : {2, 5, 17, 100, 500}) {
        const auto m = DungeonGenerator::generate(n, 1234);
        EXPECT_LE(static_cast<int>(m.rooms.size()), n);
        // A chain has one connection fewer than rooms. The subtraction is unsigned and relies on
        // there being at least one room.
        EXPECT_EQ(m.connections.size(), m.rooms.size() - 1);
        for (const model::Room& r : m.rooms) {
            EXPECT_GE(r.size.width, 3);
            EXPECT_LE(r.size.width, 8);
            EXPECT_GE(r.size.height, 3);
            EXPECT_LE(r.size.height, 8);
        }
    }
}

TEST(DungeonGenerator, RequestsBeyondTheLimitAreBounded) {
    // A request above 500 must match a request for exactly 500, draw for draw, so its cost stays
    // bounded too.
    EXPECT_EQ(DungeonGenerator::generate(2000000000, 9), DungeonGenerator::generate(500, 9));
}

} // namespace
} // namespace quorvel::dungeon
