#include "LayoutFixtures.hpp"
#include "quorvel/dungeon/layout/LabelArea.hpp"
#include "quorvel/dungeon/layout/LayoutEngineDetail.hpp"
#include "quorvel/dungeon/layout/OutlineGeometry.hpp"

#include <gtest/gtest.h>

namespace quorvel::dungeon {

using support::Vec2;
namespace {

using namespace fixtures;

// An L: a 4 x 1 arm along the top and a 1 x 2 arm below its left end.
RenderedRoom lShaped() {
    auto r = placed("L", 0, 0, 120, 90, model::RoomShape::Custom{});
    r.outline = {{0, 0}, {120, 0}, {120, 30}, {30, 30}, {30, 90}, {0, 90}};
    return r;
}

TEST(LabelArea, OutlineRoomLabelsSitInTheLargestArm) {
    EXPECT_EQ(labelArea(lShaped()), (LabelArea{0, 0, 120, 30}));
    // Nothing inside, or no outline at all: the room keeps its box.
    auto empty = lShaped();
    empty.outline = {{0, 0}, {1, 0}, {1, 1}};
    EXPECT_EQ(labelArea(empty), std::nullopt);
    EXPECT_EQ(labelArea(placed("box", 0, 0, 120, 90)), std::nullopt);
}

TEST(LabelArea, AHugeOutlineRoomKeepsItsBox) {
    auto r = placed("vast", 0, 0, 30.0 * 4000, 30.0 * 4000, model::RoomShape::Custom{});
    r.outline = {{0, 0}, {r.width, 0}, {r.width, r.height}, {0, r.height}};
    EXPECT_EQ(labelArea(r), std::nullopt);
}

TEST(LabelArea, TheLayoutSettlesItForEveryDrawnLabel) {
    model::DungeonMap m;
    model::Room l = room("L", 4, 3, model::GridPos{0, 0}, model::RoomShape::Custom{});
    l.outline = {{0, 0}, {4, 0}, {4, 1}, {1, 1}, {1, 3}, {0, 3}};
    model::Room hidden = l;
    hidden.id = "H";
    hidden.position = model::GridPos{10, 0};
    hidden.labelStyle = model::LabelStyle::Hidden;
    m.source = model::DungeonMapSource::Manual{{l, hidden, room("plain", 2, 2, model::GridPos{20, 0})}, {}};
    const RenderedMap r = LayoutEngine::layout(m);
    ASSERT_EQ(r.rooms.size(), 3u);
    EXPECT_EQ(r.rooms[0].labelArea, (LabelArea{0, 0, 120, 30}));
    EXPECT_EQ(r.rooms[1].labelArea, std::nullopt);  // its label is not drawn
    EXPECT_EQ(r.rooms[2].labelArea, std::nullopt);
}

TEST(OutlineGeometry, EvenOddInside) {
    const RenderedRoom l = lShaped();
    EXPECT_TRUE(insideOutline(l.outline, 15, 75));
    EXPECT_FALSE(insideOutline(l.outline, 75, 75));
    EXPECT_TRUE(insideOutline(l.outline, 105, 15));
    EXPECT_FALSE(insideOutline({}, 0, 0));
    // A square with a square hole: the hole is outside.
    const std::vector<Vec2> framed{{0, 0}, {90, 0}, {90, 90}, {0, 90}, {0, 0}, {30, 30}, {30, 60}, {60, 60}, {60, 30}, {30, 30}};
    EXPECT_TRUE(insideOutline(framed, 15, 45));
    EXPECT_FALSE(insideOutline(framed, 45, 45));
}

} // namespace
} // namespace quorvel::dungeon
