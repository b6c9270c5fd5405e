/*
 * Pins down the value types of the map model: the order of their value lists, their defaults,
 * equality and printed text. RoomShape and FeaturePosition each hold one of several cases, some
 * carrying a side, a corner or coordinates. Many checks wrap a case in the outer type first, so
 * that the comparison covers both the case and its data.
 */
#include "quorvel/model/ModelEnums.hpp"

#include <gtest/gtest.h>

#include <sstream>

using namespace quorvel::model;

TEST(RoomShape, AllListsTheTwelveShapesInOrder) {
    const auto& all = RoomShape::all();
    // Asserted before indexing, because all[11] would be out of bounds in a shorter list. Half
    // discs run from 4 to 7 and quarter discs from 8 to 11.
    ASSERT_EQ(all.size(), 12u);
    EXPECT_EQ(all[0], RoomShape::Rectangular{});
    EXPECT_EQ(all[3], RoomShape::Custom{});
    EXPECT_EQ(all[4], RoomShape::HalfDisc{WallSide::North});
    EXPECT_EQ(all[7], RoomShape::HalfDisc{WallSide::West});
    EXPECT_EQ(all[8], RoomShape::QuarterDisc{Corner::TopLeft});
    EXPECT_EQ(all[11], RoomShape::QuarterDisc{Corner::BottomRight});
}

TEST(RoomShape, DiscAndBoxLikeTests) {
    // The two properties are independent: half and quarter discs are both, while a circular room
    // is neither.
    const struct { RoomShape shape; bool disc, boxLike; } cases[] = {
        {RoomShape::Rectangular{}, false, true},
        {RoomShape::Circular{}, false, false},
        {RoomShape::Cave{}, false, false},
        {RoomShape::Custom{}, false, false},
        {RoomShape::HalfDisc{WallSide::West}, true, true},
        {RoomShape::QuarterDisc{Corner::TopLeft}, true, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RoomShape::isDisc(c.shape), c.disc) << c.shape;
        EXPECT_EQ(RoomShape::isBoxLike(c.shape), c.boxLike) << c.shape;
    }
    EXPECT_EQ(RoomShape{}, RoomShape::Rectangular{});
}

TEST(RoomShape, CasesWithDataCompareByValue) {
    EXPECT_EQ(RoomShape(RoomShape::HalfDisc{WallSide::North}), RoomShape(RoomShape::HalfDisc{WallSide::North}));
    EXPECT_NE(RoomShape(RoomShape::HalfDisc{WallSide::North}), RoomShape(RoomShape::HalfDisc{WallSide::South}));
    // Same ordinal of the data, different case.
    EXPECT_NE(RoomShape(RoomShape::HalfDisc{WallSide::North}), RoomShape(RoomShape::QuarterDisc{Corner::TopLeft}));
    EXPECT_EQ(FeaturePosition(FeaturePosition::At{2, 3}), FeaturePosition(FeaturePosition::At{2, 3}));
    // Swapped coordinates must differ, so the order of the pair counts.
    EXPECT_NE(FeaturePosition(FeaturePosition::At{2, 3}), FeaturePosition(FeaturePosition::At{3, 2}));
    EXPECT_EQ(FeaturePosition{}, FeaturePosition::Auto{});
    EXPECT_NE(FeaturePosition(FeaturePosition::Side{WallSide::East}), FeaturePosition::Auto{});
}

TEST(ModelEnums, ValueListsAndTextForms) {
    EXPECT_EQ(wallSideValues.front(), WallSide::North);
    EXPECT_EQ(wallSideValues.back(), WallSide::West);
    EXPECT_EQ(doorSwingValues.size(), 5u);
    EXPECT_EQ(cornerValues[1], Corner::TopRight);
    std::ostringstream os;
    // A case with data prints its name, then the data in brackets.
    os << BackgroundStyle::ShadowEdge << " " << DoorSwing::SlideLeft << " "
       << RoomShape(RoomShape::QuarterDisc{Corner::BottomLeft}) << " " << FeaturePosition(FeaturePosition::At{2, 3});
    EXPECT_EQ(os.str(), "ShadowEdge SlideLeft QuarterDisc(BottomLeft) At(2, 3)");
}
