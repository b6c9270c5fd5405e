// Placement search and grid snapping: where a neighbour is tried first, how the search moves it until
// it is free, when two rooms overlap, and how positions and offsets stay on the 30 px grid.
#include "quorvel/dungeon/layout/LayoutEngineDetail.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace quorvel::dungeon::LayoutEngine {

using support::Vec2;

using LayoutConstants::CellSize;
using LayoutConstants::HalfCell;
using LayoutConstants::DefaultGap;

namespace {
double radians(double degrees) { return degrees * std::numbers::pi / 180; }

// Returns the centre-to-centre offset nearest to o that keeps b's edges on the same grid lines as
// a's. Equal edges mean an offset of e, half the size difference, and each further cell adds 30,
// so the result has the form e + 30k. With wa 2, wb 3 and o 40, e is 15, f is 0.83, k becomes 1
// and the result is 45.
double snapAxis(double wa, double wb, double o, bool aOdd, bool bOdd) {
    const double e = (wb - wa) * CellSize / 2;
    const double f = (o - e) / CellSize;
    double k;
    // A tie, halfway between two grid positions, is settled so that swapping the rooms and
    // negating the offset only negates the result. With mixed parity one order floors and the
    // other ceils; with equal parity both go toward zero, so 2.5 gives 2 and -2.5 gives -2. Plain
    // rounding would give 3 and -2. The tolerance keeps floating-point noise from deciding.
    if (std::abs(f - std::floor(f) - 0.5) < 1e-6) {
        if (!aOdd && bOdd)
            k = std::floor(f);
        else if (aOdd && !bOdd)
            k = std::ceil(f);
        else
            k = f > 0 ? std::floor(f) : std::ceil(f);
    } else {
        k = std::floor(f + 0.5);
    }
    return e + CellSize * k;
}
} // namespace

// Rounds the corner rather than the centre, because a room an odd number of cells wide has its
// centre in the middle of a cell. For width 3 and centre x 100 the corner is at 55, which rounds
// to 60, so the centre moves to 105.
Vec2 snapToGrid(const model::Room& room, Vec2 centre) {
    const double hx = widthOf(room) * HalfCell, hy = heightOf(room) * HalfCell;
    return Vec2{std::floor((centre.x - hx) / CellSize + 0.5) * CellSize + hx,
                std::floor((centre.y - hy) / CellSize + 0.5) * CellSize + hy};
}

// Takes pos as the room's lowest-coordinate square. Column 2 and width 3 give 60 + 45 = 105, a
// position snapToGrid leaves unchanged.
Vec2 gridToCentre(const model::Room& room, model::GridPos pos) {
    return Vec2{pos.x * CellSize + widthOf(room) * HalfCell, pos.y * CellSize + heightOf(room) * HalfCell};
}

Vec2 snapOffset(const model::Room& a, const model::Room& b, Vec2 offset) {
    // The axes snap independently. Comparing the remainder with zero, not with one, also classes
    // negative odd sizes as odd.
    return Vec2{snapAxis(widthOf(a), widthOf(b), offset.x, a.size.width % 2 != 0, b.size.width % 2 != 0),
                snapAxis(heightOf(a), heightOf(b), offset.y, a.size.height % 2 != 0, b.size.height % 2 != 0)};
}

std::optional<Vec2> snappedExplicitOffset(const model::Connection& connection, const model::Room& from,
                                          const model::Room& to) {
    const std::optional<Vec2> offset = explicitOffset(connection, from, to);
    if (!offset) return std::nullopt;
    return snapOffset(from, to, *offset);
}

double placementAngle(const model::Connection* connection, const std::string& placedId, int k) {
    if (connection != nullptr && connection->direction)
        return directionAngle(connection, placedId, *connection->direction);
    // The second modulo keeps the index in 0 to 7 for negative k as well: -3 becomes 5. A
    // connection with a direction never gets here, so k has no effect on it.
    const int i = ((k % 8) + 8) % 8;
    return NeighbourAngles[static_cast<std::size_t>(i)];
}

Vec2 initialCandidate(const model::Connection* connection, const std::string& placedId, Vec2 placedCentre,
                      const model::Room& placedRoom, const model::Room& room, double angle, double gap) {
    // A drawn path fixes the target by itself; angle and gap are then ignored.
    if (connection != nullptr && !connection->path.empty())
        return pathTarget(*connection, placedId, placedCentre, placedRoom, room);
    // The distance covers both rooms' extents along the angle plus the gap. The result is not
    // snapped to the grid here.
    const double d = extentAlong(placedRoom, angle) + extentAlong(room, angle) + gap;
    const double t = radians(angle);
    return Vec2{placedCentre.x + d * std::cos(t), placedCentre.y + d * std::sin(t)};
}

// Takes c as the centre of the new room, while placed rooms are stored by corner and size. The
// comparison is strict, so a room exactly at the limit does not overlap.
bool overlapsRoom(Vec2 c, const model::Room& room, const RoomsById& placed, std::optional<double> gap) {
    const double g = gap.value_or(DefaultGap);
    // Only an explicit gap of zero selects the plain half-sum of sizes, which lets rooms touch.
    // Otherwise the placed room's full size is a lower bound: placed width 120 and new width 60
    // give max(120, 90) = 120, to which half the gap is added.
    const bool exact = gap.has_value() && *gap == 0.0;
    const double rw = widthOf(room) * CellSize, rh = heightOf(room) * CellSize;
    // Rooms are indexed by their rectangle grown by half its size, which covers every centre distance
    // the test below can accept; the test itself decides.
    const double qx = std::max(0.0, g / 2 + std::abs(rw) / 2), qy = std::max(0.0, g / 2 + std::abs(rh) / 2);
    return placed.any(SpatialIndex::Box{c.x - qx, c.y - qy, c.x + qx, c.y + qy}, [&](const RenderedRoom& p) {
        const double hx = exact ? (p.width + rw) / 2 : std::max(p.width, (p.width + rw) / 2);
        const double hy = exact ? (p.height + rh) / 2 : std::max(p.height, (p.height + rh) / 2);
        return std::abs(c.x - (p.x + p.width / 2)) < g / 2 + hx && std::abs(c.y - (p.y + p.height / 2)) < g / 2 + hy;
    });
}

Vec2 slideAlong(Vec2 candidate, double angle, const model::Room& room, const RoomsById& placed,
                std::optional<double> gap, CandidateTest accept) {
    const double t = radians(angle);
    // Tries 41 points, from the candidate itself to 40 cells out. The accept test is asked only
    // about points that are clear of rooms.
    for (int i = 0; i <= 40; ++i) {
        const Vec2 c{candidate.x + CellSize * i * std::cos(t), candidate.y + CellSize * i * std::sin(t)};
        if (!overlapsRoom(c, room, placed, gap) && accept(c)) return c;
    }
    // With no point passed, the last one tried is returned, 40 * 30 = 1200 px out, so callers
    // cannot take the result as proof of a free spot.
    return Vec2{candidate.x + 1200 * std::cos(t), candidate.y + 1200 * std::sin(t)};
}

std::optional<Vec2> ringCandidates(Vec2 centre, double step, int rings, CandidateTest visit) {
    if (visit(centre)) return centre;
    // Ring r holds the 8r points whose larger axis distance is r steps, so no point is offered
    // twice. The outer columns are walked in full, the inner ones only at their two ends. The last
    // ring is rings - 1.
    for (int r = 1; r < rings; ++r) {
        for (int dx = -r; dx <= r; ++dx) {
            const auto offer = [&](int dy) {
                const Vec2 c{centre.x + dx * step, centre.y + dy * step};
                return visit(c) ? std::optional<Vec2>(c) : std::nullopt;
            };
            if (dx == -r || dx == r) {
                for (int dy = -r; dy <= r; ++dy)
                    if (auto c = offer(dy)) return c;
            } else {
                if (auto c = offer(-r)) return c;
                if (auto c = offer(r)) return c;
            }
        }
    }
    return std::nullopt;
}

std::optional<Vec2> radialCandidates(Vec2 centre, int steps, double step, std::span<const double> angles,
                                     CandidateTest visit) {
    if (visit(centre)) return centre;
    // Every angle is tried at one distance before the next, so a nearer spot wins over a farther
    // one, and the order of angles decides between equals.
    for (int i = 1; i < steps; ++i) {
        for (double a : angles) {
            const double t = radians(a);
            const Vec2 c{centre.x + step * i * std::cos(t), centre.y + step * i * std::sin(t)};
            if (visit(c)) return c;
        }
    }
    return std::nullopt;
}

Vec2 spiralSearch(Vec2 candidate, const model::Room& room, const RoomsById& placed, std::optional<double> gap,
                  CandidateTest accept) {
    // First rings a square apart, asking the corridors too; then, far out along the radial angles,
    // any spot that overlaps no room.
    constexpr int rings = 30;
    // The rings reach 29 * 30 = 870 px along each axis, the radial pass 199 * 48 = 9552 px.
    constexpr int radialSteps = 200;
    constexpr double radialStep = 48.0;
    if (auto c = ringCandidates(candidate, CellSize, rings,
                                [&](Vec2 v) { return !overlapsRoom(v, room, placed, gap) && accept(v); }))
        return *c;
    // The radial pass starts at the candidate again, now without accept, so a candidate that only
    // accept refused is returned here once the rings have failed.
    if (auto c = radialCandidates(candidate, radialSteps, radialStep, RadialAngles,
                                  [&](Vec2 v) { return !overlapsRoom(v, room, placed, gap); }))
        return *c;
    return candidate;
}

Vec2 resolveCollision(const model::Connection* connection, const model::Room& room, Vec2 candidate, double angle,
                      double gap, const RoomsById& placed, CandidateTest accept) {
    if (connection != nullptr && !connection->path.empty()) return candidate;
    // Brings the angle into 0 up to 360 so it can be compared exactly with the cardinal list: -90
    // becomes 270 and 450 becomes 90. Cardinal directions slide in a straight line and keep their
    // alignment; others search outward in rings.
    const double a = std::fmod(std::fmod(angle, 360.0) + 360.0, 360.0);
    if (std::find(CardinalAngles.begin(), CardinalAngles.end(), a) != CardinalAngles.end())
        return slideAlong(candidate, angle, room, placed, gap, accept);
    return spiralSearch(candidate, room, placed, gap, accept);
}

} // namespace quorvel::dungeon::LayoutEngine
