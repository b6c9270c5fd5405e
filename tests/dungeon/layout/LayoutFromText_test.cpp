// Descriptions written as text, parsed and laid out.
#include "quorvel/dungeon/parse/DslParser.hpp"
#include "quorvel/dungeon/generate/DungeonGenerator.hpp"
#include "quorvel/dungeon/layout/LayoutEngineDetail.hpp"

#include <gtest/gtest.h>

namespace quorvel::dungeon {

using support::Vec2;
namespace {

// A parse error is recorded with its message, and an empty map is returned. EXPECT is needed
// because ASSERT works only in functions returning void; callers therefore assert the list sizes
// before they index, which ends the test there instead of reading past the end.
RenderedMap layOut(std::string_view text) {
    const auto parsed = dungeon::DslParser::parse(text);
    EXPECT_TRUE(parsed.has_value()) << (parsed ? "" : parsed.error().message);
    return parsed ? LayoutEngine::layout(*parsed) : RenderedMap{};
}

TEST(LayoutFromText, TwoFixedRoomsAndADoor) {
    const RenderedMap m = layOut(R"(map dungeon
room a 3x3 pos: 0,0
room b 3x3 pos: 5,0
connect:
  from: a
    door:
      type: locked
  to: b
)");
    ASSERT_EQ(m.rooms.size(), 2u);
    ASSERT_EQ(m.corridors.size(), 1u);
    // The gap between the rooms runs from 90 to 150. The piece reaches 3 units into the wall on
    // either side, so it starts at 87 and is 66 wide.
    EXPECT_EQ(m.corridors[0].rects, (std::vector<CorridorRect>{{87, 30, 66, 30, true, false}}));
    ASSERT_EQ(m.doors.size(), 2u);
    EXPECT_EQ(m.doors[0].at, (Vec2{90, 45}));
    EXPECT_EQ(m.doors[0].doorType, model::DoorType::Locked);
    EXPECT_EQ(m.doors[1].at, (Vec2{150, 45}));
    // The type was written under `from` alone, yet the door at b takes it too.
    EXPECT_EQ(m.doors[1].doorType, model::DoorType::Locked);
    EXPECT_EQ(m.x, -20);
    EXPECT_EQ(m.width, 240 + 40);
}

TEST(LayoutFromText, PathCorridorPlacesTheOtherRoom) {
    const RenderedMap m = layOut(R"(map dungeon
room a 3x3
room b 2x2
connect:
  from: a
  to: b
  path:
    - east: 2
    - south: 1
)");
    // Neither room has a position, so the checks compare b with a instead of expecting fixed
    // coordinates. Each of the two steps of the path gives one piece.
    ASSERT_EQ(m.rooms.size(), 2u);
    const RenderedRoom& a = m.rooms[0];
    const RenderedRoom& b = m.rooms[1];
    ASSERT_EQ(m.corridors[0].rects.size(), 2u);
    // The path leaves a's right wall and ends on b's top wall.
    EXPECT_EQ(m.doors[0].at.x, a.x + a.width);
    EXPECT_EQ(m.doors[1].at.y, b.y);
    EXPECT_GT(b.x, a.x + a.width);
}

TEST(LayoutFromText, RouteIntoARoomGetsAnEndDoor) {
    const RenderedMap m = layOut(R"(map building
room hall 4x4 pos: 0,0
connect:
  route: (4,1)-(e 3)
  from: hall
    door:
      type: closed
)");
    ASSERT_EQ(m.freeCorridors.size(), 1u);
    ASSERT_EQ(m.doors.size(), 1u);
    // The route starts at square (4,1), right beside the hall's east wall at x = 120, so the door
    // sits at the path's start. The other end runs out into the open and gets none.
    EXPECT_EQ(m.doors[0].passageEnd, std::pair(0, true));
    EXPECT_EQ(m.doors[0].doorType, model::DoorType::Closed);
    EXPECT_EQ(m.doors[0].at, (Vec2{120, 45}));
    EXPECT_EQ(m.labelStyle, model::LabelStyle::Inline);
}

TEST(LayoutFromText, GenerateLine) {
    const RenderedMap m = layOut("map dungeon\ngenerate dungeon rooms: 12 seed: 3\n");
    // Generating again with the same count and seed gives the rooms the text line has to produce.
    const auto expanded = dungeon::DungeonGenerator::generate(12, 3);
    ASSERT_EQ(m.rooms.size(), expanded.rooms.size());
    EXPECT_EQ(m.rooms[0].name, "entrance");
    EXPECT_EQ(m.corridors.size(), expanded.connections.size());
}

TEST(LayoutFromText, NegativeSizesAndWidthsDrawNothingNegative) {
    const RenderedMap m = layOut(R"(map dungeon
room a -3x0
room b 2x2
connect:
  from: a
  to: b
  width: -4
)");
    for (const RenderedRoom& r : m.rooms) {
        EXPECT_GT(r.width, 0);
        EXPECT_GT(r.height, 0);
    }
    for (const RenderedCorridor& c : m.corridors)
        for (const CorridorRect& p : c.rects) {
            // Corridor pieces may be flat, so zero passes here, while rooms must have a real size.
            EXPECT_GE(p.w, 0);
            EXPECT_GE(p.h, 0);
        }
    EXPECT_GT(m.width, 0);
    EXPECT_GT(m.height, 0);
}

TEST(LayoutFromText, TheExamplesLayOut) {
    for (const char* name : {"sunken-keep.txt", "harbour-inn.txt"}) {
        const std::string path = std::string(QUORVEL_SOURCE_DIR) + "/examples/" + name;
        FILE* f = std::fopen(path.c_str(), "rb");
        // Ends the test before a null file could reach fread.
        ASSERT_NE(f, nullptr) << path;
        std::string text;
        char buf[4096];
        // The loop stops when fread delivers nothing more, and appends exactly n bytes because the
        // last block is usually short and the buffer has no terminator.
        for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) text.append(buf, n);
        std::fclose(f);
        const RenderedMap m = layOut(text);
        EXPECT_FALSE(m.rooms.empty()) << name;
        // Connections bring doors in pairs, so an odd count would mean that one was lost or added.
        EXPECT_EQ(m.doors.size() % 2, 0u) << name;
    }
}

} // namespace
} // namespace quorvel::dungeon
