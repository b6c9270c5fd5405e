#pragma once
// Icons drawn without a download.
#include "quorvel/icons/FetchedIcon.hpp"

namespace quorvel::icons::BuiltInIcons {

// Stacked slabs of a staircase in isometric view, filled with currentColor so it takes the colour
// of the element around it.
const FetchedIcon& spiralStairs();

} // namespace quorvel::icons::BuiltInIcons
