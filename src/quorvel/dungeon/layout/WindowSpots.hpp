#pragma once
// Where each window goes along its wall: clear of the door openings in that wall. Each layer is drawn
// in a group of its own, so only the doors of a room's own layer (the unlayered ones for an unlayered
// room) can push its windows aside.
#include "quorvel/dungeon/layout/RenderedMap.hpp"

namespace quorvel::dungeon {

// The map with the window spots of every room, and of every corridor that has pieces, settled
// against the map's doors; those of a room without windows, or a corridor without pieces, are empty.
RenderedMap withWindowSpots(RenderedMap map);

} // namespace quorvel::dungeon
