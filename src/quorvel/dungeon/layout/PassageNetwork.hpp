#pragma once
// The laid-out passage network: the floor squares that free corridors drawn square by square form,
// and the sides of those squares sorted by what lies across them. Units are grid squares.
#include "quorvel/model/GridPoint.hpp"

#include <set>
#include <vector>

namespace quorvel::dungeon::Passages {

// A side between grid corners, running toward increasing coordinates.
struct Edge {
    int x1 = 0;
    int y1 = 0;
    int x2 = 0;
    int y2 = 0;
    bool operator==(const Edge&) const = default;
};

struct Network {
    std::set<model::GridPos> cells;  // passage squares not covered by a room
    std::vector<Edge> walls;       // sides that face nothing
    std::vector<Edge> roomSides;   // sides that face a room square
    std::vector<Edge> inner;       // sides between two passage squares, each once
    bool operator==(const Network&) const = default;
};

} // namespace quorvel::dungeon::Passages
