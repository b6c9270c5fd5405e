/*
 * Checks how room property lines become an ordered list of features: stairs, ladders, windows and
 * icons. Most tests skip the text parser and hand parseRoomFeatures a set of keys with their
 * values, through features() for a whole set or one() for a single line. A value that can't be
 * read gives no feature and no error at this level. The last test goes through the full parser to
 * show that the features reach the room.
 */
#include "dungeon/parse/DslParserTestSupport.hpp"

#include "quorvel/dungeon/parse/DslParserDetail.hpp"

namespace quorvel::dungeon {

using namespace model;
namespace {

using F = RoomFeature;
using P = FeaturePosition;

std::vector<RoomFeature> features(const DslParser::RoomProperties& props, const DslParser::Aliases& aliases = {}) {
    return DslParser::parseRoomFeatures(props, aliases);
}

// Returns nullopt when the value was dropped, which is how the tables below state that a text is
// unreadable. More than one feature fails the test, but the first is still returned.
std::optional<RoomFeature> one(std::string_view key, std::string_view value) {
    auto fs = features({{std::string(key), {std::string(value)}}});
    EXPECT_LE(fs.size(), 1u) << value;
    if (fs.empty()) return std::nullopt;
    return fs[0];
}

TEST(DslParserFeatures, Stairs) {
    struct Case { std::string_view value; std::optional<RoomFeature> feature; };
    // The order is direction, wall, position: `up 3,4 n` is dropped because the wall comes too
    // late. `rot:` may stand anywhere, but only once, in lower case and with a whole number. It is
    // reduced to a full turn: 99999999999990 leaves 270 after division by 360. A word right after
    // the direction must be a wall, so `sideways` fails, while `east` after a valid wall is
    // ignored.
    for (Case c : {Case{"up", F::Stairs{StairDir::Up, WallSide::North, P::Auto{}, 0}},
                   {"UP", F::Stairs{StairDir::Up, WallSide::North, P::Auto{}, 0}},
                   {"down west 2,1 rot: 90", F::Stairs{StairDir::Down, WallSide::West, P::At{2, 1}, 90}},
                   {"up north east", F::Stairs{StairDir::Up, WallSide::North, P::Auto{}, 0}},
                   {"up n 3 , 4", F::Stairs{StairDir::Up, WallSide::North, P::At{3, 4}, 0}},
                   {"rot: 45 up", F::Stairs{StairDir::Up, WallSide::North, P::Auto{}, 45}},
                   {"up rot:45", F::Stairs{StairDir::Up, WallSide::North, P::Auto{}, 45}},
                   {"up rot: 99999999999990", F::Stairs{StairDir::Up, WallSide::North, P::Auto{}, 270}},
                   {"up sideways", std::nullopt},
                   {"up 3,4 n", std::nullopt},
                   {"up rot: 90.5", std::nullopt},
                   {"up ROT: 90", std::nullopt},
                   {"up rot: 30 rot: 60", std::nullopt},
                   {"", std::nullopt}}) {
        EXPECT_EQ(one("stairs", c.value), c.feature) << c.value;
    }
}

TEST(DslParserFeatures, SpiralStairsLaddersAndRotation) {
    EXPECT_EQ(one("spiral-stairs", "down"), RoomFeature(F::SpiralStairs{StairDir::Down, P::Auto{}, 0}));
    EXPECT_EQ(one("spiral-stairs", "up 0,0"), RoomFeature(F::SpiralStairs{StairDir::Up, P::At{0, 0}, 0}));
    EXPECT_EQ(one("ladder", "down rot: -90"), RoomFeature(F::Ladder{StairDir::Down, P::Auto{}, 270}));
    EXPECT_EQ(one("ladder", "up rot: -450"), RoomFeature(F::Ladder{StairDir::Up, P::Auto{}, 270}));
    // Ladders take no wall, so the word that stairs accept makes this value unreadable.
    EXPECT_EQ(one("ladder", "up north"), std::nullopt);
    // Rotations end up from 0 to 359, negative ones too: -450 + 720 = 270 in the ladder case
    // above, and 450 - 360 = 90 here.
    for (auto [text, rot] : {std::pair{"rot: 720", 0}, {"rot: -360", 0}, {"rot: 450", 90}, {"rot: -0", 0}})
        EXPECT_EQ(DslParser::extractRotation(text).second, rot) << text;
    // Cutting the rotation out of the middle leaves one space between the words around it.
    EXPECT_EQ(DslParser::extractRotation("a rot: 5 b").first, "a b");
}

TEST(DslParserFeatures, Windows) {
    // Windows are a list split at commas, and the empty entry between two commas is skipped.
    // Without a comma, `n e` is a single entry that names no wall, so it gives nothing.
    EXPECT_EQ(features({{"window", {"n,, e"}}}), (std::vector<RoomFeature>{F::Window{WallSide::North}, F::Window{WallSide::East}}));
    EXPECT_TRUE(features({{"window", {"n e"}}}).empty());
}

TEST(DslParserFeatures, OrderByKindThenLine) {
    // The result is ordered by kind, whatever the order of the keys: stairs, ladder, window.
    // Within one kind the lines keep their order, so the second stairs go down.
    auto fs = features({{"window", {"s"}}, {"ladder", {"up"}}, {"stairs", {"up", "down"}}});
    ASSERT_EQ(fs.size(), 4u);
    EXPECT_TRUE(fs[0].is<F::Stairs>());
    EXPECT_EQ(fs[1].get<F::Stairs>().direction, StairDir::Down);
    EXPECT_TRUE(fs[2].is<F::Ladder>());
    EXPECT_TRUE(fs[3].is<F::Window>());
}

TEST(DslParserFeatures, Icons) {
    DslParser::Aliases aliases{{"a", "setA"}, {"b", "setB"}, {"a.x", "setAX"}};
    // `a.x.z` begins with two declared aliases and gives an icon for each: `x.z` from setA and `z`
    // from setAX. `c.q` has no declared alias and gives nothing here. The icons come out by alias
    // and then by key, not in the order given.
    auto fs = features({{"b.x", {"1"}}, {"a.y", {"2x1 rot: 180"}}, {"a.x.z", {"n"}}, {"c.q", {"1"}}}, aliases);
    std::vector<RoomFeature> want{
        F::Icon{"setA", "x.z", FeatureSize::unit, P::Side{WallSide::North}, 0},
        F::Icon{"setA", "y", {2, 1}, P::Auto{}, 180},
        F::Icon{"setAX", "z", FeatureSize::unit, P::Side{WallSide::North}, 0},
        F::Icon{"setB", "x", FeatureSize::unit, P::Auto{}, 0},
    };
    EXPECT_EQ(fs, want);
    // A list of walls gives one icon per wall, in the order of the list.
    auto doors = features({{"a.door", {"n, e, s"}}}, aliases);
    EXPECT_EQ(doors.size(), 3u);
    EXPECT_EQ(doors[2], RoomFeature(F::Icon{"setA", "door", FeatureSize::unit, P::Side{WallSide::South}, 0}));
    EXPECT_EQ(features({{"a.door", {"n, 2x2"}}}, aliases),
              (std::vector<RoomFeature>{F::Icon{"setA", "door", {1, 2}, P::Auto{}, 0}}));  // one word "n,2x2"
}

TEST(DslParserFeatures, ReachTheRoom) {
    using namespace test;
    // The icon set is named by the last part of the import path, `chests`, not by the alias
    // `game`. The icon comes third although its line is first, because icons follow stairs and
    // windows.
    DungeonMap map = parsed(doc({"import games/chests as game", "map dungeon", "room a 4x4", "  game.chest: 2x1 rot: 180",
                                 "  stairs: up", "  window: w"}));
    auto& fs = manual(map).rooms[0].features;
    ASSERT_EQ(fs.size(), 3u);
    EXPECT_EQ(fs[2], RoomFeature(F::Icon{"chests", "chest", {2, 1}, P::Auto{}, 180}));
}

} // namespace
} // namespace quorvel::dungeon
