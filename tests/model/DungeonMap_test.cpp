/*
 * Fixes the value behaviour of the dungeon map types: their defaults, equality, hashes, the
 * alternatives held by their variant-like types and their printed form. Parsed, generated and
 * default-built values are compared with each other elsewhere, so equality and hashing must agree,
 * including for negative zero.
 */
#include "quorvel/model/DungeonMap.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <unordered_set>

using namespace quorvel::model;

TEST(DungeonMap, SharedDefaults) {
    EXPECT_EQ(DoorSpec{}, DoorSpec::defaultSpec);
    EXPECT_FALSE(DoorSpec::defaultSpec.wall.has_value());
    EXPECT_EQ(DoorSpec::defaultSpec.doorType, DoorType::Open);
    EXPECT_EQ(DoorSpec::defaultSpec.swing, DoorSwing::Default);
    EXPECT_EQ(FeatureSize::unit, (FeatureSize{1, 1}));
    EXPECT_EQ(ThickWall{}.roomsBefore, 2147483647);
    const MapMeta meta;
    EXPECT_FALSE(meta.coords);
    EXPECT_FALSE(meta.labels || meta.background || meta.compass || meta.scale || meta.seed || meta.style);
    EXPECT_EQ(LayerSpec{"x"}.opacity, 1.0);
}

TEST(DungeonMap, MakersMatchPlainConstruction) {
    // A room built through the maker must equal one filled in field by field, so the defaults of
    // both ways have to stay in step.
    const Room generated = makeRoom("r1", {4, 3}, std::nullopt, RoomShape::Rectangular{});
    Room parsed;
    parsed.id = "r1";
    parsed.size = {4, 3};
    EXPECT_EQ(generated, parsed);

    const Connection c = makeConnection("a", "b", DoorSpec::defaultSpec, std::nullopt, 1, std::nullopt);
    Connection plain;
    plain.from = "a";
    plain.to = "b";
    EXPECT_EQ(c, plain);
    EXPECT_EQ(c.width, 1);
    EXPECT_TRUE(c.path.empty() && c.items.empty());
}

TEST(DungeonMap, EqualityIsNumericOnDoubles) {
    EXPECT_EQ((Compass{Corner::TopRight, -0.0}), (Compass{Corner::TopRight, 0.0}));
    EXPECT_EQ((GridPoint{-0.0, 1.0}), (GridPoint{0.0, 1.0}));
    // Negative and positive zero compare equal but differ in their bits. Hashing the raw bits
    // would give equal points different hashes and break unordered containers.
    EXPECT_EQ(std::hash<GridPoint>{}(GridPoint{-0.0, 0.0}), std::hash<GridPoint>{}(GridPoint{0.0, 0.0}));
    EXPECT_NE((MapScale{1.0, "ft", Corner::TopLeft}), (MapScale{1.0, "m", Corner::TopLeft}));
}

TEST(DungeonMap, ClosedSetsHoldTheirCases) {
    const RoomFeature f = RoomFeature::Stairs{StairDir::Down, WallSide::East, FeaturePosition::At{1, 2}, 90};
    ASSERT_TRUE(f.is<RoomFeature::Stairs>());
    EXPECT_EQ(f.get<RoomFeature::Stairs>().side, WallSide::East);
    EXPECT_NE(f, RoomFeature(RoomFeature::Window{WallSide::East}));
    const RoomFeature icon = RoomFeature::Icon{};
    EXPECT_EQ(icon.get<RoomFeature::Icon>().size, FeatureSize::unit);
    EXPECT_TRUE(icon.get<RoomFeature::Icon>().position.is<FeaturePosition::Auto>());

    DungeonMap map;
    // A new map starts with a manual source, without any assignment.
    EXPECT_TRUE(map.source.is<DungeonMapSource::Manual>());
    map.source = DungeonMapSource::Generated{12, std::nullopt, 7};
    EXPECT_EQ(map.source.get<DungeonMapSource::Generated>().seed, 7);
    // The repeated square is stored once, while (1,2) and (2,1) stay apart because the order of
    // the coordinates matters.
    std::unordered_set<GridPos> squares{{1, 2}, {1, 2}, {2, 1}};
    EXPECT_EQ(squares.size(), 2u);
}

TEST(DungeonMap, HashesAgreeWithEqualityAndTextFormsNameTheFields) {
    Room a = makeRoom("r", {2, 2}, "Hall", RoomShape::HalfDisc{WallSide::East});
    // The two rooms differ only in the sign of a zero inside the outline, so the rule for zeros
    // must hold through nested lists too.
    a.outline = {{-0.0, 1.0}};
    Room b = a;
    b.outline = {{0.0, 1.0}};
    EXPECT_EQ(a, b);
    EXPECT_EQ(std::hash<Room>{}(a), std::hash<Room>{}(b));
    b.shape = RoomShape::HalfDisc{WallSide::West};
    EXPECT_NE(a, b);
    EXPECT_NE(std::hash<Room>{}(a), std::hash<Room>{}(b));

    std::ostringstream os;
    os << Compass{Corner::TopRight, 45.0} << " " << DoorSpec{} << " "
       << RoomFeature(RoomFeature::Window{WallSide::South});
    // Whole doubles print with ".0" and an absent wall as None.
    EXPECT_EQ(os.str(), "Compass(TopRight, 45.0) DoorSpec(None, Open, Default, 0, false) Window(South)");
}
