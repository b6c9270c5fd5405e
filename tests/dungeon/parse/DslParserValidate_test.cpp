/*
 * Checks the rules that hold between the parts of a finished map: unique room ids and connections
 * that join two different, existing rooms. Each case is a list of body lines with the one error
 * expected from it. Where a text breaks several rules, the case also fixes which check comes
 * first.
 */
#include "dungeon/parse/DslParserTestSupport.hpp"

namespace quorvel::dungeon {

using namespace model;
namespace {

using namespace test;

TEST(DslParserValidate, GeneratedMapsAreNotChecked) {
    // The repeated id would be an error in a map drawn by hand.
    EXPECT_TRUE(DslParser::parse(body({"generate dungeon", "room a 1x1", "room a 1x1"})));
}

TEST(DslParserValidate, Errors) {
    struct Case { std::initializer_list<std::string_view> lines; ParseError error; };
    for (const Case& c : {
             Case{{"room a 1x1", "room b 1x1", "room b 1x1", "room a 1x1"}, {"Duplicate room id 'b'", 0, 4, 1, "b"}},
             Case{{"room a 1x1", "room a outline: (0,0)-(1,1)"}, {"Duplicate room id 'a'", 0, 3, 1, "a"}},
             Case{{"layer L", "  room a 1x1", "  room a 1x1"}, {"Duplicate room id 'a'", 0, 4, 1, "a"}},
             Case{{"connect:", "  from: x", "  to: x"}, {"Room 'x' can't connect to itself", 0, 2, 1, ""}},
             Case{{"room a 1x1", "connect:", "  from: a", "  to: ghost"}, {"connect a -> ghost: no room named 'ghost'", 0, 3, 1, "ghost"}},
             Case{{"room a 1x1", "connect:", "  from: ghost", "  to: nobody"}, {"connect ghost -> nobody: no room named 'ghost'", 0, 3, 1, "ghost"}},
             Case{{"room a 1x1", "connect:", "  from: \"ghost\"", "  to: a"}, {"connect ghost -> a: no room named 'ghost'", 0, 3, 1, "ghost"}},
             Case{{"room a 1x1", "connect:", "  from: a", "  to: g", "connect:", "  from: a", "  to: g"},
                  {"connect a -> g: no room named 'g'", 0, 3, 1, "g"}},
             Case{{"room c 4x4", "  shape: custom", "  contour:", "    - e: 1", "room d 1x1", "room d 1x1"},
                  {"Duplicate room id 'd'", 0, 7, 1, "d"}},
             Case{{"room a 1x1", "connect:", "  route: (0,0)", "  from: a", "  to: ghost"}, {"connect: no room named 'ghost'", 0, 6, 1, "ghost"}},
             // Inside a layer the first block's run of indented lines reaches the later from and to lines.
             Case{{"room a 1x1", "layer L", "  connect:", "    route: (0,0)", "  connect:", "    from: a", "    to: g"},
                  {"connect a -> g: no room named 'g'", 0, 4, 1, "g"}},
             Case{{"connect:", "  route: (0,0)", "  to:ghost"}, {"connect: no room named 'ghost'", 0, 1, 1, "ghost"}},
         }) {
        EXPECT_EQ(failed(body(c.lines)), c.error) << c.error.message;
    }
    // Room ids are case sensitive, so these two differ, and a note may name a room that does not
    // exist.
    EXPECT_TRUE(DslParser::parse(body({"room hall 1x1", "room Hall 1x1", "note n of nobody: hi"})));
}

} // namespace
} // namespace quorvel::dungeon
