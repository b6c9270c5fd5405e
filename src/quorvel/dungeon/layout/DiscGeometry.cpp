/*
 * Models the curved wall as part of an ellipse whose centre lies on the room's rectangle. arcFor
 * picks that ellipse from the shape, wallInset solves its equation at one coordinate along a side,
 * and maxInset samples wallInset over a span. Since y grows toward South, angles run from East
 * through South, and 270 or -90 degrees points North.
 */
#include "quorvel/dungeon/layout/DiscGeometry.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace quorvel::dungeon::DiscGeometry {

using support::Vec2;

using model::Corner;
using model::RoomShape;
using model::WallSide;

namespace {
// Three decimals, ties to even; adding 0.0 turns a negative zero into 0.
double round3(double v) { return std::nearbyint(v * 1000.0) / 1000.0 + 0.0; }
} // namespace

Vec2 Arc::pointAt(double angleDeg) const {
    const double t = angleDeg * std::numbers::pi / 180.0;
    return Vec2{round3(cx + rx * std::cos(t)), round3(cy + ry * std::sin(t))};
}

std::optional<Arc> arcFor(const RenderedRoom& room) {
    const double x = room.x, y = room.y, w = room.width, h = room.height;
    if (const auto* half = room.shape.getIf<RoomShape::HalfDisc>()) {
        switch (half->side) {
        // The centre is the middle of the flat South side; the sweep from 180 to 360 degrees goes
        // from the West end over the top to the East end.
        case WallSide::North: return Arc{x + w / 2, y + h, w / 2, h, 180.0, 180.0};
        case WallSide::South: return Arc{x + w / 2, y, w / 2, h, 0.0, 180.0};
        case WallSide::East: return Arc{x, y + h / 2, w, h / 2, -90.0, 180.0};
        case WallSide::West: return Arc{x + w, y + h / 2, w, h / 2, 90.0, 180.0};
        }
    }
    if (const auto* quarter = room.shape.getIf<RoomShape::QuarterDisc>()) {
        switch (quarter->corner) {
        case Corner::TopLeft: return Arc{x + w, y + h, w, h, 180.0, 90.0};
        case Corner::TopRight: return Arc{x, y + h, w, h, 270.0, 90.0};
        case Corner::BottomLeft: return Arc{x + w, y, w, h, 90.0, 90.0};
        case Corner::BottomRight: return Arc{x, y, w, h, 0.0, 90.0};
        }
    }
    return std::nullopt;
}

double wallInset(const RenderedRoom& room, WallSide side, double t) {
    const std::optional<Arc> arc = arcFor(room);
    if (!arc) return 0.0;
    const double x = room.x, y = room.y, w = room.width, h = room.height;
    // Past the ends of the ellipse d * d exceeds 1; the clamp makes the root 0 there and avoids
    // NaN, so the inset reaches the centre line.
    const auto root = [](double d) { return std::sqrt(std::max(0.0, 1.0 - d * d)); };
    switch (side) {
    case WallSide::North:
        // A centre lying on a side marks that side as straight. For a North half disc 10 wide and
        // 5 high at the origin, the centre is (5, 5): t = 2 gives a root of 0.8 and an inset of 5
        // - 4 = 1, while t = 5 gives 0.
        if (arc->cy != y) return arc->cy - arc->ry * root((t - arc->cx) / arc->rx) - y;
        return 0.0;
    case WallSide::South:
        if (arc->cy != y + h) return (y + h) - (arc->cy + arc->ry * root((t - arc->cx) / arc->rx));
        return 0.0;
    case WallSide::West:
        if (arc->cx != x) return arc->cx - arc->rx * root((t - arc->cy) / arc->ry) - x;
        return 0.0;
    case WallSide::East:
        if (arc->cx != x + w) return (x + w) - (arc->cx + arc->rx * root((t - arc->cy) / arc->ry));
        return 0.0;
    }
    return 0.0;
}

// The inset grows with distance from the arc's centre, so its largest value over the span is at an
// end. In a North half disc 10 by 5 at the origin, centre 5 and span 6 sample 2, 5 and 8, giving
// 1, 0 and 1.
double maxInset(const RenderedRoom& room, WallSide side, double centre, double span) {
    const double a = wallInset(room, side, centre - span / 2);
    const double b = wallInset(room, side, centre);
    const double c = wallInset(room, side, centre + span / 2);
    return std::max(a, std::max(b, c));
}

} // namespace quorvel::dungeon::DiscGeometry
