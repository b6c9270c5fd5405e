/*
 * Checks the `map` line and the indented property block under it, which together fill MapMeta.
 * Errors come in two kinds: a line that isn't a known `key: value`, and a known key with a bad
 * value. The first kind wins over the second, and bad values are reported in a fixed order of
 * keys. Line numbers count from the start of the text, with imports, comments and blank lines
 * included.
 */
#include "dungeon/parse/DslParserTestSupport.hpp"

namespace quorvel::dungeon {

using namespace model;
namespace {

using namespace test;

TEST(DslParserHeader, AllProperties) {
    // The values show what the readers put up with: a degree sign after the angle, no space
    // between `5` and `ft`, and words in either case. The style is free text and keeps its two
    // inner spaces.
    MapMeta meta = parsed(doc({"map building Keep", "  seed: -7", "  style: Old  Stone", "  labels: Inline",
                               "  background: shadow-edge", "  compass: tr 45\u00B0", "  scale: 5ft br", "  coords: ON"}))
                       .meta;
    EXPECT_EQ(meta, (MapMeta{"Keep", -7, "Old  Stone", MapType::Building, LabelStyle::Inline, BackgroundStyle::ShadowEdge,
                             Compass{Corner::TopRight, 45.0}, MapScale{5.0, "ft", Corner::BottomRight}, true}));
    // An empty `compass:` still asks for a compass and gets the top right corner at 0 degrees.
    // Without their lines, coords stays off and the scale stays unset.
    MapMeta plain = parsed("map dungeon\n  compass:\n").meta;
    EXPECT_EQ(plain.compass, (Compass{Corner::TopRight, 0.0}));
    EXPECT_FALSE(plain.coords);
    EXPECT_FALSE(plain.scale);
}

TEST(DslParserHeader, InvalidValues) {
    struct Case { std::string_view line; std::string message; std::string token; };
    // 9223372036854775808 is one more than the largest signed 64-bit number, so it is refused
    // rather than wrapped. The corner of a compass must come before its angle, a scale needs a
    // unit, and `1` doesn't pass for `on`.
    for (Case c : {Case{"  seed: 12ab", "map header seed: invalid value '12ab'", "12ab"},
                   {"  seed: 9223372036854775808", "map header seed: invalid value '9223372036854775808'", "9223372036854775808"},
                   {"  labels: loud", "map header labels: invalid value 'loud'", "loud"},
                   {"  background: dots", "map header background: invalid value 'dots'", "dots"},
                   {"  compass: 45 tr", "map header compass: invalid value '45 tr'", "45 tr"},
                   {"  compass: NaN", "map header compass: invalid value 'NaN'", "NaN"},
                   {"  scale: 5", "map header scale: invalid value '5'", "5"},
                   {"  scale: 5 ft nw", "map header scale: invalid value '5 ft nw'", "5 ft nw"},
                   {"  coords: 1", "map header coords: invalid value '1'", "1"}}) {
        ParseError e = failed(doc({"map dungeon", "", c.line}));
        EXPECT_EQ(e, (ParseError{c.message, 0, 3, 1, c.token})) << c.line;
    }
}

TEST(DslParserHeader, ValuesAreCheckedInFixedOrder) {
    // labels comes first in the block, but seed is read first.
    EXPECT_EQ(failed(doc({"map dungeon", "  labels: loud", "  coords: maybe", "  seed: x"})).message,
              "map header seed: invalid value 'x'");
    // The scale is checked before coords although its line comes later.
    EXPECT_EQ(failed(doc({"map dungeon", "  coords: maybe", "  scale: 5"})).message, "map header scale: invalid value '5'");
}

TEST(DslParserHeader, BlockLineErrors) {
    ParseError unknown = failed(doc({"import a as b", "map dungeon", "  # c", "  Seed: 1"}));
    EXPECT_EQ(unknown, (ParseError{"map header: unknown property 'Seed' (expected background, compass, coords, labels, "
                                   "scale, seed, style)",
                                   0, 4, 1, "Seed"}));
    EXPECT_EQ(failed(doc({"map dungeon", "  just words"})),
              (ParseError{"map header: expected 'key: value', got 'just words'", 0, 2, 1, ""}));
    // A block-line error wins over a bad value on an earlier line.
    EXPECT_EQ(failed(doc({"map dungeon", "  seed: x", "  nope: 1"})).token, "nope");
    // Comment lines count: header line + 3.
    EXPECT_EQ(failed(doc({"map dungeon", "# comment ends the block", "  seed: x"})).line, 3);
    EXPECT_EQ(failed(doc({"map dungeon", "  # comment", "", "  seed: x"})).line, 4);
}

TEST(DslParserHeader, RepeatedKeyKeepsTheLaterLine) {
    EXPECT_EQ(parsed(doc({"map dungeon", "  seed: 1", "  seed: 2"})).meta.seed, 2);
    EXPECT_EQ(failed(doc({"map dungeon", "  seed: 1", "  seed: q"})).line, 3);
}

} // namespace
} // namespace quorvel::dungeon
