#pragma once
// Small geometry shared by corridor routing and door placement, so both compute the same numbers.
#include "quorvel/model/DungeonMap.hpp"
#include "quorvel/dungeon/layout/LayoutConstants.hpp"
#include "quorvel/dungeon/layout/RenderedMap.hpp"

#include <algorithm>

namespace quorvel::layout::CorridorEnds {

inline double cx(const RenderedRoom& r) { return r.x + r.width / 2; }
inline double cy(const RenderedRoom& r) { return r.y + r.height / 2; }

// Corridor width in pixels.
inline double widthPx(const dsl::Connection& c) { return c.width * LayoutConstants::CellSize; }

// The to end's door: its own, else the from end's.
inline const dsl::DoorSpec& toSpec(const dsl::Connection& c) { return c.toDoor ? *c.toDoor : c.fromDoor; }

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

} // namespace quorvel::layout::CorridorEnds
