#pragma once
// Small geometry shared by corridor routing and door placement, so both compute the same numbers.
#include "quorvel/model/DungeonMap.hpp"
#include "quorvel/model/ModelEnums.hpp"
#include "quorvel/dungeon/layout/LayoutConstants.hpp"
#include "quorvel/dungeon/layout/RenderedMap.hpp"
#include "quorvel/support/Vec2.hpp"

#include <algorithm>

namespace quorvel::dungeon {

using support::Vec2;

enum class Axis { X, Y };

} // namespace quorvel::dungeon

namespace quorvel::dungeon::CorridorEnds {

inline double cx(const RenderedRoom& r) { return r.x + r.width / 2; }
inline double cy(const RenderedRoom& r) { return r.y + r.height / 2; }

// What corridor routing and door placement ask of a room and of a piece along one axis.
struct AxisGeometry {
    Axis axis;

    bool isX() const { return axis == Axis::X; }
    AxisGeometry other() const { return AxisGeometry{isX() ? Axis::Y : Axis::X}; }
    double start(const RenderedRoom& r) const { return isX() ? r.x : r.y; }
    double extent(const RenderedRoom& r) const { return isX() ? r.width : r.height; }
    double end(const RenderedRoom& r) const { return start(r) + extent(r); }
    double centre(const RenderedRoom& r) const { return isX() ? cx(r) : cy(r); }
    // The heading of a corridor along this axis toward larger coordinates (forward) or smaller.
    model::WallSide heading(bool forward) const {
        if (isX()) return forward ? model::WallSide::East : model::WallSide::West;
        return forward ? model::WallSide::South : model::WallSide::North;
    }
    // A piece w wide running `length` from `start` along this axis, its side at `across`.
    CorridorRect rect(double start, double across, double length, double w, bool jog) const {
        if (isX()) return CorridorRect{start, across, length, w, true, jog};
        return CorridorRect{across, start, w, length, false, jog};
    }
    Vec2 point(double along, double across) const { return isX() ? Vec2{along, across} : Vec2{across, along}; }
};

// Corridor width in pixels.
inline double widthPx(const model::Connection& c) { return c.width * LayoutConstants::CellSize; }

// The to end's door: its own, else the from end's.
inline const model::DoorSpec& toSpec(const model::Connection& c) { return c.toDoor ? *c.toDoor : c.fromDoor; }

// The centre line where a corridor of width w ends in a room, moved by the door shift s along the
// wall (x when alongX) and kept inside the room; the room's middle when the corridor is wider.
inline double shiftedEnd(const RenderedRoom& room, bool alongX, double c, double s, double w) {
    if (s == 0.0) return c;
    const double start = alongX ? room.x : room.y;
    const double extent = alongX ? room.width : room.height;
    if (w > extent) return start + extent / 2;
    return std::max(start + w / 2, std::min(start + extent - w / 2, c + s));
}

// A rectangle with negative extents turned into the same area with positive ones.
inline CorridorRect normalised(CorridorRect r) {
    if (r.w < 0) {
        r.x += r.w;
        r.w = -r.w;
    }
    if (r.h < 0) {
        r.y += r.h;
        r.h = -r.h;
    }
    return r;
}

} // namespace quorvel::dungeon::CorridorEnds
