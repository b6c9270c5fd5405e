/*
 * Feeds `connect:` blocks to the parser and checks what they become: a Connection in the manual
 * source, or, when the block holds `route:`, a FreeCorridor in the map's extras. The lines of each
 * test go behind a fixed three-line text, through connect() when they must parse and through
 * connectError() when they must fail. Errors are compared whole, so message, line and token all
 * count. The error tables also pin which of several possible errors is reported.
 */
#include "dungeon/parse/DslParserTestSupport.hpp"

namespace quorvel::dungeon {

using namespace model;
namespace {

using namespace test;

const std::string rooms = "map dungeon\nroom hall 4x4\nroom crypt 4x4\n";  // the block starts on line 4

ParseError connectError(std::initializer_list<std::string_view> lines) {
    return failed(rooms + doc(lines));
}

DungeonMap connect(std::initializer_list<std::string_view> lines) { return parsed(rooms + doc(lines)); }

// One block with nearly every key, to show how the spellings are read: quotes around `hall` are
// dropped, `Up` and `L` become North and West, and `leaves: 2` becomes true. `climb: sideways`
// gives no error and leaves no trace here, while the same word in a block with `route:` is an
// error (see RouteErrors).
TEST(DslParserConnect, Connection) {
    DungeonMap map = connect({"connect:", "  from: \"hall\"", "    door:", "      type: locked", "      wall: Up",
                              "      swing: slide-r", "      position: 2", "      leaves: 2", "  to: crypt", "  width: 2",
                              "  length: 3", "  direction: L", "  layer: deep", "  climb: sideways", "  stairs: up",
                              "  path:", "    - e: 2", "    - s: 1"});
    ASSERT_EQ(manual(map).connections.size(), 1u);
    const Connection& c = manual(map).connections[0];
    // The nullopt after the door is the `to` end, which has no `door:` line. The `stairs: up` item
    // gets the north wall, the default position and rotation 0, because its line names none of
    // them.
    EXPECT_EQ(c, (Connection{"hall", "crypt", DoorSpec{WallSide::North, DoorType::Locked, DoorSwing::SlideRight, 2, true},
                             std::nullopt, 2, 3,
                             {{WallSide::East, 2, std::nullopt}, {WallSide::South, 1, std::nullopt}},
                             WallSide::West, "deep", {RoomFeature::Stairs{StairDir::Up, WallSide::North, {}, 0}}}));
}

TEST(DslParserConnect, DoorSubBlocks) {
    const Connection c = manual(connect({"connect:", "  from: hall", "    # only a comment", "  to: crypt", "    door: locked",
                                         "    type: secret"}))
                             .connections[0];
    // The only line under `from:` is a comment, so that end gets the default door.
    EXPECT_EQ(c.fromDoor, DoorSpec::defaultSpec);
    // Neither the word `locked` on the door line nor the `type: secret` beside it changes this
    // door: its properties must be indented deeper than `door:`.
    EXPECT_EQ(c.toDoor, DoorSpec{});  // properties aligned with the door line are ignored
    struct Case { std::string_view line; std::string message; std::string token; int line_; };
    for (Case k : {Case{"      type: trap", "door type: invalid value 'trap'", "trap", 7},
                   {"      leaves: 3", "door leaves: invalid value '3'", "3", 7},
                   {"      position: 1.5", "door position: invalid value '1.5'", "1.5", 7},
                   {"      hinge: left", "door: unknown property 'hinge' (expected leaves, position, swing, type, wall)", "hinge", 7},
                   {"      no colon", "door: expected 'key: value' but got: no colon", "", 7}}) {
        EXPECT_EQ(connectError({"connect:", "  from: hall", "    door:", k.line, "  to: crypt"}),
                  (ParseError{k.message, 0, k.line_, 1, k.token}))
            << k.line;
    }
    // wall before type, type before swing
    EXPECT_EQ(connectError({"connect:", "  from: hall", "    door:", "      type: trap", "      wall: up"}).message,
              "door type: invalid value 'trap'");
    // The swing line comes first in the block, yet the type is the one reported: the order of the
    // checks decides, not the order of the lines.
    EXPECT_EQ(connectError({"connect:", "  from: hall", "    door:", "      swing: sideways", "      type: trap"}).message,
              "door type: invalid value 'trap'");
    // A deeper line under `from:` must open a `door:` sub-block, so a door property without it is
    // an error at its own line, with its key as the token.
    EXPECT_EQ(connectError({"connect:", "  from: hall", "    wall: n"}),
              (ParseError{"Expected a 'door:' sub-block but got: wall: n", 0, 6, 1, "wall"}));
}

TEST(DslParserConnect, BlockErrors) {
    // The message lists the keys in alphabetical order, so a new key of the block has to be put at
    // its sorted place here too.
    const std::string keys = "climb, direction, from, ladder, layer, length, path, route, spiral-stairs, stairs, to, width";
    struct Case { std::initializer_list<std::string_view> lines; ParseError error; };
    for (const Case& c : {
             Case{{"connect:"}, {"connect: block needs both a 'from:' and a 'to:'", 0, 4, 1, ""}},
             Case{{"connect:", "  from:", "  to: crypt"}, {"connect: block needs both a 'from:' and a 'to:'", 0, 4, 1, ""}},
             Case{{"connect:", "", "  from hall"}, {"connect: expected 'key: value' but got: from hall", 0, 6, 1, ""}},
             Case{{"connect:", "  path: e 4"}, {"connect: unknown property 'path' (expected " + keys + ", or an icon (<alias>.<name>))", 0, 5, 1, "path"}},
             Case{{"connect:", "  width: 2.5"}, {"connect: width: invalid value '2.5'", 0, 5, 1, "2.5"}},
             Case{{"connect:", "  direction: top"}, {"connect: direction: invalid value 'top'", 0, 5, 1, "top"}},
             Case{{"connect:", "  path:", "    - east 4"}, {"Invalid path segment: - east 4", 0, 6, 1, ""}},
             Case{{"connect:", "  from: hall", "  to: crypt", "  x.chest: 1"},
                  {"'x.chest': no import declares the alias 'x' (add: import <path> as x)", 0, 7, 1, "x.chest"}},
         }) {
        EXPECT_EQ(connectError(c.lines), c.error) << c.error.message;
    }
    // A connection takes its width as written.
    EXPECT_EQ(manual(connect({"connect:", "  from: hall", "  to: crypt", "  width: 0"})).connections[0].width, 0);
}

// With `route:` the block fills extras.corridors and adds no connection. Keys may come before or
// after `route:`, and `to:` may be left out.
TEST(DslParserConnect, Routes) {
    DungeonMap map = connect({"connect:", "  route: (3,4)-(e 2)", "  climb: DOWN", "  from: hall", "    door:",
                              "      type: closed", "  width: 2", "  layer: L"});
    ASSERT_EQ(map.extras.corridors.size(), 1u);
    const FreeCorridor& fc = map.extras.corridors[0];
    // `(e 2)` is a step from the point before it: (3,4) plus 2 to the east is stored as the
    // absolute point (5,4). The last 2 is the block's width.
    EXPECT_EQ(fc.path, (GridPath{{{3, 4}, {5, 4}}, 2}));
    EXPECT_EQ(fc.from, "hall");
    EXPECT_FALSE(fc.to);
    EXPECT_EQ(fc.fromDoor, (DoorSpec{std::nullopt, DoorType::Closed}));
    EXPECT_FALSE(fc.toDoor);
    // false stands for down; the word is read in either case.
    EXPECT_EQ(fc.climb, false);
    EXPECT_EQ(fc.layer, "L");
    EXPECT_TRUE(manual(map).connections.empty());
    // A route needs neither end, and without `from:` it gets no door at all, not a default one.
    EXPECT_EQ(parsed("map dungeon\nconnect:\n  route: (0,0)\n").extras.corridors[0].fromDoor, std::nullopt);
}

TEST(DslParserConnect, RouteErrors) {
    struct Case { std::initializer_list<std::string_view> lines; ParseError error; };
    // The first two cases pin which line is reported: `length` although `direction` stands before
    // it, and `ladder`, at its first line, although `stairs` comes earlier. A route's width must
    // be 1 to 20, so the 0 that a plain connection accepts is an error here. The climb message
    // shows the word in lower case, while the token keeps it as written.
    for (const Case& c : {
             Case{{"connect:", "  route: (0,0)-(e 2)", "  direction: n", "  length: 2"},
                  {"connect: 'length:' doesn't go with 'route:' (a route is drawn square by square)", 0, 7, 1, "length"}},
             Case{{"connect:", "  stairs: up", "  ladder: up", "  ladder: down", "  route: (0,0)"},
                  {"connect: a route can't hold items yet ('ladder:')", 0, 6, 1, "ladder"}},
             Case{{"connect:", "  route: (0,0)", "  width: 25"},
                  {"connect: width must be a whole number of squares from 1 to 20, got 25", 0, 6, 1, ""}},
             Case{{"connect:", "  route: (0,0)", "  width: 0"},
                  {"connect: width must be a whole number of squares from 1 to 20, got 0", 0, 6, 1, ""}},
             Case{{"connect:", "  route: (0,0)", "  climb: Sideways"},
                  {"connect: unknown 'climb:' 'sideways' (expected up or down)", 0, 6, 1, "Sideways"}},
             Case{{"connect:", "  width: 2", "  route: (0,0)-(2,2)"},
                  {"connect: route: a path goes along a row or a column: (0,0) to (2,2) is diagonal", 0, 6, 1, "(0,0)-(2,2)"}},
             Case{{"connect:", "  route: 0,0"},
                  {"connect: route: Expected points like (2,3)-(e 4)-(s 2) but got: 0,0", 0, 5, 1, "0,0"}},
         }) {
        EXPECT_EQ(connectError(c.lines), c.error) << c.error.message;
    }
}

// Only `from:`, `to:` and `path:` are shown with nested lines. The deeper `to:` under `layer:` is
// read as a key of the block, and each of the two `stairs:` lines adds its own item.
TEST(DslParserConnect, DeeperLinesUnderOtherKeysAreOrdinaryLines) {
    const Connection c =
        manual(connect({"connect:", "  from: hall", "  layer: x", "      to: crypt", "  stairs: up", "  stairs: down"}))
            .connections[0];
    EXPECT_EQ(c.to, "crypt");
    EXPECT_EQ(c.items.size(), 2u);
}

} // namespace
} // namespace quorvel::dungeon
