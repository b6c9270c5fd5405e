/*
 * Sorts the sides of the free corridors' squares into walls, room borders and inner lines, and
 * decides which corridor ends get a door. Both tasks turn rooms and corridor pieces into square
 * ranges held in a CellCover and then ask it about single squares. network does the sorting,
 * layerNetworks runs it for each layer with free corridors, and mergeEdges joins unit sides into
 * longer segments. endDoors takes the two ends of a path from pathEnds and looks at the squares
 * just beyond them. Square arithmetic is done in 64 bits and clamped when it goes back to int.
 */
#include "quorvel/dungeon/layout/PassagesDetail.hpp"

#include "quorvel/model/GridPaths.hpp"
#include "quorvel/dungeon/layout/LayoutEngineDetail.hpp"
#include "quorvel/dungeon/layout/OutlineGeometry.hpp"
#include "quorvel/dungeon/layout/SpatialIndex.hpp"
#include "quorvel/dungeon/layout/WallSides.hpp"
#include "quorvel/support/Numbers.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <utility>

namespace quorvel::dungeon::Passages {

using support::Vec2;

using model::GridPos;
using model::WallSide;
using LayoutConstants::CellSize;

namespace {

std::int64_t roundCell(double v) { return support::roundHalfUp(v / CellSize); }
int toInt(std::int64_t v) { return support::clampToInt32(v); }

// Square ranges [i0, i1) x [j0, j1) by the rounding rule of rooms and corridor pieces.
struct CellRange {
    std::int64_t i0, i1, j0, j1;
    bool empty() const { return i1 <= i0 || j1 <= j0; }
    bool holds(std::int64_t i, std::int64_t j) const { return i0 <= i && i < i1 && j0 <= j && j < j1; }
};

CellRange rangeOf(double x, double y, double w, double h) {
    // Both edges are rounded, not the start and the size, so rectangles that share an edge neither
    // overlap nor leave a gap. A start of 1.4 squares and a width of 1.2 end at 2.6, giving the
    // range [1, 3), squares 1 and 2.
    return CellRange{roundCell(x), roundCell(x + w), roundCell(y), roundCell(y + h)};
}

// Answers "does this square belong to one of these rectangles" from their geometry, so a huge room or
// piece costs no more than a small one.
class CellCover {
public:
    void add(const CellRange& r, const std::vector<Vec2>* outline = nullptr, int tag = -1) {
        if (r.empty()) return;
        // The id is the entry's position in ranges_, outlines_ and tags_, so the three must grow
        // together; an empty range returns before touching any of them. The index box names its
        // last square inclusively, hence the - 1 on the half-open ends.
        index_.insert(ranges_.size(), SpatialIndex::Box{static_cast<double>(r.i0), static_cast<double>(r.j0),
                                                        static_cast<double>(r.i1 - 1), static_cast<double>(r.j1 - 1)});
        ranges_.push_back(r);
        // Only the pointer is kept, so the outline must outlive this cover. An empty outline is
        // stored as null, which makes the whole rectangle count.
        outlines_.push_back(outline != nullptr && !outline->empty() ? outline : nullptr);
        tags_.push_back(tag);
    }
    // Covered by an entry whose tag differs from `except`.
    bool covers(GridPos s, int except = -2) const {
        const double x = s.x, y = s.y;
        return index_.any(SpatialIndex::Box{x, y, x, y}, [&](std::size_t id) {
            if (tags_[id] == except || !ranges_[id].holds(s.x, s.y)) return false;
            const std::vector<Vec2>* outline = outlines_[id];
            // Outlines are in pixels, so the square is judged by its centre: square 3 is tested at
            // 3.5 * CellSize. A square that the outline covers only in part belongs to the room
            // when its centre lies inside.
            return outline == nullptr || insideOutline(*outline, (s.x + 0.5) * CellSize, (s.y + 0.5) * CellSize);
        });
    }

private:
    SpatialIndex index_{8.0};
    std::vector<CellRange> ranges_;
    std::vector<const std::vector<Vec2>*> outlines_;
    std::vector<int> tags_;
};

CellCover roomCover(const RenderedMap& map) {
    CellCover cover;
    // The cover points at the outlines inside the map, so it may be used only while that map is
    // alive and its rooms stay in place.
    for (const RenderedRoom& r : map.rooms) cover.add(rangeOf(r.x, r.y, r.width, r.height), &r.outline);
    return cover;
}

CellCover pieceCover(const RenderedMap& map) {
    CellCover cover;
    for (const RenderedCorridor& c : map.corridors)
        for (const CorridorRect& p : c.rects) cover.add(rangeOf(p.x, p.y, p.w, p.h));
    return cover;
}

Edge edge(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2) {
    // Taking 64-bit values lets callers pass x + 1 or x - 1 at the limits of int without overflow;
    // the result is clamped here.
    return Edge{toInt(x1), toInt(y1), toInt(x2), toInt(y2)};
}

GridPos square(std::int64_t x, std::int64_t y) { return GridPos{toInt(x), toInt(y)}; }

// Runs of unit edges along lines: the key names the line, the position where an edge starts on it.
void mergeRuns(const std::vector<std::pair<int, int>>& keyed, bool horizontal, std::vector<Edge>& out) {
    std::map<int, std::vector<int>> lines;
    for (const auto& [key, position] : keyed) lines[key].push_back(position);
    for (auto& [key, positions] : lines) {
        std::sort(positions.begin(), positions.end());
        std::vector<std::pair<std::int64_t, std::int64_t>> runs;
        for (int p : positions) {
            // A side that starts where the last run ends extends it; any other starts a new run.
            // Positions 2, 3 and 5 become 2 to 4 and 5 to 6. The ends are 64-bit so that adding 1
            // to the largest int cannot overflow.
            if (!runs.empty() && runs.back().second == p)
                runs.back().second = std::int64_t{p} + 1;
            else
                runs.emplace_back(p, std::int64_t{p} + 1);
        }
        for (const auto& [start, end] : runs)
            out.push_back(horizontal ? edge(start, key, end, key) : edge(key, start, key, end));
    }
}

} // namespace

Network network(const RenderedMap& map) {
    std::set<GridPos> passage;
    for (const RenderedFreeCorridor& c : map.freeCorridors) passage.merge(model::GridPaths::cells(c.path));
    Network net;
    // Without passage squares there is nothing to sort, so the covers are not built.
    if (passage.empty()) return net;
    const CellCover rooms = roomCover(map);
    const CellCover pieces = pieceCover(map);
    for (const GridPos& cell : passage)
        if (!rooms.covers(cell)) net.cells.insert(cell);
    // Each side of each passage square, sorted by what lies across it.
    for (const GridPos& cell : net.cells) {
        const std::int64_t x = cell.x, y = cell.y;
        const std::pair<Edge, GridPos> sides[4] = {
            {edge(x, y, x + 1, y), square(x, y - 1)},
            {edge(x + 1, y, x + 1, y + 1), square(x + 1, y)},
            {edge(x, y + 1, x + 1, y + 1), square(x, y + 1)},
            {edge(x, y, x, y + 1), square(x - 1, y)},
        };
        for (const auto& [side, across] : sides) {
            // Clamping can turn a neighbour back into the square itself, which must not count as
            // an inner side.
            if (across == cell) continue;  // only at the edge of the integer range
            if (net.cells.contains(across)) {
                // Both squares of an inner side come through here, but only the one with the
                // smaller coordinate records it: between (3, 4) and (4, 4) the side is added from
                // (3, 4). Sides that face a corridor piece go into no list, so the passage stays
                // open there.
                if (across.x > cell.x || across.y > cell.y) net.inner.push_back(side);
            } else if (rooms.covers(across)) {
                net.roomSides.push_back(side);
            } else if (!passage.contains(across) && !pieces.covers(across)) {
                net.walls.push_back(side);
            }
        }
    }
    return net;
}

std::map<std::optional<std::string>, Network> layerNetworks(const RenderedMap& map) {
    // Each layer's passages meet only that layer's rooms and corridors. One pass sorts the elements
    // into the layers that have free corridors, so many layers cost no more than one.
    std::map<std::optional<std::string>, RenderedMap> byLayer;
    for (const RenderedFreeCorridor& c : map.freeCorridors) byLayer[c.layer].freeCorridors.push_back(c);
    const auto layerOf = [&](const std::optional<std::string>& layer) -> RenderedMap* {
        // Looks the layer up with find, since operator[] would create an entry for a layer without
        // free corridors.
        const auto it = byLayer.find(layer);
        return it == byLayer.end() ? nullptr : &it->second;
    };
    for (const RenderedRoom& r : map.rooms)
        if (RenderedMap* ofLayer = layerOf(r.layer)) ofLayer->rooms.push_back(r);
    for (const RenderedCorridor& c : map.corridors)
        if (RenderedMap* ofLayer = layerOf(c.layer)) ofLayer->corridors.push_back(c);
    std::map<std::optional<std::string>, Network> out;
    for (const auto& [layer, ofLayer] : byLayer) {
        Network net = network(ofLayer);
        // A layer whose passage squares all lie under rooms yields an empty network and gets no
        // entry.
        if (net != Network{}) out.emplace(layer, std::move(net));
    }
    return out;
}

std::vector<Edge> mergeEdges(const std::vector<Edge>& edges) {
    std::vector<std::pair<int, int>> horizontal, vertical;
    // Only the start of each edge is passed on and mergeRuns counts it as one square long, so the
    // input must be unit edges running toward increasing coordinates.
    for (const Edge& e : edges) {
        if (e.y1 == e.y2)
            horizontal.emplace_back(e.y1, e.x1);
        else
            vertical.emplace_back(e.x1, e.y1);
    }
    std::vector<Edge> out;
    mergeRuns(horizontal, true, out);
    mergeRuns(vertical, false, out);
    return out;
}

End makeEnd(int width, bool atStart, GridPos p, GridPos q) {
    // p is the top left square of an n by n block, and the path leaves on the side opposite its
    // next point. With width 2, p (5, 3) and q (2, 3) the side is East, the line runs from (7, 3)
    // to (7, 5), and the squares beyond are (7, 3) and (7, 4). A difference in x is decided before
    // one in y; equal points give North.
    const std::int64_t x0 = p.x, y0 = p.y, n = width;
    End end;
    end.atStart = atStart;
    const auto point = [](std::int64_t x, std::int64_t y) {
        return model::GridPoint{static_cast<double>(x), static_cast<double>(y)};
    };
    if (q.x < p.x) {
        end.side = WallSide::East;
        end.from = point(x0 + n, y0);
        end.to = point(x0 + n, y0 + n);
        for (std::int64_t k = 0; k < n; ++k) end.beyond.push_back(square(x0 + n, y0 + k));
    } else if (q.x > p.x) {
        end.side = WallSide::West;
        end.from = point(x0, y0);
        end.to = point(x0, y0 + n);
        for (std::int64_t k = 0; k < n; ++k) end.beyond.push_back(square(x0 - 1, y0 + k));
    } else if (q.y < p.y) {
        end.side = WallSide::South;
        end.from = point(x0, y0 + n);
        end.to = point(x0 + n, y0 + n);
        for (std::int64_t k = 0; k < n; ++k) end.beyond.push_back(square(x0 + k, y0 + n));
    } else {
        end.side = WallSide::North;
        end.from = point(x0, y0);
        end.to = point(x0 + n, y0);
        for (std::int64_t k = 0; k < n; ++k) end.beyond.push_back(square(x0 + k, y0 - 1));
    }
    for (std::int64_t i = 0; i < n; ++i)
        for (std::int64_t j = 0; j < n; ++j) end.cells.insert(square(x0 + i, y0 + j));
    return end;
}

std::vector<End> pathEnds(const model::GridPath& path) {
    const std::vector<GridPos> pts = model::GridPaths::points(path);
    // A single point has no direction, so such a path has no ends.
    if (pts.size() < 2) return {};
    const int w = std::max(1, path.width);
    return {makeEnd(w, true, pts[0], pts[1]), makeEnd(w, false, pts.back(), pts[pts.size() - 2])};
}

std::vector<RenderedDoor> endDoors(const RenderedMap& map, const std::vector<model::FreeCorridor>& corridors) {
    if (corridors.empty()) return {};
    const CellCover rooms = roomCover(map);
    const CellCover pieces = pieceCover(map);
    // The squares of every laid-out free corridor, tagged with its index, answered from its boxes.
    CellCover passages;
    for (const RenderedFreeCorridor& laidOut : map.freeCorridors)
        for (const model::GridPaths::Box& box : model::GridPaths::boxes(laidOut.path))
            passages.add(CellRange{box.x0, box.x1, box.y0, box.y1}, nullptr, laidOut.index);

    // A door line is given one door, by the first end that reaches it.
    using DoorLine = std::pair<std::pair<double, double>, std::pair<double, double>>;
    std::set<DoorLine> taken;
    std::vector<RenderedDoor> doors;
    for (std::size_t position = 0; position < corridors.size(); ++position) {
        const model::FreeCorridor& corridor = corridors[position];
        // This number must match the index of the laid-out corridor, since it is the tag that
        // keeps a corridor from counting as its own neighbour.
        const int index = LayoutEngine::listNumber(position);
        const std::vector<End> ends = pathEnds(corridor.path);
        if (ends.empty()) continue;
        CellCover own;
        for (const model::GridPaths::Box& box : model::GridPaths::boxes(corridor.path))
            own.add(CellRange{box.x0, box.x1, box.y0, box.y1});
        // Squares of this path are ruled out first, so a path that bends back past its own end
        // does not open onto itself.
        const auto inOthers = [&](GridPos square) { return !own.covers(square) && passages.covers(square, index); };
        for (const End& end : ends) {
            // An end inside a room or another passage is no end; one that runs up to nothing needs no door.
            const bool blocked = std::any_of(end.cells.begin(), end.cells.end(),
                                             [&](GridPos square) { return rooms.covers(square) || inOthers(square); });
            if (blocked) continue;
            const bool opens = std::any_of(end.beyond.begin(), end.beyond.end(), [&](GridPos square) {
                return rooms.covers(square) || inOthers(square) || pieces.covers(square);
            });
            if (!opens) continue;
            const std::optional<model::DoorSpec>& given = end.atStart ? corridor.fromDoor : corridor.toDoor;
            const model::DoorSpec spec = given.value_or(model::DoorSpec::defaultSpec);
            // Inside swings into the passage (the way the path leaves through the end), outside away.
            model::DoorSwing swing = spec.swing;
            std::optional<WallSide> swingSide;
            // Both explicit swings are passed on as Inside and differ only in the side: an East
            // end gives East for Inside and the opposite side for Outside. Any other swing goes
            // through unchanged, with no side.
            if (spec.swing == model::DoorSwing::Inside) {
                swing = model::DoorSwing::Inside;
                swingSide = end.side;
            } else if (spec.swing == model::DoorSwing::Outside) {
                swing = model::DoorSwing::Inside;
                swingSide = opposite(end.side);
            }
            const model::FreeDoor door{end.from, end.to, spec.doorType, swing, swingSide, corridor.layer,
                                     spec.doubleLeaf};
            const std::pair<double, double> first{end.from.x, end.from.y}, second{end.to.x, end.to.y};
            // The line is claimed only after the checks above, so an end that gets no door leaves
            // it free for another. Corridors go in list order, start before end. The coordinates
            // come from whole numbers, so exact comparison is enough.
            if (!taken.insert(first < second ? DoorLine{first, second} : DoorLine{second, first}).second) continue;
            RenderedDoor laidOut = LayoutEngine::layOutFreeDoor(door);
            laidOut.passageEnd = std::pair{index, end.atStart};
            doors.push_back(std::move(laidOut));
        }
    }
    return doors;
}

} // namespace quorvel::dungeon::Passages
