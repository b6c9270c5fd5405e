// Doors: two per connection where its corridor meets the walls, one per free door, and the free spot
// on a wall that the renderer asks for when it places a window.
#include "quorvel/dungeon/layout/CorridorEnds.hpp"
#include "quorvel/dungeon/layout/DiscGeometry.hpp"
#include "quorvel/dungeon/layout/LayoutEngineDetail.hpp"

#include <algorithm>
#include <cmath>

namespace quorvel::dungeon::LayoutEngine {

using support::Vec2;

using CorridorEnds::AxisGeometry;
using CorridorEnds::shiftedEnd;
using CorridorEnds::widthPx;
using model::RoomShape;
using model::WallSide;
using LayoutConstants::CellSize;

namespace {

RenderedDoor makeDoor(const model::Connection& connection, const model::DoorSpec& spec, Vec2 at, WallSide heading,
                      bool fromEnd, double span) {
    const bool acrossX = heading == WallSide::East || heading == WallSide::West;
    // The corridor travels toward larger coordinates heading East or South; the from door's room
    // lies behind it, the to door's room ahead.
    const bool increasing = heading == WallSide::East || heading == WallSide::South;
    const double facing = (increasing == fromEnd) ? -1.0 : 1.0;
    RenderedDoor d;
    d.at = at;
    d.doorType = spec.doorType;
    d.angle = acrossX ? 90.0 : 0.0;
    d.span = span;
    d.swing = spec.swing;
    d.facing = facing;
    d.fromRoom = connection.from;
    d.toRoom = connection.to;
    d.layer = connection.layer;
    d.connectionIndex = -1;
    d.freeDoorIndex = -1;
    d.passageEnd = std::nullopt;
    d.doubleLeaf = spec.doubleLeaf;
    return d;
}

} // namespace

std::vector<RenderedDoor> lRouteDoors(const model::Connection& connection, double w, Vec2 fromPoint,
                                      WallSide fromHeading, Vec2 toPoint, WallSide toHeading) {
    return {makeDoor(connection, connection.fromDoor, fromPoint, fromHeading, true, w),
            makeDoor(connection, CorridorEnds::toSpec(connection), toPoint, toHeading, false, w)};
}

std::vector<RenderedDoor> straightDoors(const model::Connection& connection, const RenderedRoom& a,
                                        const RenderedRoom& b, const Shape& shape) {
    const double w = widthPx(connection);
    const Shape::Horizontal* horizontal = shape.getIf<Shape::Horizontal>();
    const AxisGeometry axis{horizontal ? Axis::X : Axis::Y};
    const double centreLine = horizontal ? horizontal->y : shape.get<Shape::Vertical>().x;
    // Each door sits where the corridor crosses the wall of its room facing the other room, moved
    // along that wall by its door shift.
    const bool wallAlongX = !horizontal;
    const double acrossA = shiftedEnd(a, wallAlongX, centreLine, doorShift(connection, true, a.shape), w);
    const double acrossB = shiftedEnd(b, wallAlongX, centreLine, doorShift(connection, false, b.shape), w);
    const bool forward = axis.centre(b) >= axis.centre(a);
    const Vec2 fromPoint = axis.point(forward ? axis.end(a) : axis.start(a), acrossA);
    const Vec2 toPoint = axis.point(forward ? axis.start(b) : axis.end(b), acrossB);
    return {makeDoor(connection, connection.fromDoor, fromPoint, axis.heading(forward), true, w),
            makeDoor(connection, CorridorEnds::toSpec(connection), toPoint, axis.heading(forward), false, w)};
}

std::vector<RenderedDoor> pathDoors(const model::Connection& connection, const RenderedRoom& a,
                                    const RenderedRoom& b) {
    const std::vector<Vec2> points = pathPoints(connection, a, b);
    const double w = widthPx(connection);
    return {makeDoor(connection, connection.fromDoor, points.front(), connection.path.front().direction, true, w),
            makeDoor(connection, CorridorEnds::toSpec(connection), points.back(), connection.path.back().direction,
                     false, w)};
}

RenderedDoor doorAtDisc(RenderedDoor door, const RenderedRoom& room) {
    const double x = door.at.x, y = door.at.y;
    if (y >= room.y && y <= room.y + room.height && door.angle == 90.0) {
        if (std::abs(x - room.x) < 0.5)
            door.at.x = x + DiscGeometry::wallInset(room, WallSide::West, y);
        else if (std::abs(x - (room.x + room.width)) < 0.5)
            door.at.x = x - DiscGeometry::wallInset(room, WallSide::East, y);
    } else if (x >= room.x && x <= room.x + room.width && door.angle == 0.0) {
        if (std::abs(y - room.y) < 0.5)
            door.at.y = y + DiscGeometry::wallInset(room, WallSide::North, x);
        else if (std::abs(y - (room.y + room.height)) < 0.5)
            door.at.y = y - DiscGeometry::wallInset(room, WallSide::South, x);
    }
    return door;
}

RenderedDoor layOutFreeDoor(const model::FreeDoor& freeDoor) {
    const Vec2 p{freeDoor.from.x * CellSize, freeDoor.from.y * CellSize};
    const Vec2 q{freeDoor.to.x * CellSize, freeDoor.to.y * CellSize};
    RenderedDoor d;
    if (p.x == q.x) {
        d.angle = 90.0;
        d.span = std::abs(q.y - p.y);
    } else {
        d.angle = 0.0;
        d.span = std::abs(q.x - p.x);
    }
    d.at = Vec2{(p.x + q.x) / 2, (p.y + q.y) / 2};
    const bool towardSmaller = freeDoor.swingSide == WallSide::North || freeDoor.swingSide == WallSide::West;
    d.facing = towardSmaller ? -1.0 : 1.0;
    d.doorType = freeDoor.doorType;
    d.swing = freeDoor.swing;
    d.fromRoom = "";
    d.toRoom = "";
    d.layer = freeDoor.layer;
    d.connectionIndex = -1;
    d.freeDoorIndex = -1;
    d.passageEnd = std::nullopt;
    d.doubleLeaf = freeDoor.doubleLeaf;
    return d;
}

RenderedDoor numberFreeDoor(const model::FreeDoor& freeDoor, int index) {
    RenderedDoor d = layOutFreeDoor(freeDoor);
    d.freeDoorIndex = index;
    return d;
}

// ---- A free spot on a wall ----
//
// The candidates are mid + 5k and mid - 5k for k = 0, 1, ... while 5k <= (end - start) / 2, the plus
// side first. Rather than stepping 5 px at a time over a wall of any length, each test is turned into
// the range of k it allows (every test is monotone in k, so its boundary is found from an estimate and
// checked with the exact test), and the first allowed k is found by a sweep over the openings sorted
// by where they begin.

namespace {

struct Opening {
    double lo, hi;
};

// A sanity bound on k: far beyond any wall the layout produces (2^31 squares), small enough for doubles.
constexpr double MaxK = 4503599627370496.0;  // 2^52

// The smallest k in [0, MaxK + 1] with holds(k), for holds false-then-true in k; estimate is a guess.
template <class Holds> double firstTrue(Holds holds, double estimate) {
    double k = std::isfinite(estimate) ? std::clamp(std::floor(estimate), 0.0, MaxK + 1) : MaxK + 1;
    for (int i = 0; i < 64 && k > 0 && holds(k - 1); ++i) --k;
    for (int i = 0; i < 64 && k <= MaxK && !holds(k); ++i) ++k;
    if (k > 0 && holds(k - 1)) {
        // The estimate was far off: fall back to bisection over [0, k].
        double lo = 0, hi = k;
        while (lo < hi) {
            const double mid = std::floor((lo + hi) / 2);
            if (holds(mid)) hi = mid; else lo = mid + 1;
        }
        return lo;
    }
    if (k <= MaxK && !holds(k)) {
        double lo = k, hi = MaxK + 1;
        while (lo < hi) {
            const double mid = std::floor((lo + hi) / 2);
            if (holds(mid)) hi = mid; else lo = mid + 1;
        }
        return lo;
    }
    return k;
}

// The first k >= 0 with the candidate allowed, walking in one direction; none when there is none.
std::optional<double> firstAllowed(double mid, double sign, double start, double end, double half, double kLoop,
                                   const std::vector<Opening>& openings) {
    const auto at = [mid, sign](double k) { return sign > 0 ? mid + 5 * k : mid - 5 * k; };
    const auto clearLow = [&](double k) { return at(k) - half >= start + 4; };
    const auto clearHigh = [&](double k) { return at(k) + half <= end - 4; };
    double kFirst, kLast;  // allowed by the wall ends: kFirst <= k < kLast
    if (sign > 0) {
        kFirst = firstTrue(clearLow, (start + 4 + half - mid) / 5);
        kLast = firstTrue([&](double k) { return !clearHigh(k); }, (end - 4 - half - mid) / 5);
    } else {
        kFirst = firstTrue(clearHigh, (mid + half - (end - 4)) / 5);
        kLast = firstTrue([&](double k) { return !clearLow(k); }, (mid - half - (start + 4)) / 5);
    }
    kLast = std::min(kLast, kLoop + 1);
    // Each opening forbids the k from the first that reaches it up to (not including) the first past it.
    struct Forbidden {
        double from, to;  // k in [from, to)
    };
    std::vector<Forbidden> forbidden;
    forbidden.reserve(openings.size());
    for (const Opening& o : openings) {
        double kReach, kPast;  // first k no longer before the opening; first k past it
        if (sign > 0) {
            kReach = firstTrue([&](double k) { return !(at(k) + half <= o.lo); }, (o.lo - half - mid) / 5);
            kPast = firstTrue([&](double k) { return at(k) - half >= o.hi; }, (o.hi + half - mid) / 5);
        } else {
            kReach = firstTrue([&](double k) { return !(at(k) - half >= o.hi); }, (mid - half - o.hi) / 5);
            kPast = firstTrue([&](double k) { return at(k) + half <= o.lo; }, (mid + half - o.lo) / 5);
        }
        if (kReach < kPast) forbidden.push_back({kReach, kPast});
    }
    std::sort(forbidden.begin(), forbidden.end(), [](const Forbidden& a, const Forbidden& b) { return a.from < b.from; });
    double k = kFirst;
    for (const Forbidden& f : forbidden) {
        if (f.from > k) break;
        if (k < f.to) k = f.to;
    }
    if (k < kLast) return k;
    return std::nullopt;
}

} // namespace

double freeSpotOnWall(const RenderedRoom& room, WallSide side, const std::vector<RenderedDoor>& doors,
                      double itemWidth) {
    const bool horizontalWall = side == WallSide::North || side == WallSide::South;
    const double start = horizontalWall ? room.x : room.y;
    const double end = horizontalWall ? room.x + room.width : room.y + room.height;
    const double mid = (start + end) / 2;
    if (!RoomShape::isBoxLike(room.shape)) return mid;
    double line = 0.0;
    switch (side) {
    case WallSide::North: line = room.y; break;
    case WallSide::South: line = room.y + room.height; break;
    case WallSide::West: line = room.x; break;
    case WallSide::East: line = room.x + room.width; break;
    }
    const bool inward = side == WallSide::North || side == WallSide::West;
    std::vector<Opening> openings;
    for (const RenderedDoor& d : doors) {
        const double along = horizontalWall ? d.at.x : d.at.y;
        const double across = horizontalWall ? d.at.y : d.at.x;
        const double inset = DiscGeometry::wallInset(room, side, along);
        const double wallLine = inward ? line + inset : line - inset;
        const bool angleFits = horizontalWall ? d.angle == 0.0 : d.angle == 90.0;
        if (std::abs(across - wallLine) < 1 && start <= along && along <= end && angleFits)
            openings.push_back({along - d.span / 2, along + d.span / 2});
    }
    const double half = itemWidth / 2;
    const double reach = (end - start) / 2;
    if (!std::isfinite(mid) || !std::isfinite(reach) || !std::isfinite(half)) return mid;
    for (const Opening& o : openings)
        if (!std::isfinite(o.lo) || !std::isfinite(o.hi)) return mid;
    // Candidates exist for 5k <= (end - start) / 2.
    const double kLoop = firstTrue([&](double k) { return !(5 * k <= reach); }, reach / 5) - 1;
    if (kLoop < 0) return mid;
    const std::optional<double> up = firstAllowed(mid, 1.0, start, end, half, kLoop, openings);
    const std::optional<double> down = firstAllowed(mid, -1.0, start, end, half, kLoop, openings);
    if (up && (!down || *up <= *down)) return mid + 5 * *up;
    if (down) return mid - 5 * *down;
    return mid;
}

} // namespace quorvel::dungeon::LayoutEngine
