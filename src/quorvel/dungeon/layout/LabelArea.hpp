#pragma once
// Where a room's label goes. A room drawn along an outline may be far from a box (an L, a ring), so
// its label is centred in the largest block of whole squares inside the outline rather than in the
// room's box, which may lie partly outside the floor.
#include "quorvel/dungeon/layout/RenderedMap.hpp"

#include <optional>

namespace quorvel::dungeon {

// The search costs rows * columns * (columns + outline points); beyond this the room keeps its own
// box, so a huge outline room cannot stall the layout.
inline constexpr double MaxLabelSearch = 1 << 27;

// The largest block of the room's squares whose centres lie inside its outline, the one nearest the
// middle of the room's box among equal ones. Absent when the room has no outline, when no square is
// inside or when the search would cost more than MaxLabelSearch: the label then uses the room's box.
std::optional<LabelArea> labelArea(const RenderedRoom& room);

} // namespace quorvel::dungeon
