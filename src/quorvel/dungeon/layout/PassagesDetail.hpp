#pragma once
// The steps of the passages (Passages.hpp), for its own sources and tests.
#include "quorvel/model/GridPoint.hpp"
#include "quorvel/model/ModelEnums.hpp"
#include "quorvel/dungeon/layout/Passages.hpp"

#include <set>
#include <vector>

namespace quorvel::dungeon::Passages {

// One end of a free corridor's path.
struct End {
    bool atStart = true;
    model::GridPoint from;  // first corner of the end's side line
    model::GridPoint to;
    model::WallSide side = model::WallSide::North;  // the way the path leaves through this end
    std::vector<model::GridPos> beyond;           // the squares just outside, along the line
    std::set<model::GridPos> cells;               // the end's own block of squares
    bool operator==(const End&) const = default;
};

std::vector<End> pathEnds(const model::GridPath& path);
// The end of a path of the given width at square p, the path's next point being q.
End makeEnd(int width, bool atStart, model::GridPos p, model::GridPos q);

} // namespace quorvel::dungeon::Passages
