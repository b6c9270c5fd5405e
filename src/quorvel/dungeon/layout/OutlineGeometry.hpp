#pragma once
// Tests against the outline of a room drawn point by point.
#include "quorvel/support/Vec2.hpp"

#include <vector>

namespace quorvel::dungeon {

using support::Vec2;

// Whether the point lies inside the closed outline by the even-odd rule (a ray toward larger x
// crosses its sides an odd number of times). A point on a side may fall either way.
bool insideOutline(const std::vector<Vec2>& outline, double px, double py);

} // namespace quorvel::dungeon
