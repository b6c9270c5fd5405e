#pragma once
// The curved wall of half- and quarter-disc rooms: an elliptical arc inside the room's rectangle,
// and how far that wall lies inside each side of the rectangle.
#include "quorvel/model/ModelEnums.hpp"
#include "quorvel/dungeon/layout/RenderedMap.hpp"
#include "quorvel/support/Vec2.hpp"

#include <optional>

namespace quorvel::dungeon::DiscGeometry {

using support::Vec2;

struct Arc {
    double cx = 0.0;
    double cy = 0.0;
    double rx = 0.0;
    double ry = 0.0;
    double startDeg = 0.0;
    double sweepDeg = 0.0;  // always positive: 180 for a half disc, 90 for a quarter disc

    // (cx + rx cos, cy + ry sin) of the angle in degrees, each coordinate rounded to three decimals
    // with ties to even; never -0.0.
    Vec2 pointAt(double angleDeg) const;

    bool operator==(const Arc&) const = default;
};

// The curved wall of a HalfDisc or QuarterDisc room; nothing for every other shape.
std::optional<Arc> arcFor(const RenderedRoom& room);

// How far the curved wall lies inside the given side at coordinate t along it (an x for North and
// South, a y for East and West); 0 for a straight side and for rooms without an arc.
double wallInset(const RenderedRoom& room, model::WallSide side, double t);

// The largest wall inset at centre - span/2, centre and centre + span/2.
double maxInset(const RenderedRoom& room, model::WallSide side, double centre, double span);

} // namespace quorvel::dungeon::DiscGeometry
