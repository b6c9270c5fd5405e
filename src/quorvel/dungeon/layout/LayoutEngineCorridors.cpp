// Corridor shapes and routing: straight, Z-shaped and L-shaped corridors between placed rooms,
// trimmed at curved walls, and the corridor test placement uses to reject candidates.
#include "quorvel/dungeon/layout/CorridorEnds.hpp"
#include "quorvel/dungeon/layout/DiscGeometry.hpp"
#include "quorvel/dungeon/layout/LayoutEngineDetail.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

namespace quorvel::dungeon::LayoutEngine {

using support::Vec2;

using CorridorEnds::AxisGeometry;
using CorridorEnds::cx;
using CorridorEnds::cy;
using CorridorEnds::normalised;
using CorridorEnds::shiftedEnd;
using CorridorEnds::widthPx;
using model::RoomShape;
using model::WallSide;
using LayoutConstants::CellSize;

namespace {

// The 1e-6 tolerance absorbs the rounding left by dividing a pixel width by CellSize, so a
// corridor meant to be two squares wide still counts as whole.
bool isWhole(double n) { return std::abs(n - std::nearbyint(n)) <= 1e-6; }

// The band two rooms share on each axis. An extent goes negative when the rooms are apart on that
// axis, and its size is then the gap: x spans 0..100 and 150..200 give left 150, right 100 and
// horizontal() -50.
struct Overlaps {
    double top, bottom, left, right;
    double vertical() const { return bottom - top; }
    double horizontal() const { return right - left; }
};

Overlaps overlaps(const RenderedRoom& a, const RenderedRoom& b) {
    return Overlaps{std::max(a.y, b.y), std::min(a.y + a.height, b.y + b.height), std::max(a.x, b.x),
                    std::min(a.x + a.width, b.x + b.width)};
}

// A piece overlaps a room by more than 1 px on both axes.
bool legOverlaps(const CorridorRect& r, const RenderedRoom& q) {
    // The comparisons are strict, so for a room starting at x = 0 a piece ending at x = 1 does not
    // count, while one ending at 1.5 does if it also overlaps in y.
    return r.x < q.x + q.width - 1 && r.x + r.w > q.x + 1 && r.y < q.y + q.height - 1 && r.y + r.h > q.y + 1;
}

// Expects positive extents, which is why callers pass the rectangle through normalised first; a
// negative width would give a box with x1 below x0.
SpatialIndex::Box boxOf(const CorridorRect& r) { return SpatialIndex::Box{r.x, r.y, r.x + r.w, r.y + r.h}; }

// How many rooms other than the connection's own that the legs overlap.
int legHits(const std::vector<CorridorRect>& legs, const RenderedRoom& a, const RenderedRoom& b,
            const RoomsById& rooms) {
    // legs.front() below needs at least one leg.
    if (legs.empty()) return 0;
    SpatialIndex::Box box = boxOf(normalised(legs.front()));
    for (const CorridorRect& l : legs) {
        const SpatialIndex::Box lb = boxOf(normalised(l));
        // One box around all legs means a single index query. For an L it also covers the empty
        // corner between the legs, so the rooms found still need the exact test below.
        box = SpatialIndex::Box{std::min(box.x0, lb.x0), std::min(box.y0, lb.y0), std::max(box.x1, lb.x1),
                                std::max(box.y1, lb.y1)};
    }
    int count = 0;
    for (const RenderedRoom* q : rooms.near(box)) {
        // A leg ends CorridorInset (3 px) inside its own room, beyond the 1 px tolerance, so
        // without this skip the connection's own ends would be counted as obstacles.
        if (q->name == a.name || q->name == b.name) continue;
        // any_of adds one for a room however many legs cross it, so the count is of rooms and not
        // of crossings.
        if (std::any_of(legs.begin(), legs.end(), [q](const CorridorRect& l) { return legOverlaps(l, *q); }))
            ++count;
    }
    return count;
}

// The pieces of the connection's corridor between a and b, as laid out, into a buffer the caller
// reuses.
void corridorPiecesInto(std::vector<CorridorRect>& out, const model::Connection& connection, const RenderedRoom& a,
                        const RenderedRoom& b) {
    out.clear();
    if (!connection.path.empty()) {
        out = pathRects(connection, a, b);
        return;
    }
    // Goes straight to straightShape without asking chooseCorridor. The two agree whenever an end
    // is not fixed, because chooseCorridor then gives nothing and corridorRoute falls back to this
    // same shape.
    appendShapeRects(out, connection, a, b, straightShape(a, b, widthPx(connection)));
}

} // namespace

double snapCentreLine(double desired, double lo, double hi, double w) {
    const double n = w / CellSize;
    // A width that is not a whole number of squares cannot have both sides on grid lines, so the
    // desired line is kept as it is, without being clamped to the band.
    if (!isWhole(n)) return desired;
    const double kMin = std::ceil((lo + w / 2) / CellSize - n / 2 - 1e-6);
    const double kMax = std::floor((hi - w / 2) / CellSize - n / 2 + 1e-6);
    // No grid position fits when the band is too narrow or lies off the grid: a one-square
    // corridor in a band from 0.5 to 1.5 squares gives kMin 1 and kMax 0. The desired line is then
    // returned unsnapped.
    if (kMin > kMax) return desired;
    // Rounds to the nearest grid line with halves going down; the 1e-6 keeps an exact half from
    // tipping upwards through rounding error.
    double k = std::ceil(desired / CellSize - n / 2 - 0.5 - 1e-6);
    k = std::min(kMax, std::max(kMin, k));
    return (k + n / 2) * CellSize;
}

// Centres a corridor among the whole squares between lo and hi. An odd square left over goes to
// the high side: one square wide in a span of 0..4 squares leaves 3 free, 1 of them before the
// corridor, so the centre is at 1.5 squares.
double spanCentre(double lo, double hi, double w) {
    const double n = w / CellSize;
    const double k0 = std::ceil(lo / CellSize - 1e-6);
    const double k1 = std::floor(hi / CellSize + 1e-6);
    const double free = k1 - k0 - n;
    // Too few whole squares, or a fractional width, gives the plain middle of the span, which may
    // be off the grid.
    if (free < 0 || !isWhole(n)) return (lo + hi) / 2;
    return w / 2 + CellSize * (k0 + std::floor(free / 2));
}

// A room that is not box-like takes the exact middle of its bounding side, off the grid if need
// be, in line with doorShift, which never moves such an end.
double doorCoordinate(const RenderedRoom& room, double start, double length, double w) {
    if (!RoomShape::isBoxLike(room.shape)) return start + length / 2;
    return spanCentre(start, start + length, w);
}

// lo, hi and desired are measured across the direction of travel: y values for a corridor along x,
// x values for one along y.
Shape lineAlong(Axis along, double lo, double hi, double w, double desired) {
    const double centreLine = snapCentreLine(desired, lo, hi, w);
    if (along == Axis::X) return Shape::Horizontal{centreLine};
    return Shape::Vertical{centreLine};
}

Shape straightShape(const RenderedRoom& a, const RenderedRoom& b, double w) {
    const Overlaps o = overlaps(a, b);
    // Rooms level with each other (centres at most a corridor width apart) are joined straight
    // across; else along the band the rooms share when a corridor fits in it with 4 px to spare on
    // each side; else along the wider band, in its middle.
    if (std::abs(cy(b) - cy(a)) <= w) return lineAlong(Axis::X, o.top, o.bottom, w, (cy(a) + cy(b)) / 2);
    // Tested after the horizontal case, so rooms whose centres are within w of each other on both
    // axes get a horizontal corridor.
    if (std::abs(cx(b) - cx(a)) <= w) return lineAlong(Axis::Y, o.left, o.right, w, (cx(a) + cx(b)) / 2);
    if (o.vertical() >= w + 8) return lineAlong(Axis::X, o.top, o.bottom, w, (o.top + o.bottom) / 2);
    if (o.horizontal() >= w + 8) return lineAlong(Axis::Y, o.left, o.right, w, (o.left + o.right) / 2);
    // Either extent may be negative here, and the larger one then marks the smaller gap: -10
    // vertically against -50 horizontally gives a corridor along x. A band narrower than w has no
    // grid position, so the line stays at the middle of the band or gap.
    if (o.vertical() >= o.horizontal()) return lineAlong(Axis::X, o.top, o.bottom, w, (o.top + o.bottom) / 2);
    return lineAlong(Axis::Y, o.left, o.right, w, (o.left + o.right) / 2);
}

double doorShift(const model::Connection& connection, bool fromEnd, const RoomShape& shape) {
    if (!RoomShape::isBoxLike(shape)) return 0.0;
    const model::DoorSpec& spec = fromEnd ? connection.fromDoor : CorridorEnds::toSpec(connection);
    return spec.position * CellSize;
}

namespace {
// corridorPiece appended to out.
void appendPiece(std::vector<CorridorRect>& out, Axis along, double start, double across, double length, double w,
                 bool jog) {
    // Dropping short pieces also covers rooms that overlap: with CorridorInset taken at both ends,
    // an overlap of 6 px leaves length 0 and no piece. Callers must therefore accept an empty
    // list, or a Z with fewer than three pieces.
    if (length > 1.0) out.push_back(AxisGeometry{along}.rect(start, across, length, w, jog));
}
} // namespace

std::vector<CorridorRect> corridorPiece(Axis along, double start, double across, double length, double w, bool jog) {
    std::vector<CorridorRect> out;
    appendPiece(out, along, start, across, length, w, jog);
    return out;
}

void appendRectsAlong(std::vector<CorridorRect>& out, const model::Connection& connection, const RenderedRoom& a,
                      const RenderedRoom& b, double centreLine, Axis along) {
    const AxisGeometry axis{along};
    const double w = widthPx(connection);
    // Each end reaches CorridorInset into its room through the wall that faces the other room.
    double endA, endB;
    // The centres decide which walls face each other, and equal centres count as b lying beyond a.
    // With a ending at 100 and b starting at 160, the ends are 97 and 163.
    if (axis.centre(b) >= axis.centre(a)) {
        endA = axis.end(a) - CorridorInset;
        endB = axis.start(b) + CorridorInset;
    } else {
        endA = axis.start(a) + CorridorInset;
        endB = axis.end(b) - CorridorInset;
    }
    // The door shifts may move the two ends off the centre line, each along its own wall.
    const bool crossIsX = along == Axis::Y;
    const double acrossA = shiftedEnd(a, crossIsX, centreLine, doorShift(connection, true, a.shape), w);
    const double acrossB = shiftedEnd(b, crossIsX, centreLine, doorShift(connection, false, b.shape), w);
    // endB is below endA when b lies before a, and can be so for overlapping rooms too; sorting
    // them keeps the piece lengths from going negative.
    const double lo = std::min(endA, endB), hi = std::max(endA, endB);
    if (std::abs(acrossA - acrossB) < 0.5) return appendPiece(out, along, lo, acrossA - w / 2, hi - lo, w, false);
    // Ends apart: a Z, whose cross piece (the jog) sits on a grid line near the middle, 3 px clear of
    // both ends.
    const double jog = snapCentreLine((lo + hi) / 2, lo + 3, hi - 3, w);
    // Pairs each cross position with the end it belongs to after the sort. Without this, a
    // connection whose b lies left of or above a would have the two legs of its Z swapped.
    const double acrossLow = endA <= endB ? acrossA : acrossB;
    const double acrossHigh = endA <= endB ? acrossB : acrossA;
    appendPiece(out, along, lo, acrossLow - w / 2, jog - lo, w, false);
    // The cross piece runs along the other axis, so its start is a cross position and its side is
    // measured from the jog line. It reaches half a width past both leg lines to fill the corners:
    // lines at 100 and 140 with w 20 give 90..150, the full width of both legs.
    appendPiece(out, axis.other().axis, std::min(acrossA, acrossB) - w / 2, jog - w / 2,
                std::abs(acrossB - acrossA) + w, w, true);
    appendPiece(out, along, jog, acrossHigh - w / 2, hi - jog, w, false);
}

std::vector<CorridorRect> shapeRects(const model::Connection& connection, const RenderedRoom& a,
                                     const RenderedRoom& b, const Shape& shape) {
    std::vector<CorridorRect> out;
    appendShapeRects(out, connection, a, b, shape);
    return out;
}

void appendShapeRects(std::vector<CorridorRect>& out, const model::Connection& connection, const RenderedRoom& a,
                      const RenderedRoom& b, const Shape& shape) {
    if (const auto* h = shape.getIf<Shape::Horizontal>()) return appendRectsAlong(out, connection, a, b, h->y, Axis::X);
    // Shape holds one of two cases, so after the Horizontal test this get finds a Vertical.
    appendRectsAlong(out, connection, a, b, shape.get<Shape::Vertical>().x, Axis::Y);
}

// The legs are built directly (no minimum length); a leg that would come out with a negative extent
// is kept as the same area with positive extents so no negative size reaches the picture.
LRoute lRoute(const model::Connection& connection, const RenderedRoom& a, const RenderedRoom& b, double w,
              Axis firstLeg) {
    // Written once for both orders: first and second stand for x and y or the reverse, and a leg's
    // line is a coordinate on the other leg's axis.
    const AxisGeometry first{firstLeg};
    const AxisGeometry second = first.other();
    // The first leg leaves a's wall at its door spot and runs to the second leg's line, which meets
    // b's wall at its door spot.
    const double firstLine = doorCoordinate(a, second.start(a), second.extent(a), w);
    const double secondLine = doorCoordinate(b, first.start(b), first.extent(b), w);
    const bool firstForward = secondLine > first.centre(a);
    // The first leg runs half a width past the second leg's line so that the corner is filled.
    // With a spanning 0..100, the line at 200 and w 20, it covers 97..210.
    const double firstFrom = firstForward ? first.end(a) - CorridorInset : secondLine - w / 2;
    const double firstTo = firstForward ? secondLine + w / 2 : first.start(a) + CorridorInset;
    // The extent turns negative when the second line falls inside a beyond its centre: for a line
    // at 60 in the same room the leg would run from 97 to 70, and it is kept as 70..97.
    const CorridorRect firstRect = normalised(first.rect(firstFrom, firstLine - w / 2, firstTo - firstFrom, w, false));
    const bool secondForward = firstLine < second.centre(b);
    // Starts on the far side of the first leg's line, so both legs cover the corner square.
    const double secondFrom = secondForward ? firstLine - w / 2 : second.end(b) - CorridorInset;
    const double secondTo = secondForward ? second.start(b) + CorridorInset : firstLine + w / 2;
    const CorridorRect secondRect =
        normalised(second.rect(secondFrom, secondLine - w / 2, secondTo - secondFrom, w, false));
    // The door points use the wall itself and not the leg's end, which lies CorridorInset further
    // inside the room.
    const Vec2 fromPoint = first.point(firstForward ? first.end(a) : first.start(a), firstLine);
    const Vec2 toPoint = second.point(secondForward ? second.start(b) : second.end(b), secondLine);
    return LRoute{{firstRect, secondRect},
                  lRouteDoors(connection, w, fromPoint, first.heading(firstForward), toPoint,
                              second.heading(secondForward))};
}

std::optional<CorridorChoice> chooseCorridor(const model::Connection& connection, const RenderedRoom& a,
                                             const RenderedRoom& b, const RoomsById& roomsById,
                                             const FixedIds& fixedIds) {
    // Nothing is chosen for a connection with its own path or with an end that is not fixed;
    // corridorRoute deals with the path before calling and otherwise falls back to a straight
    // corridor.
    if (!connection.path.empty() || !fixedIds.contains(connection.from) || !fixedIds.contains(connection.to))
        return std::nullopt;
    const double w = widthPx(connection);
    const Overlaps o = overlaps(a, b);
    // A straight corridor needs only a band as wide as itself here, without the 8 px to spare that
    // straightShape looks for.
    if (o.vertical() >= w || o.horizontal() >= w) {
        if (!RoomShape::isBoxLike(a.shape) || !RoomShape::isBoxLike(b.shape)) return straightShape(a, b, w);
        // Box-like rooms centre the corridor on the whole squares of the shared band, even when
        // their centres are nearly level and straightShape would aim between the centres.
        if (o.vertical() >= w) return Shape{Shape::Horizontal{spanCentre(o.top, o.bottom, w)}};
        return Shape{Shape::Vertical{spanCentre(o.left, o.right, w)}};
    }
    // Neither shares a band wide enough: an L, leaving a along x unless leaving along y first
    // crosses fewer other rooms.
    LRoute alongXFirst = lRoute(connection, a, b, w, Axis::X);
    LRoute alongYFirst = lRoute(connection, a, b, w, Axis::Y);
    // Strictly fewer, so a tie, including no hits on either route, keeps the route that leaves
    // along x.
    if (legHits(alongYFirst.rects, a, b, roomsById) < legHits(alongXFirst.rects, a, b, roomsById)) return alongYFirst;
    return alongXFirst;
}

// Carries a corridor end on from the room's bounding box to its curved wall. The end is recognised
// by its position, within 0.5 px of CorridorInset inside a side of the box, so this depends on the
// routing placing its ends exactly there; other pieces come back unchanged.
CorridorRect trimRectAtDisc(const CorridorRect& rect, const RenderedRoom& room) {
    CorridorRect p = rect;
    if (p.horizontal) {
        // The piece must share some height with the room; otherwise one passing above or below
        // that happens to end at the same x would be changed too.
        if (p.y < room.y + room.height && room.y < p.y + p.h) {
            if (std::abs(p.x + p.w - (room.x + CorridorInset)) < 0.5) {
                // The piece enters from the left, so only its right end moves.
                p.w += DiscGeometry::maxInset(room, WallSide::West, p.y + p.h / 2, p.h);
            } else if (std::abs(p.x - (room.x + room.width - CorridorInset)) < 0.5) {
                const double d = DiscGeometry::maxInset(room, WallSide::East, p.y + p.h / 2, p.h);
                // Moving the start back and widening by the same amount keeps the far end in
                // place: x 97 and w 66 with an inset of 10 become 87 and 76, still ending at 163.
                p.x -= d;
                p.w += d;
            }
        }
    } else if (p.x < room.x + room.width && room.x < p.x + p.w) {
        // The same two cases for a vertical piece, entering from above and then from below.
        if (std::abs(p.y + p.h - (room.y + CorridorInset)) < 0.5) {
            p.h += DiscGeometry::maxInset(room, WallSide::North, p.x + p.w / 2, p.w);
        } else if (std::abs(p.y - (room.y + room.height - CorridorInset)) < 0.5) {
            const double d = DiscGeometry::maxInset(room, WallSide::South, p.x + p.w / 2, p.w);
            p.y -= d;
            p.h += d;
        }
    }
    return p;
}

std::vector<CorridorRect> trimAtDiscs(std::vector<CorridorRect> rects, std::span<const RenderedRoom* const> rooms) {
    std::vector<const RenderedRoom*> discs;
    for (const RenderedRoom* r : rooms)
        if (RoomShape::isDisc(r->shape)) discs.push_back(r);
    if (discs.empty()) return rects;
    // The discs are applied in turn to the same piece. Each one moves only the end at its own
    // wall, so a single piece between two round rooms is still recognised at its other end.
    for (CorridorRect& piece : rects)
        for (const RenderedRoom* d : discs) piece = trimRectAtDisc(piece, *d);
    return rects;
}

namespace {

// The corridor between a and b, with its doors only when they are wanted: placement asks for the
// pieces alone many times, the drawing for both once.
ConnectionRoute corridorRoute(const model::Connection& connection, const RenderedRoom& a, const RenderedRoom& b,
                              const RoomsById& roomsById, const FixedIds& fixedIds, bool withDoors) {
    // An explicit path comes before any automatic choice, for the pieces and the doors alike.
    if (!connection.path.empty())
        return ConnectionRoute{pathRects(connection, a, b),
                               withDoors ? pathDoors(connection, a, b) : std::vector<RenderedDoor>{}};
    const std::optional<CorridorChoice> choice = chooseCorridor(connection, a, b, roomsById, fixedIds);
    if (choice && std::holds_alternative<LRoute>(*choice)) {
        LRoute lRoute = std::get<LRoute>(*choice);
        // lRoute builds its doors together with its legs, so they are returned here even when
        // withDoors is false; connectionPieces simply takes the pieces.
        return ConnectionRoute{std::move(lRoute.rects), std::move(lRoute.doors)};
    }
    // One shape feeds both the pieces and the doors, so the doors follow the line the corridor was
    // drawn on.
    const Shape shape = choice ? std::get<Shape>(*choice) : straightShape(a, b, widthPx(connection));
    return ConnectionRoute{shapeRects(connection, a, b, shape),
                           withDoors ? straightDoors(connection, a, b, shape) : std::vector<RenderedDoor>{}};
}

} // namespace

ConnectionRoute routeConnection(const model::Connection& connection, const RenderedRoom& a, const RenderedRoom& b,
                                const RoomsById& roomsById, const FixedIds& fixedIds) {
    return corridorRoute(connection, a, b, roomsById, fixedIds, true);
}

std::vector<CorridorRect> connectionPieces(const model::Connection& connection, const RoomsById& roomsById,
                                           const FixedIds& fixedIds) {
    // Both ends must already be placed in roomsById.
    const RenderedRoom& a = roomsById.at(connection.from);
    const RenderedRoom& b = roomsById.at(connection.to);
    const std::array<const RenderedRoom*, 2> ends{&a, &b};
    // Applies the same trimming as layOutConnection, to the connection's own two rooms only, so
    // the pieces match the ones laid out.
    return trimAtDiscs(corridorRoute(connection, a, b, roomsById, fixedIds, false).pieces, ends);
}

LaidOutConnection layOutConnection(const model::Connection& connection, int index, const RoomsById& roomsById,
                                   const FixedIds& fixedIds) {
    const RenderedRoom& a = roomsById.at(connection.from);
    const RenderedRoom& b = roomsById.at(connection.to);
    ConnectionRoute route = routeConnection(connection, a, b, roomsById, fixedIds);
    // At a curved wall the pieces reach on to the wall and the doors sit on it.
    const std::array<const RenderedRoom*, 2> ends{&a, &b};
    std::vector<CorridorRect> pieces = trimAtDiscs(std::move(route.pieces), ends);
    for (const RenderedRoom* room : ends) {
        if (!RoomShape::isDisc(room->shape)) continue;
        for (RenderedDoor& d : route.doors) d = doorAtDisc(d, *room);
    }
    // The doors are numbered after doorAtDisc has replaced them and before they are moved into the
    // result.
    for (RenderedDoor& d : route.doors) d.connectionIndex = index;
    // The corridor takes its door type from the from end alone; the to end's door does not affect
    // it.
    return LaidOutConnection{RenderedCorridor{connection.from, connection.to, connection.fromDoor.doorType,
                                              std::move(pieces), connection.layer, index, connection.items,
                                              {}},  // window spots: settled once every door is laid out
                             std::move(route.doors)};
}

bool corridorHitsRoom(const model::Connection& connection, const std::vector<CorridorRect>& rects,
                      const RenderedRoom& room) {
    // The connection's own rooms need the wider allowance because a corridor normally enters them
    // by CorridorInset: for a room spanning 0..100, a piece from 97 overlaps by 3 px and passes,
    // while one from 80 overlaps by 20 px and is a hit if it is also more than 8 px deep in y.
    if (room.name == connection.from || room.name == connection.to) {
        return std::any_of(rects.begin(), rects.end(), [&room](const CorridorRect& r) {
            return std::min(r.x + r.w, room.x + room.width) - std::max(r.x, room.x) > 8 &&
                   std::min(r.y + r.h, room.y + room.height) - std::max(r.y, room.y) > 8;
        });
    }
    return std::any_of(rects.begin(), rects.end(), [&room](const CorridorRect& r) { return legOverlaps(r, room); });
}

bool corridorHitsAny(const model::Connection& connection, const RenderedRoom& from, const RenderedRoom& to,
                     const RoomsById& others, std::vector<CorridorRect>& pieces) {
    // Overwrites pieces, so a caller cannot keep an earlier result in the same buffer.
    corridorPiecesInto(pieces, connection, from, to);
    // The two ends are tested directly because a candidate room need not be in others yet; this
    // also settles many cases before the index is queried.
    if (corridorHitsRoom(connection, pieces, from) || corridorHitsRoom(connection, pieces, to)) return true;
    for (const CorridorRect& p : pieces) {
        // The index is asked piece by piece, and the exact test runs inside the query so that the
        // search can stop at the first hit. The ends are skipped by name, having been tested above
        // with their own allowance.
        const bool hit = others.any(boxOf(normalised(p)), [&](const RenderedRoom& q) {
            return q.name != connection.from && q.name != connection.to && legOverlaps(p, q);
        });
        if (hit) return true;
    }
    return false;
}

} // namespace quorvel::dungeon::LayoutEngine
