/*
 * Pins down, character for character, much of the SVG text written for rooms: fill, outline, grid
 * lines, clip paths, shadow edges and the gaps doors leave in curved walls. Rooms are built in
 * pixels, with one grid square 30 px wide, and handed straight to the detail functions. A
 * DocumentIds object stands for one document and remembers the clip ids it has given out, so calls
 * that share one influence each other's ids. Functions that work on a whole map get one from
 * emptyMap, filled with just the rooms, doors or corridors under test.
 */
#include "quorvel/dungeon/render/SvgStringRendererDetail.hpp"

#include "quorvel/dungeon/layout/DiscGeometry.hpp"
#include "dungeon/render/DrawnStep.hpp"
#include "dungeon/render/SvgTestSupport.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::HasSubstr;
using ::testing::Not;

namespace quorvel::dungeon {
namespace {

namespace S = SvgStringRenderer;
using namespace testing;
using model::RoomShape;
using support::Vec2;

// Starts with the quote that closes y2, so each expected grid line breaks off right after its last
// number.
const std::string gridLine = "\" stroke=\"#d8d8d8\" stroke-width=\"0.5\"/>";

TEST(SvgRooms, RectangularRoom) {
    const auto r = room("a", 30, 60, 60, 30);
    EXPECT_EQ(S::roomFill(r), "<rect x=\"30\" y=\"60\" width=\"60\" height=\"30\" fill=\"white\"/>");
    EXPECT_EQ(S::roomOutline(r),
              "<rect x=\"30\" y=\"60\" width=\"60\" height=\"30\" fill=\"none\" stroke=\"#333\" stroke-width=\"1.5\"/>");
    S::DocumentIds ids;
    // Grid lines run only strictly inside the box: x from 30 to 90 leaves a line at 60, while y
    // from 60 to 90 leaves none. A room of one square therefore gives an empty string.
    EXPECT_EQ(S::roomGrid(r, ids), "<line x1=\"60\" y1=\"60\" x2=\"60\" y2=\"90" + gridLine);
    EXPECT_EQ(S::roomGrid(room("one", 0, 0, 30, 30), ids), "");
    EXPECT_EQ(S::roomGrid(room("b", 0, 0, 60, 60), ids),
              "<line x1=\"30\" y1=\"0\" x2=\"30\" y2=\"60" + gridLine + "\n<line x1=\"0\" y1=\"30\" x2=\"60\" y2=\"30" +
                  gridLine);
}

TEST(SvgRooms, BareCustomRoomIsDrawnAsARectangle) {
    auto custom = room("a", 30, 60, 60, 30, RoomShape::Custom{});
    auto rect = room("a", 30, 60, 60, 30);
    S::DocumentIds ids;
    EXPECT_EQ(S::roomFill(custom), S::roomFill(rect));
    EXPECT_EQ(S::roomOutline(custom), S::roomOutline(rect));
    // Both calls share ids, so the texts could not be equal if the grid used a clip id: the second
    // one would end in -2.
    EXPECT_EQ(S::roomGrid(custom, ids), S::roomGrid(rect, ids));
    auto m = emptyMap();
    m.background = model::BackgroundStyle::ShadowEdge;
    m.rooms = {custom};
    const std::string shadow = drawn(S::shadowEdges, m);
    m.rooms = {rect};
    EXPECT_EQ(shadow, drawn(S::shadowEdges, m));
}

TEST(SvgRooms, CircularRoom) {
    const auto r = room("c", 0, 0, 90, 60, RoomShape::Circular{});
    EXPECT_EQ(S::roomFill(r), "<ellipse cx=\"45\" cy=\"30\" rx=\"45\" ry=\"30\" fill=\"white\"/>");
    S::DocumentIds ids;
    EXPECT_EQ(S::roomGrid(r, ids), "");
}

TEST(SvgRooms, CaveOutlineDependsOnTheNameOnly) {
    const auto a = room("grotto", 0, 0, 120, 90, RoomShape::Cave{});
    const std::string path = S::caveOutline(a);
    EXPECT_EQ(path, S::caveOutline(a));
    EXPECT_EQ(countOf(path, "Q "), 10u);
    EXPECT_EQ(path.rfind("M ", 0), 0u);
    EXPECT_EQ(path.substr(path.size() - 2), " Z");
    // The path starts at m(9), which is also the end point of the last Q segment.
    const std::string start = path.substr(2, path.find(' ', 2) - 2);
    // The text between "M " and the next space must stand again right before " Z", so the curve
    // meets its own start and Z adds no straight edge.
    EXPECT_EQ(path.substr(path.size() - 2 - start.size(), start.size()), start);
    EXPECT_NE(S::caveOutline(room("cellar", 0, 0, 120, 90, RoomShape::Cave{})), path);
    // Moved by whole pixels, the same name keeps its shape: every point moves by the same amount.
    const std::string moved = S::caveOutline(room("grotto", 300, 0, 120, 90, RoomShape::Cave{}));
    EXPECT_NE(moved, path);
    EXPECT_EQ(countOf(moved, "Q "), 10u);
    EXPECT_EQ(S::caveSeed("a"), 97);
    // Each further character multiplies the hash by 31 and adds its code: 97 * 31 + 98 = 3105.
    EXPECT_EQ(S::caveSeed("ab"), 97 * 31 + 98);
    // The hash wraps in 32 bits and is sign-extended.
    EXPECT_LT(S::caveSeed("a very long cave name indeed"), 0x80000000LL);
    EXPECT_EQ(S::roomFill(a), "<path d=\"" + path + "\" fill=\"white\"/>");
    S::DocumentIds ids;
    EXPECT_EQ(S::roomGrid(a, ids), "");
}

TEST(SvgRooms, ContourRoomUsesItsPolygonAndItsBox) {
    auto r = room("k", 60, 30, 60, 30, RoomShape::Custom{});
    // Wall sides serve as walking directions here, with lengths in squares, starting at the room's
    // top left corner: east 2 goes from 60,30 to 120,30, south 1 to 120,60, and so on.
    r.contour = {{model::WallSide::East, 2, {}}, {model::WallSide::South, 1, {}}, {model::WallSide::West, 2, {}},
                 {model::WallSide::North, 1, {}}};
    // The walk itself ends at 60,30 and the path then names that point once more before Z, hence
    // the repeated pair.
    const std::string d = "M 60.0,30.0 L 120.0,30.0 L 120.0,60.0 L 60.0,60.0 L 60.0,30.0 L 60.0,30.0 Z";
    EXPECT_EQ(S::customPath(r), d);
    EXPECT_EQ(S::roomFill(r), "<path d=\"" + d + "\" fill=\"white\"/>");
    EXPECT_EQ(S::roomOutline(r), "<path d=\"" + d + "\" fill=\"none\" stroke=\"#333\" stroke-width=\"1.5\"/>");
    S::DocumentIds ids;
    EXPECT_EQ(S::roomGrid(r, ids), "<line x1=\"90\" y1=\"30\" x2=\"90\" y2=\"60" + gridLine);
    auto m = emptyMap();
    m.background = model::BackgroundStyle::ShadowEdge;
    m.rooms = {r};
    // The shadow follows the bounding box, not the contour path.
    EXPECT_EQ(drawn(S::shadowEdges, m),
              "<rect x=\"60\" y=\"30\" width=\"60\" height=\"30\" fill=\"none\" stroke=\"url(#hatch)\" stroke-width=\"30\"/>");
}

TEST(SvgRooms, OutlineRoomWithAHole) {
    // A square with a square hole, joined by a slit walked out and back.
    auto r = room("h", 0, 0, 90, 90, RoomShape::Custom{});
    r.outline = {{0, 0}, {90, 0}, {90, 90}, {0, 90}, {0, 30}, {30, 30}, {30, 60}, {60, 60}, {60, 30}, {30, 30}, {0, 30}};
    // With even-odd filling the hole stays empty, because a ray from inside it crosses two edges,
    // the hole's and the outer one.
    EXPECT_THAT(S::roomFill(r), HasSubstr("fill-rule=\"evenodd\"/>"));
    const std::string outline = S::roomOutline(r);
    // The slit between 0,30 and 30,30 is walked in both directions and is no wall, so the stroke
    // lifts there with a new M. The last piece, from 0,30 to 0,0, is the edge that closes the
    // outline.
    EXPECT_EQ(outline,
              "<path d=\"M 0.0,0.0 L 90.0,0.0 L 90.0,90.0 L 0.0,90.0 L 0.0,30.0 M 30.0,30.0 L 30.0,60.0 L 60.0,60.0 "
              "L 60.0,30.0 L 30.0,30.0 M 0.0,30.0 L 0.0,0.0\" fill=\"none\" stroke=\"#333\" stroke-width=\"1.5\" "
              "stroke-linejoin=\"round\"/>");
    // Z returns to the latest M, not to the first point, so a stroke in several pieces spells out
    // its closing edge instead.
    EXPECT_THAT(outline, Not(HasSubstr("Z")));
    S::DocumentIds ids;
    const std::string grid = S::roomGrid(r, ids);
    EXPECT_EQ(grid.rfind("<clipPath id=\"clip-room-h\"><path d=\"M 0.0,0.0 ", 0), 0u);
    EXPECT_THAT(grid, HasSubstr("\" clip-rule=\"evenodd\"/></clipPath>\r\n<g clip-path=\"url(#clip-room-h)\"><line"));

    auto plain = room("p", 0, 0, 60, 60, RoomShape::Custom{});
    plain.outline = {{0, 0}, {60, 0}, {60, 60}, {0, 60}};
    // Without a slit there is one unbroken loop, which Z can close.
    EXPECT_EQ(S::outlineStrokePath(plain.outline), "M 0.0,0.0 L 60.0,0.0 L 60.0,60.0 L 0.0,60.0 Z");
}

TEST(SvgRooms, DiscRooms) {
    const auto north = room("d", 0, 0, 60, 30, RoomShape::HalfDisc{model::WallSide::North});
    // The named side is the one the curve bulges towards: the centre 30,30 lies on the flat south
    // side, and sweep flag 1 takes the arc from the left end over the top to the right end.
    EXPECT_EQ(S::discPath(north), "M 30.0,30.0 L 0.0,30.0 A 30.0 30.0 0 0 1 60.0,30.0 Z");
    EXPECT_THAT(S::roomOutline(north), HasSubstr("stroke-linejoin=\"round\"/>"));
    const auto quarter = room("q", 0, 0, 30, 30, RoomShape::QuarterDisc{model::Corner::BottomRight});
    S::DocumentIds ids;
    // A single square has no inner grid lines, yet a disc room still gets its clip path and an
    // empty group, unlike the rectangle of the same size.
    EXPECT_EQ(S::roomGrid(quarter, ids), "<clipPath id=\"clip-room-q\"><path d=\"" + S::discPath(quarter) +
                                             "\"/></clipPath>\r\n<g clip-path=\"url(#clip-room-q)\"></g>");
    auto m = emptyMap();
    m.rooms = {room("r", 0, 0, 30, 30), north, quarter};
    // Rectangular room r is passed over; the disc rooms follow in map order.
    EXPECT_EQ(drawn(S::discRoomsAgain, m), S::roomFill(north) + "\n" + S::roomFill(quarter));
}

TEST(SvgRooms, ClipIdsAreUniqueAndValid) {
    S::DocumentIds ids;
    const auto odd = room("a)b", 0, 0, 60, 60, RoomShape::QuarterDisc{model::Corner::TopLeft});
    const std::string grid = S::roomGrid(odd, ids);
    // A closing parenthesis would end url(#...) early, so it becomes an underscore in both the id
    // and the reference to it.
    EXPECT_THAT(grid, HasSubstr("id=\"clip-room-a_b\""));
    EXPECT_THAT(grid, HasSubstr("url(#clip-room-a_b)"));
    // Drawn again (over a thick wall), the same room needs a second id.
    EXPECT_THAT(S::redrawRoom(odd, ids), HasSubstr("id=\"clip-room-a_b-2\""));
}

TEST(SvgRooms, DoorGapsInCurvedWalls) {
    // A half disc facing east: its curved wall meets the box's top and bottom sides.
    const auto disc = room("d", 0, 0, 60, 60, RoomShape::HalfDisc{model::WallSide::East});
    dungeon::RenderedDoor top;
    top.at = {45, 0};
    top.angle = 0;
    top.span = 10;
    top.connectionIndex = 0;
    top.fromRoom = "d";
    top.toRoom = "x";
    // Find where the wall is at x 45 and put the door there.
    const double inset = dungeon::DiscGeometry::wallInset(disc, model::WallSide::North, 45);
    // Makes sure the curve has really left the box side at x 45. The box's top is at y 0, so the
    // inset can serve directly as the door's y.
    ASSERT_GT(inset, 0.5);
    top.at.y = inset;
    auto m = emptyMap();
    m.rooms = {disc};
    m.doors = {top};
    const std::string gaps = S::doorGaps(m);
    // The gap is centred on the door: 45 - 3.75 = 41.25, written as 41.3. It starts 1.5 px above
    // the box's top side.
    EXPECT_EQ(gaps.rfind("<rect x=\"41.3\" y=\"-1.5\" width=\"7.5\"", 0), 0u) << gaps;
    m.doors[0].doorType = model::DoorType::Secret;
    EXPECT_EQ(S::doorGaps(m), "");
    // The door is restored before each case so that only one condition differs: a secret door, a
    // door without a connection, and a room with straight walls each leave no gap.
    m.doors[0] = top;
    m.doors[0].connectionIndex = -1;
    EXPECT_EQ(S::doorGaps(m), "");
    m.doors[0] = top;
    m.rooms = {room("d", 0, 0, 60, 60)};
    EXPECT_EQ(S::doorGaps(m), "");
}

TEST(SvgRooms, ShadowEdgesOnlyOnShadowEdgeMaps) {
    auto m = emptyMap();
    m.rooms = {room("a", 0, 0, 60, 60)};
    dungeon::RenderedCorridor c;
    c.rects = {dungeon::CorridorRect{60, 15, 30, 30, true, false}};
    m.corridors = {c};
    m.background = model::BackgroundStyle::Hatch;
    EXPECT_EQ(drawn(S::shadowEdges, m), "");
    m.background = model::BackgroundStyle::ShadowEdge;
    const std::string band = "\" fill=\"none\" stroke=\"url(#hatch)\" stroke-width=\"30\"/>";
    // Rooms come before corridor rectangles. A stroke is centred on its edge, so a width of 30
    // reaches 15 px to either side.
    EXPECT_EQ(drawn(S::shadowEdges, m), "<rect x=\"0\" y=\"0\" width=\"60\" height=\"60" + band +
                                     "\n<rect x=\"60\" y=\"15\" width=\"30\" height=\"30" + band);
}

TEST(SvgRooms, PolygonPath) {
    // Coordinates carry one decimal and a half rounds up: 30.25 becomes 30.3, where printf's
    // rounding to even would give 30.2.
    EXPECT_EQ(S::polygonPath({Vec2{0, 0}, Vec2{30, 0}, Vec2{30, 30.25}}), "M 0.0,0.0 L 30.0,0.0 L 30.0,30.3 Z");
}

} // namespace
} // namespace quorvel::dungeon
