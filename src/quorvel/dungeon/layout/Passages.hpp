#pragma once
// Free corridors drawn square by square form one network of floor squares, the passages: their
// squares, the sorting of every side of every passage square, the merging of unit sides into
// segments, and the doors at the ends of free corridors. Units are grid squares.
#include "quorvel/model/DungeonMap.hpp"
#include "quorvel/model/GridPoint.hpp"
#include "quorvel/model/ModelEnums.hpp"
#include "quorvel/dungeon/layout/RenderedMap.hpp"
#include "quorvel/support/Vec2.hpp"

#include <set>
#include <vector>

namespace quorvel::layout::Passages {

// A side between grid corners, running toward increasing coordinates.
struct Edge {
    int x1 = 0;
    int y1 = 0;
    int x2 = 0;
    int y2 = 0;
    bool operator==(const Edge&) const = default;
};

struct Network {
    std::set<dsl::GridPos> cells;  // passage squares not covered by a room
    std::vector<Edge> walls;       // sides that face nothing
    std::vector<Edge> roomSides;   // sides that face a room square
    std::vector<Edge> inner;       // sides between two passage squares, each once
    bool operator==(const Network&) const = default;
};

// One end of a free corridor's path.
struct End {
    bool atStart = true;
    dsl::GridPoint from;  // first corner of the end's side line
    dsl::GridPoint to;
    dsl::WallSide side = dsl::WallSide::North;  // the way the path leaves through this end
    std::vector<dsl::GridPos> beyond;           // the squares just outside, along the line
    std::set<dsl::GridPos> cells;               // the end's own block of squares
    bool operator==(const End&) const = default;
};

Network network(const RenderedMap& map);
// Joins unit sides into maximal straight segments: horizontal ones by row, then vertical ones by column.
std::vector<Edge> mergeEdges(const std::vector<Edge>& edges);
// Doors at the ends of free corridors that run up to a room, another passage or a routed corridor.
std::vector<RenderedDoor> endDoors(const RenderedMap& map, const std::vector<dsl::FreeCorridor>& corridors);

// Squares of a corridor piece and of a room (only those inside an outline, for outline rooms).
std::set<dsl::GridPos> rectCells(const CorridorRect& rect);
std::set<dsl::GridPos> roomCells(const RenderedRoom& room);
// Even-odd point-in-polygon test.
bool insideOutline(const std::vector<Vec2>& outline, double px, double py);
std::vector<End> pathEnds(const dsl::GridPath& path);
End makeEnd(int w, bool atStart, dsl::GridPos p, dsl::GridPos q);

} // namespace quorvel::layout::Passages
