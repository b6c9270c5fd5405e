/*
 * Tests the limit on drawn size twice: drawMap gets whole descriptions, then drawnSpan gets a
 * hand-built map with odd sizes that the text route would not easily produce.
 */
#include "quorvel/run/DrawMap.hpp"
#include "quorvel/model/DungeonLimits.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace quorvel;

TEST(Roads, MapsThatWouldDrawTooMuchAreRefused) {
    // Two rooms at opposite corners: each corridor between them runs some 40 000 squares.
    auto farApart = [](int corridors) {
        std::string text = "map dungeon\nroom a 3x3 pos: -10000,-10000\nroom b 3x3 pos: 10000,10000\n";
        for (int i = 0; i < corridors; ++i) text += "connect:\n  from: a\n  to: b\n";
        return text;
    };
    auto& none = icons::IconFetcher::none();
    // One corridor stays far below 500 000 squares; thirty between the same two rooms come to
    // about 1 200 000, so repeated connections must each count.
    EXPECT_TRUE(run::drawMap(farApart(1), none).has_value());
    EXPECT_EQ(run::drawMap(farApart(30), none),
              std::unexpected("The map is too large to draw: its rooms and corridors span more than 500000 squares"));

    dungeon::RenderedMap map;
    map.width = 300.0;
    map.height = 30.0;
    dungeon::RenderedRoom room;
    room.width = 61.0;
    room.height = -30.0;
    map.rooms.push_back(room);
    dungeon::RenderedCorridor corridor;
    corridor.rects.push_back(dungeon::CorridorRect{0.0, 0.0, std::nan(""), 30.0});  // NaN: the piece counts nothing
    map.corridors.push_back(corridor);
    // 11 fits 300/30 + 30/30 for the map; 4 fits 61/30 rounded up to 3, plus 1 for the side of
    // -30.
    EXPECT_EQ(run::drawnSpan(map), 11 + 4);
    map.rooms[0].width = std::numeric_limits<double>::infinity();
    // An infinite side must still give a finite count, one past the limit, so comparing against
    // the limit refuses it.
    EXPECT_EQ(run::drawnSpan(map), model::DungeonLimits::maxDrawnSpan + 1);
}
