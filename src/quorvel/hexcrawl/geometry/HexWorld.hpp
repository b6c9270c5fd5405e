#pragma once
// Turning of sphere and torus maps: every row of hexes is rotated east by the same fraction of its
// own length, wrapping at the row's ends; route steps torn apart at the seam are dropped.
#include "quorvel/model/HexcrawlMap.hpp"

namespace quorvel::hexcrawl::HexWorld {

// The map turned by the angle; turn 0.0 on the result. Plane maps keep their hexes and edges.
model::HexcrawlMap turn(const model::HexcrawlMap& map, double angle);

} // namespace quorvel::hexcrawl::HexWorld
