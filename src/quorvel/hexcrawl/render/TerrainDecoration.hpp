#pragma once
// The nineteen built-in terrain pictures: one-colour drawings in a 512 x 512 box, painted in the
// current colour.
#include "quorvel/model/HexcrawlMap.hpp"
#include "quorvel/icons/FetchedIcon.hpp"

namespace quorvel::hexcrawl::TerrainDecoration {

// viewBox "0 0 512 512"; body "<path fill=\"currentColor\" d=\"...\"/>". Every terrain has one.
const icons::FetchedIcon& forTerrain(model::Terrain terrain);

} // namespace quorvel::hexcrawl::TerrainDecoration
