/*
 * Tests how import lines are recognised, taken out of a description and reported when malformed,
 * and how icon names are checked against the aliases they declare. Extraction yields an alias
 * table and the remaining lines; the check for unresolved names then needs that table.
 */
#include "quorvel/model/Imports.hpp"

#include <gtest/gtest.h>

#include <set>

using namespace quorvel::model;

TEST(Imports, ParsesImportLines) {
    // The imported name is the last part of the path once trailing slashes are dropped, so "a/b/"
    // gives "b" and "///" an empty name. Spaces and tabs both separate words. The keyword must be
    // lower case and nothing may follow the alias.
    const struct { const char* line; std::optional<Imports::Import> import; } cases[] = {
        {"import runes as r", Imports::Import{"r", "runes"}},
        {"   import   sets/old/glyphs   as  g  ", Imports::Import{"g", "glyphs"}},
        {"import a/b/ as x", Imports::Import{"x", "b"}},
        {"import runes as as", Imports::Import{"as", "runes"}},
        {"import\truns as r", Imports::Import{"r", "runs"}},
        {"import runes as r.x", Imports::Import{"r.x", "runes"}},
        {"import /// as e", Imports::Import{"e", ""}},
        {"Import runes as r", std::nullopt},
        {"importrunes as r", std::nullopt},
        {"import runes as r extra", std::nullopt},
        {"import runes", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Imports::parseImport(c.line), c.import) << c.line;
        EXPECT_EQ(Imports::isImport(c.line), c.import.has_value()) << c.line;
    }
}

TEST(Imports, ExtractKeepsOtherLinesAndLastAliasWins) {
    const std::vector<std::string_view> lines{"map dungeon", "import runes as r", "  room a 2x2", "import glyphs as r",
                                              "import a/b/ as x", "Import runes as q"};
    const auto e = Imports::extract(lines);
    // A later import replaces an earlier one with the same alias without an error. Lines that are
    // no import, even near ones such as "Import", stay in the rest in their original order.
    EXPECT_EQ(e.aliases, (Imports::Aliases{{"r", "glyphs"}, {"x", "b"}}));
    EXPECT_EQ(e.rest, (std::vector<std::string>{"map dungeon", "  room a 2x2", "Import runes as q"}));
    // Owned strings and views must give the same result.
    const std::vector<std::string> owned(lines.begin(), lines.end());
    EXPECT_EQ(Imports::extract(owned), e);
}

TEST(Imports, MalformedImportLines) {
    const std::vector<std::string> lines{"# header", "", "import", "import runes", "  import runes as  ",
                                         "import runes as r extra", "import runes as r", "imports x",
                                         "import\trunes", "import " + std::string(50, 'p')};
    const auto errors = Imports::errors(lines);
    const std::string prefix = "Invalid import (expected 'import <path> as <alias>'): ";
    // The comment, the blank line, the valid import and "imports x" are not reported, nor is the
    // line with a tab right after the keyword.
    ASSERT_EQ(errors.size(), 5u);
    EXPECT_EQ(errors[0], (ParseError{prefix + "import", 0, 3, 1, ""}));
    EXPECT_EQ(errors[1].message, prefix + "import runes");
    EXPECT_EQ(errors[1].line, 4);
    EXPECT_EQ(errors[2].message, prefix + "import runes as");
    EXPECT_EQ(errors[3].message, prefix + "import runes as r extra");
    // Quoted text stops after 40 characters: 7 for "import " and 33 of the 50 letters.
    EXPECT_EQ(errors[4].message, prefix + "import " + std::string(33, 'p'));
    EXPECT_EQ(errors[4].line, 10);
    EXPECT_EQ(Imports::invalidImport("import runes as r", 0), std::nullopt);
}

TEST(Imports, UnresolvedAliases) {
    const Imports::Aliases aliases{{"r", "runes"}};
    EXPECT_EQ(Imports::unresolved({"r.star", "x.tree"}, aliases),
              "'x.tree': no import declares the alias 'x' (add: import <path> as x)");
    // With several unresolved names the smallest in sort order is reported, not the first given,
    // so the message does not depend on the container's order.
    EXPECT_EQ(Imports::unresolved(std::vector<std::string>{"z.a", "b.c"}, aliases),
              "'b.c': no import declares the alias 'b' (add: import <path> as b)");
    // A name without a dot, such as "star", needs no alias. A leading dot means an empty alias,
    // which must be declared like others.
    EXPECT_EQ(Imports::unresolved(std::set<std::string>{"star", "r.star", ".x"}, aliases),
              "'.x': no import declares the alias '' (add: import <path> as )");
    EXPECT_EQ(Imports::unresolved({"star", "r.star"}, aliases), std::nullopt);
    // The alias is the text before the first ".", so an alias holding a "." can never be used.
    EXPECT_EQ(Imports::unresolved({"r.x.star"}, Imports::Aliases{{"r.x", "runes"}}),
              "'r.x.star': no import declares the alias 'r' (add: import <path> as r)");
    // Plain character-code order: upper case before lower case.
    EXPECT_EQ(Imports::unresolved({"b.c", "B.c"}, aliases),
              "'B.c': no import declares the alias 'B' (add: import <path> as B)");
}
