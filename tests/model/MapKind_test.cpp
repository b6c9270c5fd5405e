/*
 * Checks the helpers that find a map's header line in source text and split it into kind and
 * title, and the unquoting of a single value. Each source text goes through all three header
 * helpers, so a row also fixes how they agree: no header means no kind or title, while a header
 * can stand without either. A part that is missing is nullopt, not an empty string.
 */
#include "quorvel/model/MapKind.hpp"

#include <gtest/gtest.h>

using namespace quorvel::model;

// The header is the first line, trimmed, that is not blank, a comment or an import of the form
// "import a as b". "import runes" without "as" is not skipped and becomes the header, though it
// yields no kind.
TEST(MapKind, HeaderKindAndTitle) {
    const struct {
        const char* text;
        std::optional<std::string> header, kind, title;
    } cases[] = {
        {"\n  # comment\nimport runes as r\n\n  map hexcrawl\nmap dungeon", "map hexcrawl", "hexcrawl", std::nullopt},
        {"  map   dungeon    \"Old Keep\"  ", "map   dungeon    \"Old Keep\"", "dungeon", "Old Keep"},
        {"map dungeon My   Old Keep", "map dungeon My   Old Keep", "dungeon", "My   Old Keep"},
        {"map dungeon", "map dungeon", "dungeon", std::nullopt},
        {"map dungeon \"\"", "map dungeon \"\"", "dungeon", std::nullopt},
        {"map dungeon \" Keep \"", "map dungeon \" Keep \"", "dungeon", " Keep "},
        {"map dungeon \"Keep", "map dungeon \"Keep", "dungeon", "Keep"},
        {"map dungeon Keep\"", "map dungeon Keep\"", "dungeon", "Keep"},
        {"Map hexcrawl", "Map hexcrawl", std::nullopt, std::nullopt},
        {"map Hexcrawl", "map Hexcrawl", "Hexcrawl", std::nullopt},
        {"map", "map", std::nullopt, std::nullopt},
        {"mapdungeon", "mapdungeon", std::nullopt, std::nullopt},
        {"map\tdungeon", "map\tdungeon", "dungeon", std::nullopt},
        {"map\vdungeon x", "map\vdungeon x", std::nullopt, std::nullopt},  // VT is not \s here
        {"map building The\tHall", "map building The\tHall", "building", "The\tHall"},
        {"map anything Title", "map anything Title", "anything", "Title"},
        {"import runes", "import runes", std::nullopt, std::nullopt},
        {"# comment\rmap hexcrawl", "map hexcrawl", "hexcrawl", std::nullopt},
        {"# a\r\n\r\nmap dungeon T\r\n", "map dungeon T", "dungeon", "T"},
        {"", std::nullopt, std::nullopt, std::nullopt},
        {"  \n# only\nimport a as b\n", std::nullopt, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MapKind::headerLine(c.text), c.header) << c.text;
        EXPECT_EQ(MapKind::kind(c.text), c.kind) << c.text;
        EXPECT_EQ(MapKind::title(c.text), c.title) << c.text;
    }
}

TEST(MapKind, Constants) {
    EXPECT_EQ(MapKind::Dungeon, "dungeon");
    EXPECT_EQ(MapKind::Building, "building");
    EXPECT_EQ(MapKind::Hexcrawl, "hexcrawl");
    EXPECT_EQ(MapKind::defaultName, "quorvel-map");
}

TEST(DeclBlocks, Unquote) {
    // At most one quote goes from each end, after the outer blanks: three quotes leave one, and a
    // lone quote leaves nothing. Blanks inside the quotes stay.
    const struct { const char *in, *out; } cases[] = {
        {"\"", ""}, {"\"\"\"", "\""}, {"  \"a b\"  ", "a b"}, {"\"a", "a"}, {"a\"", "a"},
        {"a\"b", "a\"b"}, {"\" a \"", " a "}, {"", ""}, {"plain", "plain"},
    };
    for (const auto& c : cases) EXPECT_EQ(DeclBlocks::unquote(c.in), c.out) << c.in;
}
