#include "quorvel/dungeon/render/SvgStringRendererDetail.hpp"

#include "dungeon/render/SvgTestSupport.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::HasSubstr;

namespace quorvel::dungeon {
namespace {

namespace S = SvgStringRenderer;
using namespace testing;
using model::WallSide;

dungeon::RenderedStairway stairwayOf(double x, double y, double w, double h, WallSide up) {
    dungeon::RenderedStairway s;
    s.points = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
    s.up = up;
    return s;
}

TEST(SvgStairways, Stairway) {
    S::DocumentIds ids;
    const std::string text = S::stairway(stairwayOf(0, 0, 30, 30, WallSide::North), ids);
    const std::string path = "M 0.0,0.0 L 30.0,0.0 L 30.0,30.0 L 0.0,30.0 Z";
    EXPECT_EQ(text.rfind("<g class=\"stairway\"><clipPath id=\"clip-stairs-0-0-30-30\"><path d=\"" + path +
                             "\"/></clipPath>\r\n<path d=\"" + path + "\" fill=\"white\"/>\r\n"
                             "<g clip-path=\"url(#clip-stairs-0-0-30-30)\"><line x1=\"0.0\" y1=\"7.5\" x2=\"30.0\" y2=\"7.5\" "
                             "stroke=\"#333\" stroke-width=\"1.65\"/>\n",
                         0),
              0u)
        << text;
    EXPECT_EQ(countOf(text, "<line"), 3u + 2u);
    EXPECT_THAT(text, HasSubstr("<line x1=\"15.0\" y1=\"25.5\" x2=\"15.0\" y2=\"4.5\" stroke=\"white\" stroke-width=\"3.5\"/>"));
    EXPECT_THAT(text,
        HasSubstr("<polygon points=\"15.0,4.5 19.0,10.5 11.0,10.5\" fill=\"#333\" stroke=\"white\" "
                               "stroke-width=\"0.6\"/></g>"));
    // Too short to hold two steps: no step lines, but fill, outline and arrow.
    const std::string shortOne = S::stairway(stairwayOf(0, 0, 10, 11, WallSide::South), ids);
    EXPECT_THAT(shortOne, HasSubstr("<g clip-path=\"url(#clip-stairs-0-0-10-11)\"></g>"));
}

TEST(SvgStairways, StairwayClipIdsAreUnique) {
    S::DocumentIds ids;
    const std::string first = S::stairway(stairwayOf(0.2, 0, 30, 30, WallSide::East), ids);
    const std::string second = S::stairway(stairwayOf(0.7, 0, 30, 30, WallSide::East), ids);
    EXPECT_THAT(first, HasSubstr("id=\"clip-stairs-0-0-30-30\""));
    EXPECT_THAT(second, HasSubstr("id=\"clip-stairs-0-0-30-30-2\""));
    EXPECT_THAT(second, HasSubstr("url(#clip-stairs-0-0-30-30-2)"));
}

TEST(SvgStairways, ClimbOfOneSquare) {
    model::GridPath path{{{2, 3}}, 1};
    const std::string up = S::climb(true, path);
    EXPECT_EQ(up.rfind("<g class=\"stairway\">\r\n<line x1=\"67.5\" y1=\"90.0\" x2=\"67.5\" y2=\"120.0\"", 0), 0u) << up;
    EXPECT_EQ(countOf(up, "<line"), 3u);
    // The arrow runs from 7.5 px after the start to 7.5 px before the end: east when climbing up.
    EXPECT_THAT(up, HasSubstr("\r\n<polyline points=\"82.5,105.0 97.5,105.0\""));
    EXPECT_THAT(up, HasSubstr("<polygon points=\"97.5,105.0 91.5,109.0 91.5,101.0\""));
    EXPECT_THAT(S::climb(false, path), HasSubstr("<polygon points=\"82.5,105.0 88.5,"));
}

TEST(SvgStairways, ClimbAroundACorner) {
    model::GridPath path{{{0, 0}, {3, 0}, {3, 3}}, 1};
    const std::string text = S::climb(true, path);
    // Runs of 3 squares (the corner square left out of both): 11 steps each; a fan of 5 lines; the inner arc.
    EXPECT_EQ(countOf(text, "<line"), 11u + 11u + 5u);
    EXPECT_EQ(countOf(text, "<path d=\"M"), 1u);
    EXPECT_THAT(text, HasSubstr(" A7.5,7.5 0 0 "));
    EXPECT_THAT(text, HasSubstr("<polyline points=\"22.5,15.0 105.0,15.0 105.0,97.5\""));
    EXPECT_THAT(text, HasSubstr("stroke-width=\"0.65\"/>"));
    EXPECT_TRUE(isWellFormedXml(text));
}

TEST(SvgStairways, OnlyClimbingFreeCorridorsDrawStairs) {
    auto m = emptyMap();
    dungeon::RenderedFreeCorridor c;
    c.path = model::GridPath{{{0, 0}, {3, 0}}, 1};
    m.freeCorridors = {c};
    EXPECT_EQ(S::climbsStep(m), "");
    m.freeCorridors[0].climb = false;
    EXPECT_EQ(S::climbsStep(m), S::climb(false, c.path));
}

TEST(SvgStairways, ClimbOfAWidePassageGoingWestThenSouth) {
    model::GridPath path{{{6, 0}, {0, 0}, {0, 5}}, 2};
    const std::string text = S::climb(true, path);
    // Legs of 6 and 5 squares beside the 2 by 2 bend square: 23 and 19 steps; a fan of 10 lines
    // around the bend's inner corner (60,60), starting on an arc of a quarter of the width.
    EXPECT_EQ(countOf(text, "<line"), 23u + 19u + 10u);
    EXPECT_THAT(text, HasSubstr("<path d=\"M60.0,45.0 A15.0,15.0 0 0 0 45.0,60.0\" fill=\"none\""));
    // The first step is next to the foot, so it is the lightest; the arrow ends 7.5 px before the top.
    EXPECT_THAT(text,
        HasSubstr("<line x1=\"232.5\" y1=\"0.0\" x2=\"232.5\" y2=\"60.0\" stroke=\"#333\" "
                               "stroke-width=\"0.63\"/>"));
    EXPECT_THAT(text, HasSubstr("<polyline points=\"202.5,30.0 30.0,30.0 30.0,172.5\""));
    EXPECT_TRUE(isWellFormedXml(text));
}

} // namespace
} // namespace quorvel::dungeon
