// Path corridors: a connection's own list of segments turned into pieces and door points, and the
// offset between two rooms' centres that a path or a direction implies.
#include "quorvel/dungeon/layout/CorridorEnds.hpp"
#include "quorvel/dungeon/layout/LayoutEngineDetail.hpp"
#include "quorvel/dungeon/layout/WallSides.hpp"

#include <cmath>

namespace quorvel::dungeon::LayoutEngine {

using support::Vec2;

using CorridorEnds::normalised;
using CorridorEnds::widthPx;
using model::WallSide;
using LayoutConstants::CellSize;
using LayoutConstants::HalfCell;

namespace {

// A segment's own width is counted in cells and replaces the connection's width w, which is
// already in pixels.
double segmentWidth(const model::PathSegment& s, double w) { return s.width ? *s.width * CellSize : w; }

// Degrees with y growing downwards, so South is 90 and North 270. extentAlong compares with these
// exact values.
double sideAngle(WallSide s) {
    switch (s) {
    case WallSide::East: return 0.0;
    case WallSide::South: return 90.0;
    case WallSide::West: return 180.0;
    case WallSide::North: return 270.0;
    }
    // Reached only by a value that is none of the four sides.
    return 0.0;
}

bool alongX(WallSide s) { return s == WallSide::East || s == WallSide::West; }

} // namespace

// The point on the room's wall where the first segment leaves. The coordinate across the travel
// comes from snapCentreLine, given the whole wall and that segment's own width. The path must not
// be empty, since front() is read unchecked.
Vec2 pathStart(Vec2 centre, double roomWidth, double roomHeight, const std::vector<model::PathSegment>& path,
               double w) {
    const model::PathSegment& first = path.front();
    const double d = segmentWidth(first, w);
    const auto s = [d](double c, double extent) { return snapCentreLine(c, c - extent / 2, c + extent / 2, d); };
    switch (first.direction) {
    case WallSide::East: return Vec2{centre.x + roomWidth / 2, s(centre.y, roomHeight)};
    case WallSide::West: return Vec2{centre.x - roomWidth / 2, s(centre.y, roomHeight)};
    case WallSide::South: return Vec2{s(centre.x, roomWidth), centre.y + roomHeight / 2};
    case WallSide::North: return Vec2{s(centre.x, roomWidth), centre.y - roomHeight / 2};
    }
    return centre;
}

// In a path of several segments the first and last travel w / 2 further, because a turn point lies
// on the next segment's centre line, not on its near edge. Lengths 3 and 2 give 3 * CellSize + w /
// 2 and 2 * CellSize + w / 2; a middle segment or a lone one gets no extra.
double segmentTravel(std::size_t count, double w, const model::PathSegment& segment, std::size_t index) {
    double travel = segment.length * CellSize;
    if (index == 0 && count > 1) travel += w / 2;
    if (index + 1 == count && count > 1) travel += w / 2;
    return travel;
}

// A negative distance walks the opposite way, which is how segments of negative length come about.
Vec2 advance(Vec2 point, WallSide direction, double distance) {
    switch (direction) {
    case WallSide::East: return Vec2{point.x + distance, point.y};
    case WallSide::West: return Vec2{point.x - distance, point.y};
    case WallSide::South: return Vec2{point.x, point.y + distance};
    case WallSide::North: return Vec2{point.x, point.y - distance};
    }
    return point;
}

// Gives one point more than there are segments: segment i runs from points[i] to points[i + 1].
// pathRects and pathDoors rely on this order.
std::vector<Vec2> pathPoints(const model::Connection& connection, const RenderedRoom& a, const RenderedRoom& b) {
    const std::vector<model::PathSegment>& path = connection.path;
    const double w = widthPx(connection);
    std::vector<Vec2> points;
    points.reserve(path.size() + 1);
    points.push_back(pathStart(Vec2{a.x + a.width / 2, a.y + a.height / 2}, a.width, a.height, path, w));
    for (std::size_t i = 0; i < path.size(); ++i)
        points.push_back(advance(points.back(), path[i].direction, segmentTravel(path.size(), w, path[i], i)));
    // The last segment ends on b's wall when it starts outside b on the near side.
    const Vec2 lastStart = points[points.size() - 2];
    // Only the coordinate along the travel is replaced, so the corridor stays straight. Heading
    // East from x = 100 with a computed end of 170, a wall at b.x = 180 moves the end to 180,
    // while one at 90 lies behind the start and leaves 170.
    Vec2& last = points.back();
    switch (path.back().direction) {
    case WallSide::East:
        if (b.x >= lastStart.x) last = Vec2{b.x, last.y};
        break;
    case WallSide::West:
        if (lastStart.x >= b.x + b.width) last = Vec2{b.x + b.width, last.y};
        break;
    case WallSide::South:
        if (b.y >= lastStart.y) last = Vec2{last.x, b.y};
        break;
    case WallSide::North:
        if (lastStart.y >= b.y + b.height) last = Vec2{last.x, b.y + b.height};
        break;
    }
    return points;
}

// A segment walked backwards (a negative length) is kept as the same area with positive extents.
// Each end reaches past its point by half the width, so segments overlap at the turns; the two outer
// ends of the path reach CorridorInset past theirs instead.
CorridorRect segmentRect(const model::PathSegment& segment, Vec2 start, Vec2 end, double width, bool first,
                         bool last) {
    // A middle segment East from (100, 50) to (200, 50) with width 20 becomes x 90, y 40, 120 long
    // and 20 high. A lone segment is both first and last and takes the inset at both ends.
    const double half = width / 2;
    const double back = first ? CorridorInset : half;
    const double forward = last ? CorridorInset : half;
    switch (segment.direction) {
    case WallSide::East:
        return normalised({start.x - back, start.y - half, (end.x - start.x) + back + forward, width, true, false});
    case WallSide::West:
        return normalised({end.x - forward, start.y - half, (start.x - end.x) + back + forward, width, true, false});
    case WallSide::South:
        return normalised({start.x - half, start.y - back, width, (end.y - start.y) + back + forward, false, false});
    case WallSide::North:
        return normalised({start.x - half, end.y - forward, width, (start.y - end.y) + back + forward, false, false});
    }
    return {};
}

// Each piece is drawn with its segment's own width, but the points were spaced using the
// connection's width.
std::vector<CorridorRect> pathRects(const model::Connection& connection, const RenderedRoom& a,
                                    const RenderedRoom& b) {
    const std::vector<Vec2> points = pathPoints(connection, a, b);
    const double w = widthPx(connection);
    const std::size_t count = connection.path.size();
    std::vector<CorridorRect> rects;
    rects.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        rects.push_back(segmentRect(connection.path[i], points[i], points[i + 1], segmentWidth(connection.path[i], w),
                                    i == 0, i + 1 == count));
    return rects;
}

// The same walk as pathPoints but from zero and without the final move onto a wall, since the
// other room has no position yet.
Vec2 pathDisplacement(const std::vector<model::PathSegment>& path, double w) {
    Vec2 p = Vec2::zero;
    for (std::size_t i = 0; i < path.size(); ++i)
        p = advance(p, path[i].direction, segmentTravel(path.size(), w, path[i], i));
    return p;
}

// From the point where a path meets the room's wall to the room's centre. Travelling East it
// enters by the west wall, so the centre lies half a width further east.
Vec2 arrivalOffset(const model::Room& room, WallSide direction) {
    switch (direction) {
    case WallSide::East: return Vec2{widthOf(room) * HalfCell, 0.0};
    case WallSide::West: return Vec2{-widthOf(room) * HalfCell, 0.0};
    case WallSide::South: return Vec2{0.0, heightOf(room) * HalfCell};
    case WallSide::North: return Vec2{0.0, -heightOf(room) * HalfCell};
    }
    return Vec2::zero;
}

// Finds the centre the other room needs for the path to end on its wall, summing the start on the
// placed room, the walk, the step to the centre and a sideways correction. The path must not be
// empty.
Vec2 pathTarget(const model::Connection& connection, const std::string& placedId, Vec2 placedCentre,
                const model::Room& placedRoom, const model::Room& otherRoom) {
    std::vector<model::PathSegment> path;
    if (connection.from == placedId) {
        path = connection.path;
    } else {
        // Seen from the to room the path runs in reverse order with each direction flipped: East
        // 3, South 2 becomes North 2, West 3.
        path.reserve(connection.path.size());
        for (auto it = connection.path.rbegin(); it != connection.path.rend(); ++it)
            path.push_back(model::PathSegment{opposite(it->direction), it->length, it->width});
    }
    const double w = widthPx(connection);
    const Vec2 start = pathStart(placedCentre, widthOf(placedRoom) * CellSize, heightOf(placedRoom) * CellSize, path, w);
    const WallSide last = path.back().direction;
    // Length of the wall the path arrives at, measured across the last segment.
    const double t = alongX(last) ? heightOf(otherRoom) * CellSize : widthOf(otherRoom) * CellSize;
    // Shifts the room so that the snapped line on its wall, not the wall's middle, meets the path.
    // If a wall of 100 snaps to 60, the shift is -10: the wall then starts 60 before the path's
    // line.
    const double shift = t / 2 - snapCentreLine(t / 2, 0, t, w);
    const Vec2 correction = alongX(last) ? Vec2{0.0, shift} : Vec2{shift, 0.0};
    const Vec2 displacement = pathDisplacement(path, w);
    const Vec2 arrival = arrivalOffset(otherRoom, last);
    return Vec2{start.x + displacement.x + arrival.x + correction.x, start.y + displacement.y + arrival.y + correction.y};
}

double extentAlong(const model::Room& room, double angle) {
    // The second fmod brings negative angles into [0, 360), so -90 becomes 270.
    const double a = std::fmod(std::fmod(angle, 360.0) + 360.0, 360.0);
    if (a == 0.0 || a == 180.0) return widthOf(room) * HalfCell;
    if (a == 90.0 || a == 270.0) return heightOf(room) * HalfCell;
    // At a slant half the diagonal is used, the radius of the circle around the room, so rooms set
    // apart by the sum of these cannot overlap. Half sizes 30 and 40 give 50.
    const double hw = widthOf(room) * HalfCell, hh = heightOf(room) * HalfCell;
    return std::sqrt(hw * hw + hh * hh);
}

Vec2 directionOffset(const model::Connection& connection, const model::Room& fromRoom, const model::Room& toRoom,
                     WallSide side) {
    const double a = sideAngle(side);
    const double length = connection.length ? *connection.length * CellSize : 0.0;
    // Centre to centre: both half extents plus the gap. Without a length the walls touch.
    const double dist = extentAlong(fromRoom, a) + extentAlong(toRoom, a) + length;
    const double radians = a / 180 * 3.141592653589793;
    // The cosine of 90 degrees comes out as a tiny number, not exactly 0, so the cross coordinate
    // should not be compared with zero.
    return Vec2{dist * std::cos(radians), dist * std::sin(radians)};
}

// The offset runs from the from room's centre to the to room's, whichever is placed first. A path
// takes precedence over a direction; with neither there is no offset.
std::optional<Vec2> explicitOffset(const model::Connection& connection, const model::Room& fromRoom,
                                   const model::Room& toRoom) {
    if (!connection.path.empty()) {
        // Puts the from room's top left corner at the origin for the calculation; subtracting c0
        // afterwards leaves a pure offset.
        const Vec2 c0{widthOf(fromRoom) * HalfCell, heightOf(fromRoom) * HalfCell};
        const Vec2 target = pathTarget(connection, connection.from, c0, fromRoom, toRoom);
        return Vec2{target.x - c0.x, target.y - c0.y};
    }
    if (connection.direction) return directionOffset(connection, fromRoom, toRoom, *connection.direction);
    return std::nullopt;
}

// The side is given as seen from the connection's from room. East gives 0 for that room and 180
// for the other one; a null connection also gives the opposite side.
double directionAngle(const model::Connection* connection, const std::string& roomId, WallSide side) {
    const bool own = connection != nullptr && connection->from == roomId;
    return sideAngle(own ? side : opposite(side));
}

} // namespace quorvel::dungeon::LayoutEngine
