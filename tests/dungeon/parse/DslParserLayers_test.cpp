#include "dungeon/parse/DslParserTestSupport.hpp"

namespace quorvel::dungeon {

using namespace model;
namespace {

using namespace test;

TEST(DslParserLayers, BlocksFillTheirElements) {
    // Room b gets the outer layer, room a its own, and room c and the first wall the inner one.
    // `connect:` is indented less than they are, which closes the inner block, so the connection
    // is back on the outer layer. A layer may be written with or without a colon, and quotes and a
    // trailing comment are not part of its name.
    DungeonMap map = parsed(body({"layer: \"upper floor\" # c", "  opacity: 40%", "  room a 2x2", "    layer: own",
                                  "  room b 2x2", "  layer inner", "    room c 2x2", "    wall: (0,0)-(1,1)",
                                  "  connect:", "    from: a", "    to: b", "wall: (0,0)-(1,1)", "  layer: solo"}));
    auto& rooms = manual(map).rooms;
    ASSERT_EQ(rooms.size(), 3u);
    EXPECT_EQ(rooms[0].layer, "own");
    EXPECT_EQ(rooms[1].layer, "upper floor");
    EXPECT_EQ(rooms[2].layer, "inner");
    EXPECT_EQ(map.extras.walls[0].layer, "inner");
    EXPECT_EQ(manual(map).connections[0].layer, "upper floor");
    // Layers are listed in the order they first appear. `own` and `solo` are never declared as
    // blocks, yet they are listed too, with the full opacity of 1.
    EXPECT_EQ(map.extras.layers, (std::vector<LayerSpec>{{"upper floor", 0.4}, {"own", 1.0}, {"inner", 1.0}, {"solo", 1.0}}));
}

TEST(DslParserLayers, Opacity) {
    auto opacity = [](std::string_view value) {
        return parsed(body({"layer A", "  opacity: " + std::string(value)})).extras.layers.at(0).opacity;
    };
    // Readable values are clamped to the range 0 to 1: 150% is 1.5 and becomes 1, and -3 becomes
    // 0. Unreadable ones count as no opacity, which means 1.
    EXPECT_EQ(opacity("0.25"), 0.25);
    EXPECT_EQ(opacity("150%"), 1.0);
    EXPECT_EQ(opacity("-3"), 0.0);
    EXPECT_EQ(opacity("half"), 1.0);
    EXPECT_EQ(opacity("NaN"), 1.0);
    // Naming a layer again without an opacity keeps the one it has and adds no second entry.
    EXPECT_EQ(parsed(body({"layer A", "  opacity: 0.3", "layer A"})).extras.layers.at(0).opacity, 0.3);
    // A deeper opacity line belongs to the declaration above it.
    EXPECT_EQ(failed(body({"layer A", "  room a 1x1", "    opacity: 1"})).token, "opacity");
}

TEST(DslParserLayers, NestedErrorsKeepTheirLines) {
    // The map line is 1, the two layers are 2 and 3 and the blank line is 4, so an error two
    // blocks deep still gets its line in the whole text, 5.
    EXPECT_EQ(failed(body({"layer A", "  layer B", "", "    bogus"})), (ParseError{"Unexpected: bogus", 0, 5, 1, ""}));
}

TEST(DslParserLayers, BlankLinesOfWideWhiteSpaceStayBlankInsideBlocks) {
    // A line of one line separator (three bytes) used to lose the layer's two leading bytes and read
    // as the malformed text "\xA8" at line 1.
    for (std::string_view blank : {"\xE2\x80\xA8", "\xE3\x80\x80 ", " \xE2\x80\x83"}) {
        // The second blank stands between `from:` and `to:`. If it ended the block, the connection
        // would lack its `to:` and the parse would fail.
        DungeonMap map = parsed(body({"layer A", "  room a 2x2", blank, "  connect:", "    from: a", blank, "    to: b",
                                      "  room b 2x2"}));
        EXPECT_EQ(manual(map).rooms.size(), 2u);
        EXPECT_EQ(manual(map).connections.size(), 1u);
        EXPECT_EQ(failed(body({"layer A", "  room a 2x2", blank, "  bogus"})), (ParseError{"Unexpected: bogus", 0, 5, 1, ""}));
    }
}

TEST(DslParserLayers, DeepNestingIsBoundedWithoutCopies) {
    std::string text = "map dungeon\n";
    for (int i = 0; i < 40; ++i) text += std::string(i, ' ') + "layer L" + std::to_string(i) + "\n";
    ParseError e = failed(text);
    EXPECT_EQ(e, (ParseError{"layer 'L32': layer blocks nest at most 32 deep", 0, 34, 1, ""}));
    std::string ok = "map dungeon\n";
    // The limit itself is allowed: 32 levels, L0 to L31, and the room takes the innermost name.
    for (int i = 0; i < 32; ++i) ok += std::string(i, ' ') + "layer L" + std::to_string(i) + "\n";
    ok += std::string(32, ' ') + "room deep 1x1\n";
    EXPECT_EQ(manual(parsed(ok)).rooms.at(0).layer, "L31");
}

TEST(DslParserNotes, Notes) {
    // A `#` in the text of a note is kept, unlike in a layer name, and the space at the end is
    // trimmed. The room isn't looked up here: `ghost` is not declared, and an empty text is
    // allowed too.
    DungeonMap map = parsed(body({"note Up of hall: Smells # of smoke ", "note w of ghost:"}));
    EXPECT_EQ(map.notes, (std::vector<Note>{{"hall", WallSide::North, "Smells # of smoke"}, {"ghost", WallSide::West, ""}}));
}

TEST(DslParserGenerate, Lines) {
    auto gen = [](std::string_view line) {
        return parsed(body({line})).source.get<DungeonMapSource::Generated>();
    };
    // Without `rooms:` the count is 8; style and seed stay unset.
    EXPECT_EQ(gen("generate dungeon"), (DungeonMapSource::Generated{8, std::nullopt, std::nullopt}));
    // `size:` is not a known option and is skipped without an error.
    EXPECT_EQ(gen("generate dungeon rooms: 12 seed: -7 style: Grim size: 3"), (DungeonMapSource::Generated{12, "Grim", -7}));
    // 500 is still allowed, and the later of two equal options wins.
    EXPECT_EQ(gen("generate dungeon rooms: 500 rooms: 3"), (DungeonMapSource::Generated{3, std::nullopt, std::nullopt}));
    // Options are case-sensitive, so `Rooms: 3` is ignored and the count stays 8. A `style:` with
    // nothing after it gives an empty string, which is not the same as no style.
    EXPECT_EQ(gen("generate dungeon Rooms: 3 style:"), (DungeonMapSource::Generated{8, "", std::nullopt}));
    // Only the upper bound is checked, so a negative count passes through the parser.
    EXPECT_EQ(gen("generate dungeon rooms: -2"), (DungeonMapSource::Generated{-2, std::nullopt, std::nullopt}));
    struct Case { std::string_view line; std::string message; };
    // The first bad option on the line is reported, unlike the map header, which checks in a fixed
    // order. An option takes the next word as its value whatever it is, so `rooms:` reads `seed:`
    // here.
    for (Case c : {Case{"generate dungeon rooms: 501", "generate dungeon rooms: at most 500, got 501"},
                   {"generate dungeon rooms: 12x seed: q", "generate dungeon rooms: invalid value '12x'"},
                   {"generate dungeon seed: q rooms: 999", "generate dungeon seed: invalid value 'q'"},
                   {"generate dungeon rooms: seed: 5", "generate dungeon rooms: invalid value 'seed:'"}}) {
        EXPECT_EQ(failed(body({c.line})), (ParseError{c.message, 0, 2, 1, ""})) << c.line;
    }
}

} // namespace
} // namespace quorvel::dungeon
