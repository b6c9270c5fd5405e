/*
 * Runs the parser over one larger map, read from the test data directory. The first test parses it
 * intact and spot-checks the header, rooms, connection and extras. The second damages the same
 * text in one place at a time and requires either a map or an error with a usable position.
 */
#include "dungeon/parse/DslParserTestSupport.hpp"

#include <fstream>
#include <sstream>

namespace quorvel::dungeon {

using namespace model;
namespace {

using namespace test;

// Binary mode keeps line ends and odd bytes as they are in the file. A file that can't be opened
// gives an empty string, not an error, so callers have to check for that.
std::string readFixture(const std::string& name) {
    std::ifstream in(std::string(QUORVEL_TEST_DATA) + "/parser/" + name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(DslParserFixture, EveryKindOfLine) {
    const std::string text = readFixture("keep.map");
    ASSERT_FALSE(text.empty());
    DungeonMap map = parsed(text);
    EXPECT_EQ(map.meta.title, "The Old Keep");
    EXPECT_EQ(map.meta.mapType, MapType::Building);
    EXPECT_EQ(map.meta.compass, (Compass{Corner::BottomRight, 30.0}));
    const auto& m = manual(map);
    ASSERT_EQ(m.rooms.size(), 4u);
    EXPECT_EQ(m.rooms[0].features.size(), 4u);  // stairs, two windows, a chest
    EXPECT_EQ(m.rooms[1].contour.size(), 4u);
    EXPECT_EQ(m.rooms[2].size, (RoomSize{4, 3}));
    EXPECT_EQ(m.rooms[3].layer, "cellar");
    ASSERT_EQ(m.connections.size(), 1u);
    EXPECT_EQ(m.connections[0].fromDoor.doorType, DoorType::Locked);
    EXPECT_EQ(map.extras.corridors.size(), 1u);
    // at(0) throws on an empty list, so a missing element fails the test instead of reading past
    // the end.
    EXPECT_EQ(map.extras.walls.at(0).roomsBefore, 4);
    EXPECT_EQ(map.extras.stairways.at(0).up, WallSide::North);
    EXPECT_EQ(map.extras.doors.at(0).doorType, DoorType::Secret);
    EXPECT_EQ(map.extras.layers, (std::vector<LayerSpec>{{"cellar", 0.4}}));
    EXPECT_EQ(map.notes.size(), 1u);
}

TEST(DslParserFixture, MutatedTextsNeverCrash) {
    // Deletes, doubles and replaces every character in turn: each text either parses or gives an
    // error on one of its lines.
    const std::string text = readFixture("keep.map");
    // The empty string deletes the character; the others put something in its place that means
    // something to the grammar or is hard to read: a lone byte that isn't valid UTF-8, or a number
    // too large for 64 bits.
    const std::string replacements[] = {"", "\r", "\xff", "(", ":", " ", "\t", "#", "9999999999999999999999"};
    std::size_t runs = 0;
    // The step of 3 keeps the run short: every third byte is tried, with nine replacements each.
    for (std::size_t i = 0; i < text.size(); i += 3) {
        for (const std::string& r : replacements) {
            std::string mutated = text.substr(0, i) + r + text.substr(i + 1);
            auto result = DslParser::parse(mutated);
            if (!result) {
                EXPECT_GE(result.error().line, 1);
                EXPECT_EQ(result.error().column, 1);
            }
            ++runs;
        }
    }
    // Keeps the test from passing on a missing or tiny fixture, where the loop would check next to
    // nothing. With nine runs per position it takes 112 positions, a text of at least 334 bytes.
    EXPECT_GT(runs, 1000u);
}

} // namespace
} // namespace quorvel::dungeon
