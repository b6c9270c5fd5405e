#pragma once
// The steps of the dungeon generator (DungeonGenerator.hpp), for its own source and tests.
#include "quorvel/dungeon/generate/DungeonGenerator.hpp"
#include "quorvel/support/Rng.hpp"

#include <optional>
#include <utility>
#include <vector>

namespace quorvel::dungeon::DungeonGenerator {

// A rectangle of whole squares.
struct Rect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    bool operator==(const Rect&) const = default;
};

// The leaves of a binary space partition of rect into at most count pieces.
std::vector<Rect> partition(const Rect& rect, int count, support::Rng& rng);
// At least one side is 8 squares or more.
bool canSplit(const Rect& rect);
// Cuts the width or the height (a coin decides when both are 8 or more, else the one that is) at
// 4 + a draw below side - 8 squares from its start; none when that side is 8 or less.
std::optional<std::pair<Rect, Rect>> split(const Rect& rect, support::Rng& rng);
// The index-th room, "entrance" first, sized to fit its leaf.
model::Room roomFor(const Rect& leaf, int index, support::Rng& rng);
// Each room joined to the next.
std::vector<model::Connection> chainRooms(const std::vector<model::Room>& rooms);

} // namespace quorvel::dungeon::DungeonGenerator
