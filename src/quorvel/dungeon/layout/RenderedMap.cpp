/*
 * Answers questions about the laid-out map from its own data: a room's corner points, a window's
 * place on its wall, whether a wall cuts a room, a layer's passages. RenderedMap::allRooms passes
 * routed corridors through toRoom, so callers can treat them like placed rooms. Nothing here
 * changes the map.
 */
#include "quorvel/dungeon/layout/RenderedMap.hpp"

#include "quorvel/dungeon/layout/LayoutConstants.hpp"

#include <algorithm>
#include <cmath>

namespace quorvel::dungeon {

using support::Vec2;

using LayoutConstants::CellSize;

std::vector<Vec2> RenderedRoom::polygon() const {
    if (!outline.empty()) return outline;
    if (!shape.is<model::RoomShape::Custom>() || contour.empty()) return {};
    // A walk of n segments visits n + 1 points. As y grows downward, East 2 then South 1 gives (x,
    // y), (x + 2 squares, y), (x + 2 squares, y + 1 square).
    std::vector<Vec2> points;
    points.reserve(contour.size() + 1);
    Vec2 p{x, y};
    points.push_back(p);
    for (const model::PathSegment& s : contour) {
        const double d = static_cast<double>(s.length) * CellSize;
        switch (s.direction) {
        case model::WallSide::North: p.y -= d; break;
        case model::WallSide::South: p.y += d; break;
        case model::WallSide::East: p.x += d; break;
        case model::WallSide::West: p.x -= d; break;
        }
        points.push_back(p);
    }
    return points;
}

double RenderedRoom::windowSpot(std::size_t window, model::WallSide side) const {
    if (window < windowSpots.size()) return windowSpots[window];
    // Without a settled spot the middle serves: a North wall with x 100 and width 60 gives 130.
    const bool horizontalWall = side == model::WallSide::North || side == model::WallSide::South;
    const double start = horizontalWall ? x : y;
    const double end = horizontalWall ? x + width : y + height;
    return (start + end) / 2;
}

namespace {
// Snaps v onto the nearest grid line (a half going up) when it lies within 5 px of it.
double snapEdge(double v) {
    const double s = CellSize * std::floor(v / CellSize + 0.5);
    return std::abs(v - s) <= 5.0 ? s : v;
}
} // namespace

RenderedRoom RenderedCorridor::toRoom() const {
    double left = 0.0, top = 0.0, right = 0.0, bottom = 0.0;
    // The first piece seeds the box; starting from the zeros could stretch it to the origin.
    bool first = true;
    for (const CorridorRect& r : rects) {
        if (first) {
            left = r.x;
            top = r.y;
            right = r.x + r.w;
            bottom = r.y + r.h;
            first = false;
        } else {
            left = std::min(left, r.x);
            top = std::min(top, r.y);
            right = std::max(right, r.x + r.w);
            bottom = std::max(bottom, r.y + r.h);
        }
    }
    // Each edge snaps on its own and the size is taken from the snapped edges, so the far edges
    // land on the grid too.
    const double sl = snapEdge(left), st = snapEdge(top), sr = snapEdge(right), sb = snapEdge(bottom);
    RenderedRoom room;
    room.name = std::string(namePrefix) + std::to_string(index);
    room.label = "";
    room.x = sl;
    room.y = st;
    room.width = sr - sl;
    room.height = sb - st;
    room.shape = model::RoomShape::Rectangular{};
    room.features = features;
    room.windowSpots = windowSpots;
    room.layer = layer;
    return room;
}

bool RenderedWall::cuts(const RenderedRoom& room) const {
    if (points.empty()) return false;
    double minX = points.front().x, maxX = minX, minY = points.front().y, maxY = minY;
    for (const Vec2& p : points) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    // Strict, so a wall that only touches the room's edge does not overlap it. For a room spanning
    // 0 to 100 both ways, a wall from (50, 50) to (150, 50) overlaps and is not inside.
    const bool overlaps = room.x < maxX && minX < room.x + room.width && room.y < maxY &&
                          minY < room.y + room.height;
    const bool inside = room.x <= minX && maxX <= room.x + room.width && room.y <= minY &&
                        maxY <= room.y + room.height;
    return overlaps && !inside && roomsAfter.contains(room.name);
}

bool RenderedFreeCorridor::climbsUp() const { return climb.value_or(true); }

std::vector<RenderedRoom> RenderedMap::allRooms() const {
    std::vector<RenderedRoom> all = rooms;
    // Without pieces, toRoom would give a room of no size at the origin.
    for (const RenderedCorridor& c : corridors)
        if (!c.rects.empty()) all.push_back(c.toRoom());
    return all;
}

const Passages::Network& RenderedMap::passagesOf(const std::optional<std::string>& layer) const {
    // Static, so the returned reference stays valid when the layer has no entry.
    static const Passages::Network none;
    const auto it = passages.find(layer);
    return it == passages.end() ? none : it->second;
}

} // namespace quorvel::dungeon
