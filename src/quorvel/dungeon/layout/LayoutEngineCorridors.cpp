// Corridor shapes and routing: straight, Z-shaped and L-shaped corridors between placed rooms,
// trimmed at curved walls, and the corridor test placement uses to reject candidates.
#include "quorvel/dungeon/layout/CorridorEnds.hpp"
#include "quorvel/dungeon/layout/DiscGeometry.hpp"
#include "quorvel/dungeon/layout/LayoutEngine.hpp"

#include <algorithm>
#include <cmath>

namespace quorvel::layout::LayoutEngine {

using CorridorEnds::cx;
using CorridorEnds::cy;
using CorridorEnds::normalised;
using CorridorEnds::shiftedEnd;
using CorridorEnds::widthPx;
using dsl::RoomShape;
using dsl::WallSide;
using LayoutConstants::CellSize;

namespace {

bool isWhole(double n) { return std::abs(n - std::nearbyint(n)) <= 1e-6; }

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
    return r.x < q.x + q.width - 1 && r.x + r.w > q.x + 1 && r.y < q.y + q.height - 1 && r.y + r.h > q.y + 1;
}

SpatialIndex::Box boxOf(const CorridorRect& r) { return SpatialIndex::Box{r.x, r.y, r.x + r.w, r.y + r.h}; }

// How many rooms other than the connection's own that the legs overlap.
int legHits(const std::vector<CorridorRect>& legs, const RenderedRoom& a, const RenderedRoom& b,
            const RoomsById& rooms) {
    if (legs.empty()) return 0;
    SpatialIndex::Box box = boxOf(normalised(legs.front()));
    for (const CorridorRect& l : legs) {
        const SpatialIndex::Box lb = boxOf(normalised(l));
        box = SpatialIndex::Box{std::min(box.x0, lb.x0), std::min(box.y0, lb.y0), std::max(box.x1, lb.x1),
                                std::max(box.y1, lb.y1)};
    }
    int count = 0;
    for (const RenderedRoom* q : rooms.near(box)) {
        if (q->name == a.name || q->name == b.name) continue;
        if (std::any_of(legs.begin(), legs.end(), [q](const CorridorRect& l) { return legOverlaps(l, *q); }))
            ++count;
    }
    return count;
}

std::vector<CorridorRect> corridorPieces(const dsl::Connection& connection, const RenderedRoom& a,
                                         const RenderedRoom& b) {
    if (!connection.path.empty()) return pathRects(connection, a, b);
    return shapeRects(connection, a, b, straightShape(a, b, widthPx(connection)));
}

} // namespace

double snapCentreLine(double desired, double lo, double hi, double w) {
    const double n = w / CellSize;
    if (!isWhole(n)) return desired;
    const double kMin = std::ceil((lo + w / 2) / CellSize - n / 2 - 1e-6);
    const double kMax = std::floor((hi - w / 2) / CellSize - n / 2 + 1e-6);
    if (kMin > kMax) return desired;
    double k = std::ceil(desired / CellSize - n / 2 - 0.5 - 1e-6);
    k = std::min(kMax, std::max(kMin, k));
    return (k + n / 2) * CellSize;
}

double spanCentre(double lo, double hi, double w) {
    const double n = w / CellSize;
    const double k0 = std::ceil(lo / CellSize - 1e-6);
    const double k1 = std::floor(hi / CellSize + 1e-6);
    const double free = k1 - k0 - n;
    if (free < 0 || !isWhole(n)) return (lo + hi) / 2;
    return w / 2 + CellSize * (k0 + std::floor(free / 2));
}

double doorCoordinate(const RenderedRoom& room, double start, double length, double w) {
    if (!RoomShape::isBoxLike(room.shape)) return start + length / 2;
    return spanCentre(start, start + length, w);
}

Shape horizontalLine(double lo, double hi, double w, double desired) {
    return Shape::Horizontal{snapCentreLine(desired, lo, hi, w)};
}

Shape verticalLine(double lo, double hi, double w, double desired) {
    return Shape::Vertical{snapCentreLine(desired, lo, hi, w)};
}

Shape straightShape(const RenderedRoom& a, const RenderedRoom& b, double w) {
    const Overlaps o = overlaps(a, b);
    if (std::abs(cy(b) - cy(a)) <= w) return horizontalLine(o.top, o.bottom, w, (cy(a) + cy(b)) / 2);
    if (std::abs(cx(b) - cx(a)) <= w) return verticalLine(o.left, o.right, w, (cx(a) + cx(b)) / 2);
    if (o.vertical() >= w + 8) return horizontalLine(o.top, o.bottom, w, (o.top + o.bottom) / 2);
    if (o.horizontal() >= w + 8) return verticalLine(o.left, o.right, w, (o.left + o.right) / 2);
    if (o.vertical() >= o.horizontal()) return horizontalLine(o.top, o.bottom, w, (o.top + o.bottom) / 2);
    return verticalLine(o.left, o.right, w, (o.left + o.right) / 2);
}

double doorShift(const dsl::Connection& connection, bool fromEnd, const RoomShape& shape) {
    if (!RoomShape::isBoxLike(shape)) return 0.0;
    const dsl::DoorSpec& spec = fromEnd ? connection.fromDoor : CorridorEnds::toSpec(connection);
    return spec.position * CellSize;
}

std::vector<CorridorRect> horizontalPiece(double x, double y, double length, double w, bool jog) {
    if (length > 1.0) return {CorridorRect{x, y, length, w, true, jog}};
    return {};
}

std::vector<CorridorRect> verticalPiece(double x, double y, double w, double length, bool jog) {
    if (length > 1.0) return {CorridorRect{x, y, w, length, false, jog}};
    return {};
}

namespace {
void append(std::vector<CorridorRect>& out, std::vector<CorridorRect> more) {
    out.insert(out.end(), more.begin(), more.end());
}
} // namespace

std::vector<CorridorRect> verticalRects(const dsl::Connection& connection, const RenderedRoom& a,
                                        const RenderedRoom& b, double c) {
    const double w = widthPx(connection);
    double dA, dB;
    if (cy(b) >= cy(a)) {
        dA = a.y + a.height - CorridorInset;
        dB = b.y + CorridorInset;
    } else {
        dA = a.y + CorridorInset;
        dB = b.y + b.height - CorridorInset;
    }
    const double o = shiftedEnd(a, true, c, doorShift(connection, true, a.shape), w);
    const double c2 = shiftedEnd(b, true, c, doorShift(connection, false, b.shape), w);
    const double lo = std::min(dA, dB), hi = std::max(dA, dB);
    if (std::abs(o - c2) < 0.5) return verticalPiece(o - w / 2, lo, w, hi - lo, false);
    const double j = snapCentreLine((lo + hi) / 2, lo + 3, hi - 3, w);
    const double p1 = dA <= dB ? o : c2;
    const double p2 = dA <= dB ? c2 : o;
    std::vector<CorridorRect> out;
    append(out, verticalPiece(p1 - w / 2, lo, w, j - lo, false));
    append(out, horizontalPiece(std::min(o, c2) - w / 2, j - w / 2, std::abs(c2 - o) + w, w, true));
    append(out, verticalPiece(p2 - w / 2, j, w, hi - j, false));
    return out;
}

std::vector<CorridorRect> horizontalRects(const dsl::Connection& connection, const RenderedRoom& a,
                                          const RenderedRoom& b, double c) {
    const double w = widthPx(connection);
    double dA, dB;
    if (cx(b) >= cx(a)) {
        dA = a.x + a.width - CorridorInset;
        dB = b.x + CorridorInset;
    } else {
        dA = a.x + CorridorInset;
        dB = b.x + b.width - CorridorInset;
    }
    const double o = shiftedEnd(a, false, c, doorShift(connection, true, a.shape), w);
    const double c2 = shiftedEnd(b, false, c, doorShift(connection, false, b.shape), w);
    const double lo = std::min(dA, dB), hi = std::max(dA, dB);
    if (std::abs(o - c2) < 0.5) return horizontalPiece(lo, o - w / 2, hi - lo, w, false);
    const double j = snapCentreLine((lo + hi) / 2, lo + 3, hi - 3, w);
    const double p1 = dA <= dB ? o : c2;
    const double p2 = dA <= dB ? c2 : o;
    std::vector<CorridorRect> out;
    append(out, horizontalPiece(lo, p1 - w / 2, j - lo, w, false));
    append(out, verticalPiece(j - w / 2, std::min(o, c2) - w / 2, w, std::abs(c2 - o) + w, true));
    append(out, horizontalPiece(j, p2 - w / 2, hi - j, w, false));
    return out;
}

std::vector<CorridorRect> shapeRects(const dsl::Connection& connection, const RenderedRoom& a,
                                     const RenderedRoom& b, const Shape& shape) {
    if (const auto* h = shape.getIf<Shape::Horizontal>()) return horizontalRects(connection, a, b, h->y);
    return verticalRects(connection, a, b, shape.get<Shape::Vertical>().x);
}

// The legs are built directly (no minimum length); a leg that would come out with a negative extent
// is kept as the same area with positive extents so no negative size reaches the picture.
LRoute lRouteVerticalFirst(const dsl::Connection& connection, const RenderedRoom& a, const RenderedRoom& b,
                           double w) {
    const double bx = doorCoordinate(a, a.x, a.width, w);
    const double dy = doorCoordinate(b, b.y, b.height, w);
    const bool down = dy > cy(a);
    const double y1 = down ? a.y + a.height - CorridorInset : dy - w / 2;
    const double y2 = down ? dy + w / 2 : a.y + CorridorInset;
    const CorridorRect vertical = normalised(CorridorRect{bx - w / 2, y1, w, y2 - y1, false, false});
    const bool east = bx < cx(b);
    const double x1 = east ? bx - w / 2 : b.x + b.width - CorridorInset;
    const double x2 = east ? b.x + CorridorInset : bx + w / 2;
    const CorridorRect horizontal = normalised(CorridorRect{x1, dy - w / 2, x2 - x1, w, true, false});
    const Vec2 fromPoint = down ? Vec2{bx, a.y + a.height} : Vec2{bx, a.y};
    const Vec2 toPoint = east ? Vec2{b.x, dy} : Vec2{b.x + b.width, dy};
    return LRoute{{vertical, horizontal},
                  lRouteDoors(connection, w, fromPoint, down ? WallSide::South : WallSide::North, toPoint,
                              east ? WallSide::East : WallSide::West)};
}

LRoute lRouteHorizontalFirst(const dsl::Connection& connection, const RenderedRoom& a, const RenderedRoom& b,
                             double w) {
    const double by = doorCoordinate(a, a.y, a.height, w);
    const double dx = doorCoordinate(b, b.x, b.width, w);
    const bool east = dx > cx(a);
    const double x1 = east ? a.x + a.width - CorridorInset : dx - w / 2;
    const double x2 = east ? dx + w / 2 : a.x + CorridorInset;
    const CorridorRect horizontal = normalised(CorridorRect{x1, by - w / 2, x2 - x1, w, true, false});
    const bool down = by < cy(b);
    const double y1 = down ? by - w / 2 : b.y + b.height - CorridorInset;
    const double y2 = down ? b.y + CorridorInset : by + w / 2;
    const CorridorRect vertical = normalised(CorridorRect{dx - w / 2, y1, w, y2 - y1, false, false});
    const Vec2 fromPoint = east ? Vec2{a.x + a.width, by} : Vec2{a.x, by};
    const Vec2 toPoint = down ? Vec2{dx, b.y} : Vec2{dx, b.y + b.height};
    return LRoute{{horizontal, vertical},
                  lRouteDoors(connection, w, fromPoint, east ? WallSide::East : WallSide::West, toPoint,
                              down ? WallSide::South : WallSide::North)};
}

std::optional<CorridorChoice> chooseCorridor(const dsl::Connection& connection, const RenderedRoom& a,
                                             const RenderedRoom& b, const RoomsById& roomsById,
                                             const FixedIds& fixedIds) {
    if (!connection.path.empty() || !fixedIds.contains(connection.from) || !fixedIds.contains(connection.to))
        return std::nullopt;
    const double w = widthPx(connection);
    const Overlaps o = overlaps(a, b);
    if (o.vertical() >= w || o.horizontal() >= w) {
        if (!RoomShape::isBoxLike(a.shape) || !RoomShape::isBoxLike(b.shape)) return straightShape(a, b, w);
        if (o.vertical() >= w) return Shape{Shape::Horizontal{spanCentre(o.top, o.bottom, w)}};
        return Shape{Shape::Vertical{spanCentre(o.left, o.right, w)}};
    }
    LRoute h = lRouteHorizontalFirst(connection, a, b, w);
    LRoute v = lRouteVerticalFirst(connection, a, b, w);
    if (legHits(v.rects, a, b, roomsById) < legHits(h.rects, a, b, roomsById)) return v;
    return h;
}

CorridorRect trimRectAtDisc(const CorridorRect& rect, const RenderedRoom& room) {
    CorridorRect p = rect;
    if (p.horizontal) {
        if (p.y < room.y + room.height && room.y < p.y + p.h) {
            if (std::abs(p.x + p.w - (room.x + CorridorInset)) < 0.5) {
                p.w += DiscGeometry::maxInset(room, WallSide::West, p.y + p.h / 2, p.h);
            } else if (std::abs(p.x - (room.x + room.width - CorridorInset)) < 0.5) {
                const double d = DiscGeometry::maxInset(room, WallSide::East, p.y + p.h / 2, p.h);
                p.x -= d;
                p.w += d;
            }
        }
    } else if (p.x < room.x + room.width && room.x < p.x + p.w) {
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
    for (CorridorRect& piece : rects)
        for (const RenderedRoom* d : discs) piece = trimRectAtDisc(piece, *d);
    return rects;
}

RenderedCorridor routeCorridor(const dsl::Connection& connection, const RoomsById& roomsById,
                               const FixedIds& fixedIds) {
    const RenderedRoom& a = roomsById.at(connection.from);
    const RenderedRoom& b = roomsById.at(connection.to);
    std::vector<CorridorRect> pieces;
    if (!connection.path.empty()) {
        pieces = pathRects(connection, a, b);
    } else if (auto choice = chooseCorridor(connection, a, b, roomsById, fixedIds)) {
        if (const Shape* s = std::get_if<Shape>(&*choice))
            pieces = shapeRects(connection, a, b, *s);
        else
            pieces = std::get<LRoute>(*choice).rects;
    } else {
        pieces = shapeRects(connection, a, b, straightShape(a, b, widthPx(connection)));
    }
    const std::array<const RenderedRoom*, 2> ends{&a, &b};
    pieces = trimAtDiscs(std::move(pieces), ends);
    return RenderedCorridor{connection.from, connection.to, connection.fromDoor.doorType, std::move(pieces),
                            connection.layer, -1, connection.items};
}

RenderedCorridor renderCorridor(const dsl::Connection& connection, int index, const RoomsById& roomsById,
                                const FixedIds& fixedIds) {
    RenderedCorridor c = routeCorridor(connection, roomsById, fixedIds);
    c.index = index;
    return c;
}

bool corridorHitsRoom(const dsl::Connection& connection, const std::vector<CorridorRect>& rects,
                      const RenderedRoom& room) {
    if (room.name == connection.from || room.name == connection.to) {
        return std::any_of(rects.begin(), rects.end(), [&room](const CorridorRect& r) {
            return std::min(r.x + r.w, room.x + room.width) - std::max(r.x, room.x) > 8 &&
                   std::min(r.y + r.h, room.y + room.height) - std::max(r.y, room.y) > 8;
        });
    }
    return std::any_of(rects.begin(), rects.end(), [&room](const CorridorRect& r) { return legOverlaps(r, room); });
}

int corridorHitCount(const dsl::Connection& connection, const RenderedRoom& a, const RenderedRoom& b,
                     const RoomsById& others) {
    const std::vector<CorridorRect> pieces = corridorPieces(connection, a, b);
    int count = (corridorHitsRoom(connection, pieces, a) ? 1 : 0) + (corridorHitsRoom(connection, pieces, b) ? 1 : 0);
    if (pieces.empty()) return count;
    SpatialIndex::Box box = boxOf(normalised(pieces.front()));
    for (const CorridorRect& p : pieces) {
        const SpatialIndex::Box pb = boxOf(normalised(p));
        box = SpatialIndex::Box{std::min(box.x0, pb.x0), std::min(box.y0, pb.y0), std::max(box.x1, pb.x1),
                                std::max(box.y1, pb.y1)};
    }
    for (const RenderedRoom* q : others.near(box)) {
        if (q->name == connection.from || q->name == connection.to) continue;
        if (corridorHitsRoom(connection, pieces, *q)) ++count;
    }
    return count;
}

namespace {
// corridorHitCount(...) > 0, stopping at the first room hit.
bool corridorHitsAny(const dsl::Connection& connection, const RenderedRoom& a, const RenderedRoom& b,
                     const RoomsById& others) {
    const std::vector<CorridorRect> pieces = corridorPieces(connection, a, b);
    if (corridorHitsRoom(connection, pieces, a) || corridorHitsRoom(connection, pieces, b)) return true;
    for (const CorridorRect& p : pieces) {
        const bool hit = others.any(boxOf(normalised(p)), [&](const RenderedRoom& q) {
            return q.name != connection.from && q.name != connection.to && legOverlaps(p, q);
        });
        if (hit) return true;
    }
    return false;
}
} // namespace

bool corridorBlocked(const std::string& candidateId, const RenderedRoom& candidate,
                     std::span<const dsl::Connection> connections, const RoomsById& placedById,
                     const RoomsById& others) {
    for (const dsl::Connection& c : connections) {
        const RenderedRoom& from = c.from == candidateId ? candidate : placedById.at(c.from);
        const RenderedRoom& to = c.to == candidateId ? candidate : placedById.at(c.to);
        if (corridorHitsAny(c, from, to, others)) return true;
    }
    return false;
}

} // namespace quorvel::layout::LayoutEngine
