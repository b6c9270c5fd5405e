#include "dungeon/parse/DslParserTestSupport.hpp"

#include "quorvel/dungeon/parse/DslParserDetail.hpp"

namespace quorvel::dungeon {

using namespace model;
namespace {

using namespace test;

// Parses body lines that must describe exactly one room. A wrong count is recorded as a failure
// but does not stop the test, so an empty list yields a default room instead of reading past its
// end.
Room onlyRoom(std::initializer_list<std::string_view> lines) {
    // The rooms have to be copied here: manual() returns a reference into the map from parsed(),
    // and that temporary is gone after this statement.
    auto rooms = manual(parsed(body(lines))).rooms;
    EXPECT_EQ(rooms.size(), 1u);
    return rooms.empty() ? Room{} : rooms[0];
}

TEST(DslParserRooms, RoomLines) {
    struct Case { std::string_view line; RoomSize size; std::optional<GridPos> pos; };
    // A size after "size:" beats the bare one, so "4x4 size: 2x2" gives 2x2, and negative numbers
    // pass this stage. A label on the room line is accepted but not stored; it takes an indented
    // property to set it.
    for (Case c : {Case{"room a 4x4", {4, 4}, std::nullopt},
                   {"room a size: 4x4", {4, 4}, std::nullopt},
                   {"room a size:4x4", {4, 4}, std::nullopt},
                   {"room a 4x4 size: 2x2", {2, 2}, std::nullopt},
                   {"room a -2x3", {-2, 3}, std::nullopt},
                   {"room a 4x4 pos: 12 , 5", {4, 4}, GridPos{12, 5}},
                   {"room a 6x4 pos:-2,3 # pinned", {6, 4}, GridPos{-2, 3}},
                   {"room a 4x4 label: Hall", {4, 4}, std::nullopt}}) {
        Room room = onlyRoom({c.line});
        EXPECT_EQ(room.size, c.size) << c.line;
        EXPECT_EQ(room.position, c.pos) << c.line;
        EXPECT_FALSE(room.label) << c.line;
    }
}

TEST(DslParserRooms, RoomLineErrorsInOrder) {
    const std::string missing = "Missing size for room 'a' (expected e.g. 'room a 4x4' or 'room a size: 4x4 pos: 0,0')";
    struct Case { std::string_view line; std::string message; };
    // The size has to come before "pos:", and it is checked before the position, so "4X4 pos:
    // 1,2,3" complains about the size. A "#" with no space before it is part of the value, which
    // is why "4x4#big" is an invalid size.
    for (Case c : {Case{"room a", missing},
                   {"room a pos: 1,2 4x4", missing},
                   {"room a 4x4 pos:", "Missing value for 'pos:' on room 'a'"},
                   {"room a 4x4 label:", "Missing value for 'label:' on room 'a'"},
                   {"room a 4X4", "Invalid size: 4X4"},
                   {"room a 4x", "Invalid size: 4x"},
                   {"room a 4x4x4", "Invalid size: 4x4x4"},
                   {"room a 4x4#big", "Invalid size: 4x4#big"},
                   {"room a 4X4 pos: 1,2,3", "Invalid size: 4X4"},
                   {"room a 4x4 pos: 1,2,3", "Invalid pos: 1,2,3 (expected <col>,<row>, e.g. 12,5)"},
                   {"room a 4x4 pos: 1,2,", "Invalid pos: 1,2, (expected <col>,<row>, e.g. 12,5)"}}) {
        EXPECT_EQ(failed(body({"", c.line})), (ParseError{c.message, 0, 3, 1, ""})) << c.line;
    }
}

TEST(DslParserRooms, BlockProperties) {
    // A repeated property keeps the later value, and shape names and sides ignore case. Text on
    // the "contour:" line itself is dropped, since segments are read from the lines below it.
    Room room = onlyRoom({"room hall 6x4 pos: 2,3", "  label: \"Great Hall\"", "  label: B", "  shape: Half-Disc e",
                          "  layer: upper", "  label-style: none", "  contour: ignored value"});
    EXPECT_EQ(room.label, "B");
    EXPECT_EQ(room.shape, RoomShape(RoomShape::HalfDisc{WallSide::East}));
    EXPECT_EQ(room.layer, "upper");
    EXPECT_EQ(room.labelStyle, LabelStyle::Hidden);
    EXPECT_TRUE(room.contour.empty());
    EXPECT_TRUE(room.outline.empty());
    // Unknown values for shape and label-style fall back quietly to a rectangle and to no style,
    // whereas an unknown property name is an error.
    Room unknownShape = onlyRoom({"room a 1x1", "  shape: blob", "  label-style: loud"});
    EXPECT_EQ(unknownShape.shape, RoomShape(RoomShape::Rectangular{}));
    EXPECT_FALSE(unknownShape.labelStyle);
}

TEST(DslParserRooms, BlockErrors) {
    EXPECT_EQ(failed(body({"room a 4x4", "  size: 4x4"})).message.substr(0, 36), "room: unknown property 'size' (expec");
    EXPECT_EQ(failed(body({"room a 4x4", "", "  no colon here"})),
              (ParseError{"room: expected 'key: value' but got: no colon here", 0, 4, 1, ""}));
    // The line classifier lets an empty key through; it is the room block that refuses it.
    EXPECT_EQ(failed(body({"room a 4x4", "  :x"})).message, "room: expected 'key: value' but got: :x");
    // When a faulty key is given twice, the error names its first line, here 4 and not 5.
    ParseError icon = failed(body({"room a 4x4", "  label: x", "  my.icon: 1", "  my.icon: 2"}));
    EXPECT_EQ(icon, (ParseError{"'my.icon': no import declares the alias 'my' (add: import <path> as my)", 0, 4, 1, "my.icon"}));
}

TEST(DslParserRooms, Contours) {
    // A width belongs to the segment above it, and a blank line does not end the contour.
    Room room = onlyRoom({"room a 4x3", "  shape: custom", "  contour:", "    - east: 4", "      width: 2", "    - S: 3",
                          "    - west: 4", "", "    - north: 3"});
    EXPECT_EQ(room.contour, (std::vector<PathSegment>{{WallSide::East, 4, 2}, {WallSide::South, 3, std::nullopt},
                                                      {WallSide::West, 4, std::nullopt}, {WallSide::North, 3, std::nullopt}}));
    // Properties after the contour line are read as segments; the contour fails silently.
    Room swallowed = onlyRoom({"room a 4x4", "  contour:", "    - east: 4", "  label: x"});
    EXPECT_TRUE(swallowed.contour.empty());
    EXPECT_FALSE(swallowed.label);
    EXPECT_TRUE(onlyRoom({"room a 4x4", "  contour:", "    - sideways: 4"}).contour.empty());
}

TEST(DslParserRooms, ContourCheck) {
    auto contour = [](std::string_view size, std::initializer_list<std::string_view> steps) {
        std::string text = body({});
        text += "room a " + std::string(size) + "\n  shape: custom\n  contour:\n";
        for (std::string_view s : steps) text += "    - " + std::string(s) + "\n";
        return DslParser::parse(text);
    };
    EXPECT_TRUE(contour("4x3", {"east: 4", "south: 3", "west: 4", "north: 3"}));
    // From (0,0) the steps lead to (4,0), (4,3) and (0,3), so the path ends 3 rows below its
    // start.
    EXPECT_EQ(contour("4x3", {"east: 4", "south: 3", "west: 4"}).error(),
              (ParseError{"room 'a': contour doesn't close back to its start (ended at (0,3), not (0,0))", 0, 2, 1, ""}));
    EXPECT_EQ(contour("4x4", {"east: 4", "south: 3", "west: 4", "north: 3"}).error().message,
              "room 'a': contour's bounding box doesn't match its declared size 4x4");
    // This path closes and its box is 4 by 3, but the box spans columns -1 to 3. Matching the size
    // is not enough; the box must also begin at the start point.
    EXPECT_EQ(contour("4x3", {"west: 1", "south: 3", "east: 4", "north: 3", "west: 3"}).error().message,
              "room 'a': contour's bounding box doesn't match its declared size 4x3");
    // Only custom rooms are checked.
    EXPECT_TRUE(DslParser::parse(body({"room a 4x3", "  contour:", "    - east: 4"})));
}

TEST(DslParserRooms, PathSegments) {
    using DslParser::BlockErr;
    using DslParser::parsePathSegments;
    EXPECT_EQ(*parsePathSegments({"- e: 4"}), (std::vector<PathSegment>{{WallSide::East, 4, std::nullopt}}));
    // A width that is not a number is ignored and leaves the segment without one, while a bad
    // length, as below, is an error.
    EXPECT_EQ(*parsePathSegments({"- east: 4", "  width: wide", "- south: 2"}),
              (std::vector<PathSegment>{{WallSide::East, 4, std::nullopt}, {WallSide::South, 2, std::nullopt}}));
    EXPECT_EQ(parsePathSegments({"- east 4"}).error(), (BlockErr{"Invalid path segment: - east 4", 0, ""}));
    // The token holds the part that was refused: the direction here, the length in the next case,
    // and nothing when the line has no colon to split at.
    EXPECT_EQ(parsePathSegments({"", "- sideways: 4"}).error(), (BlockErr{"Invalid path segment: - sideways: 4", 1, "sideways"}));
    EXPECT_EQ(parsePathSegments({"- east: x"}).error(), (BlockErr{"Invalid path segment: - east: x", 0, "x"}));
    EXPECT_EQ(parsePathSegments({"east: 4"}).error(), (BlockErr{"Expected a '-' path segment but got: east: 4", 0, ""}));
    EXPECT_EQ(parsePathSegments({"- east: 4", "  depth: 2"}).error(),
              (BlockErr{"path segment: unknown property 'depth' (expected width)", 1, "depth"}));
}

TEST(DslParserRooms, OutlineRooms) {
    // Two points are opposite corners and become four outline points. The size is 5-1 by 5-2, so
    // 4x3, and the position is the upper left corner. An outline room is custom whatever its shape
    // property says.
    Room v = onlyRoom({"room v outline: (1,2)-(5,5) # vault", "  shape: circular", "  label: V"});
    EXPECT_EQ(v.shape, RoomShape(RoomShape::Custom{}));
    EXPECT_EQ(v.size, (RoomSize{4, 3}));
    EXPECT_EQ(v.position, (GridPos{1, 2}));
    EXPECT_EQ(v.outline, (std::vector<GridPoint>{{1, 2}, {5, 2}, {5, 5}, {1, 5}}));
    EXPECT_EQ(v.label, "V");
    // Moves such as (e 4) are relative to the point before: (10,0) leads to (14,0), (14,3) and
    // (10,3), again 4 by 3.
    EXPECT_EQ(onlyRoom({"room v outline: (10,0)-(e 4)-(s 3)-(w 4)"}).size, (RoomSize{4, 3}));
    EXPECT_EQ(failed(body({"room v outline: (0,0)-(4.5,3)"})).message, "room 'v': outline points must be whole grid points");
    EXPECT_EQ(failed(body({"room v outline: 2,3"})).message,
              "room 'v': Expected points like (2,3)-(e 4)-(s 2) but got: 2,3");
    // Both corners lie on one row, so they enclose no area.
    EXPECT_EQ(failed(body({"room v outline: (0,0)-(4,0)"})).message.substr(0, 45),
              "room 'v': A shape needs two opposite corners ");
    // With a size between id and outline it is a room line, and its outline pair is ignored.
    EXPECT_EQ(onlyRoom({"room v 2x2 outline: (0,0)-(4,3)"}).size, (RoomSize{2, 2}));
}

} // namespace
} // namespace quorvel::dungeon
