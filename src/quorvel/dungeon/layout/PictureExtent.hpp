#pragma once
// What the picture of a laid-out map takes: the map's box with a frame around it, the rows of the
// legend below it, and the note boxes beside its rooms wherever they reach.
#include "quorvel/dungeon/layout/RenderedMap.hpp"

namespace quorvel::dungeon {

inline constexpr double PictureMargin = 60.0;    // around the map's box, which holds its own margin
inline constexpr double LegendRowHeight = 14.0;  // the legend's font size and 5
inline constexpr double LegendClearance = 30.0;  // above the legend's title and below its last row

// The room taken below the map by the legend of the rooms whose label style (their own, else the
// map's) is Legend: a row for each and one for the title; none without such rooms.
double legendHeight(const RenderedMap& map);
// The map with its notes stacked and boxed (stackedNotes) and its plan and picture settled.
RenderedMap withPicture(RenderedMap map);

} // namespace quorvel::dungeon
