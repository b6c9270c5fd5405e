#pragma once
// A laid-out map cut down to a choice of layers: what is left of it is laid out as it would be drawn,
// passages and windows included, so a picture of some layers shows exactly those layers' laid-out
// elements.
#include "quorvel/dungeon/layout/RenderedMap.hpp"

#include <optional>
#include <set>
#include <string>

namespace quorvel::dungeon {

using LayerSet = std::set<std::string>;

// Keeps the elements without a layer or of a chosen one; corridors and connection doors only when
// both their rooms are kept, notes only beside a kept room. The passages and window spots of what is
// left are laid out anew: a dropped corridor no longer closes a passage wall, a dropped door no
// longer pushes a window aside, and the picture takes only what is left (a dropped legend room frees
// its row).
RenderedMap filterLayers(const RenderedMap& map, const LayerSet& layers);

} // namespace quorvel::dungeon
