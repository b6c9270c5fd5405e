// Free stairways and climbing passages: step lines that grow heavier toward the top, and an arrow up.
#include "quorvel/dungeon/render/SvgStringRendererDetail.hpp"

#include "quorvel/model/GridPaths.hpp"
#include "quorvel/furniture/SvgText.hpp"
#include "quorvel/support/Numbers.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace quorvel::dungeon::SvgStringRenderer {

namespace {

using model::WallSide;
using dungeon::LayoutConstants::CellSize;
using support::Vec2;

// The usual distance between two step lines of a free stairway.
constexpr double stepSpacing = 7.5;

std::string pointText(const Vec2& p) { return f1(p.x) + "," + f1(p.y); }

// The arrow head shared by stairways and climbs: a triangle 6 px long and 8 px wide with its tip at
// `tip`, pointing along the unit vector `direction`.
std::string arrowHead(const Vec2& tip, const Vec2& direction) {
    const Vec2& d = direction;
    const double baseX = tip.x - 6 * d.x, baseY = tip.y - 6 * d.y;
    return "<polygon points=\"" + f1(tip.x) + "," + f1(tip.y) + " " + f1(baseX - 4 * d.y) + "," + f1(baseY + 4 * d.x) +
           " " + f1(baseX + 4 * d.y) + "," + f1(baseY - 4 * d.x) + "\" fill=\"" + ink + "\" stroke=\"" + paper +
           "\" stroke-width=\"0.6\"/>";
}

int sign(double v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }

Vec2 moveToward(const Vec2& a, const Vec2& b, double dist) {
    const double len = std::max(std::hypot(b.x - a.x, b.y - a.y), 1e-9);
    return Vec2{a.x + (b.x - a.x) / len * dist, a.y + (b.y - a.y) / len * dist};
}

} // namespace

std::string stepWidth(double t) { return f2(0.6 + 1.4 * t); }

std::string stepLine(double x1, double y1, double x2, double y2, double t) {
    return "<line x1=\"" + f1(x1) + "\" y1=\"" + f1(y1) + "\" x2=\"" + f1(x2) + "\" y2=\"" + f1(y2) + "\" stroke=\"" +
           ink + "\" stroke-width=\"" + stepWidth(t) + "\"/>";
}

namespace {

// The box around an outline of at least one point.
struct Bounds {
    double minX = 0.0, maxX = 0.0, minY = 0.0, maxY = 0.0;
};

Bounds boundsOf(const std::vector<Vec2>& points) {
    Bounds box{points[0].x, points[0].x, points[0].y, points[0].y};
    for (const Vec2& p : points) {
        box.minX = std::min(box.minX, p.x), box.maxX = std::max(box.maxX, p.x);
        box.minY = std::min(box.minY, p.y), box.maxY = std::max(box.maxY, p.y);
    }
    return box;
}

// A stairway's steps run across the way up: horizontal lines when it climbs north or south.
bool hasHorizontalSteps(WallSide up) { return up == WallSide::North || up == WallSide::South; }

// The step lines across the box, about stepSpacing apart and none on its edges (none at all when the
// box is shorter than about two spacings), heavier toward the top side.
std::vector<std::string> stairwaySteps(WallSide up, const Bounds& box) {
    const bool horizontal = hasHorizontalSteps(up);
    const double lo = horizontal ? box.minY : box.minX, hi = horizontal ? box.maxY : box.maxX;
    std::int64_t sections = std::isfinite(hi - lo) ? support::roundHalfUp((hi - lo) / stepSpacing) : 1;
    if (sections < 2) sections = 1;
    sections = std::min(sections, maxLoopSteps);
    const bool topAtLo = up == WallSide::North || up == WallSide::West;
    std::vector<std::string> steps;
    for (std::int64_t i = 1; i < sections; ++i) {
        const double at = lo + (static_cast<double>(i) * (hi - lo)) / static_cast<double>(sections);
        const double weight = topAtLo ? (hi - at) / (hi - lo) : (at - lo) / (hi - lo);
        steps.push_back(horizontal ? stepLine(box.minX, at, box.maxX, at, weight)
                                   : stepLine(at, box.minY, at, box.maxY, weight));
    }
    return steps;
}

// The arrow through the middle of the box pointing up the stairs, 70% of the box long, on a white halo.
std::string stairwayArrow(WallSide up, const Bounds& box) {
    Vec2 direction{0, -1};
    switch (up) {
        case WallSide::North: direction = {0, -1}; break;
        case WallSide::South: direction = {0, 1}; break;
        case WallSide::East: direction = {1, 0}; break;
        case WallSide::West: direction = {-1, 0}; break;
    }
    const double halfLength = hasHorizontalSteps(up) ? 0.35 * (box.maxY - box.minY) : 0.35 * (box.maxX - box.minX);
    const Vec2 middle{(box.minX + box.maxX) / 2, (box.minY + box.maxY) / 2};
    const Vec2 tail{middle.x - halfLength * direction.x, middle.y - halfLength * direction.y};
    const Vec2 tip{middle.x + halfLength * direction.x, middle.y + halfLength * direction.y};
    const std::string line =
        "<line x1=\"" + f1(tail.x) + "\" y1=\"" + f1(tail.y) + "\" x2=\"" + f1(tip.x) + "\" y2=\"" + f1(tip.y);
    return line + "\" stroke=\"" + paper + "\" stroke-width=\"3.5\"/>" + line + "\" stroke=\"" + ink +
           "\" stroke-width=\"1\"/>" + arrowHead(tip, direction);
}

} // namespace

std::string stairwayClipId(const dungeon::RenderedStairway& s) {
    if (s.points.empty()) return "clip-stairs";
    const Bounds box = boundsOf(s.points);
    return "clip-stairs-" + intText(box.minX) + "-" + intText(box.minY) + "-" + intText(box.maxX) + "-" +
           intText(box.maxY);
}

std::string stairway(const dungeon::RenderedStairway& s, DocumentIds& ids) {
    if (s.points.empty()) return "";
    const Bounds box = boundsOf(s.points);
    const std::string id = esc(ids.claim(stairwayClipId(s)));
    const std::string path = polygonPath(s.points);
    const std::string steps = join(stairwaySteps(s.up, box), "\n");
    return "<g class=\"stairway\"><clipPath id=\"" + id + "\"><path d=\"" + path + "\"/></clipPath>\r\n<path d=\"" +
           path + "\" fill=\"" + paper + "\"/>\r\n<g clip-path=\"url(#" + id + ")\">" + steps + "</g>\r\n<path d=\"" + path + "\" fill=\"none\" stroke=\"" + ink + "\" stroke-width=\"0.8\"/>\r\n" +
           stairwayArrow(s.up, box) + "</g>";
}

std::string stairwaysStep(const dungeon::RenderedMap& map, DocumentIds& ids) {
    std::vector<std::string> parts;
    for (const auto& s : map.stairways) parts.push_back(stairway(s, ids));
    return join(parts, "\n");
}

namespace {

// A climbing free corridor is drawn as one long stair: step lines across it a quarter square apart,
// each heavier the higher up the climb it is; in each bend square a fan of steps turning around the
// bend's inner corner; and an arrow along its middle that points up the climb.

constexpr std::int64_t stepsPerSquare = 4;
// A quarter turn: the angle a bend's fan sweeps.
constexpr double quarterTurn = std::numbers::pi / 2;
// A fan's steps are a quarter square apart on the arc this far out from the pivot (in passage widths).
constexpr double fanSpacingRadius = 0.7;
constexpr std::int64_t fewestFanSections = 4;
// Squares the arrow keeps clear of the two ends of the path.
constexpr double arrowInset = 0.25;
// The radius of the arc around a bend's inner corner that its fan lines start from, in passage widths.
constexpr double bendArcRadius = 0.25;

// The squares a leg covers along its axis, in grid units: the edges it runs from and to in the
// direction of travel, and its edge across the axis on the side of smaller coordinates.
struct LegSpan {
    bool horizontal = true;
    std::int32_t start = 0;
    std::int32_t end = 0;
    std::int32_t fixed = 0;
};

// One straight stretch of the path, between two of its points.
struct ClimbLeg {
    LegSpan span;
    std::int64_t length = 0;    // squares from the span's start to its end
    std::int64_t distance = 0;  // squares of the path before the span, bend squares included
};

// How far up the climb a step is, from 0 at its foot to 1 at its top, for its distance in squares
// from the path's first point.
struct ClimbProgress {
    bool climbsUp = true;  // the path's first point is the foot
    double total = 1.0;    // squares from the path's first point to its last, at least 1

    double at(double distance) const {
        const double t = distance / total;
        return climbsUp ? t : 1 - t;
    }
};

// The span of leg `leg` of `legs`. The squares at the two ends of the path belong to their legs; a
// bend square belongs to neither leg meeting there, as its fan fills it.
LegSpan legSpan(std::size_t leg, std::size_t legs, const model::GridPos& from, const model::GridPos& to,
                std::int64_t width) {
    const bool horizontal = from.y == to.y;
    const std::int64_t first = horizontal ? from.x : from.y;
    const std::int64_t last = horizontal ? to.x : to.y;
    const bool backward = last < first;
    const bool startsAtPathStart = leg == 0, endsAtPathEnd = leg + 1 == legs;
    // Going forward a square's near edge is its coordinate and its far edge one width on; going
    // backward the other way round.
    const std::int64_t start = (startsAtPathStart != backward) ? first : first + width;
    const std::int64_t end = (endsAtPathEnd == backward) ? last : last + width;
    return LegSpan{horizontal, support::clampToInt32(start), support::clampToInt32(end),
                   horizontal ? from.y : from.x};
}

// The legs between consecutive points; a path of one point is one leg of one square.
std::vector<ClimbLeg> climbLegs(const std::vector<model::GridPos>& points, std::int64_t width) {
    std::vector<std::pair<model::GridPos, model::GridPos>> ends;
    if (points.size() == 1) ends.emplace_back(points[0], points[0]);
    for (std::size_t i = 0; i + 1 < points.size(); ++i) ends.emplace_back(points[i], points[i + 1]);
    std::vector<ClimbLeg> legs;
    legs.reserve(ends.size());
    std::int64_t distance = 0;
    for (std::size_t k = 0; k < ends.size(); ++k) {
        const LegSpan span = legSpan(k, ends.size(), ends[k].first, ends[k].second, width);
        const std::int64_t length = std::llabs(static_cast<std::int64_t>(span.end) - span.start);
        legs.push_back(ClimbLeg{span, length, distance});
        distance += length + width;  // the leg, then the bend square after it
    }
    return legs;
}

// The step lines across one leg, a quarter square apart and none on its two ends. The budget of
// lines is shared by all legs of the path.
void addLegSteps(const ClimbLeg& leg, std::int64_t width, const ClimbProgress& progress, std::int64_t& budget,
                 std::vector<std::string>& lines) {
    const LegSpan& span = leg.span;
    const int direction = sign(static_cast<double>(span.end) - span.start);
    // The two sides of the leg, in pixels across its axis.
    const double sideA = CellSize * span.fixed;
    const double sideB = CellSize * (static_cast<double>(span.fixed) + static_cast<double>(width));
    const std::int64_t count = std::min(stepsPerSquare * leg.length - 1, budget);
    for (std::int64_t i = 1; i <= count; ++i, --budget) {
        const double along = static_cast<double>(i) / stepsPerSquare;
        const double at = span.start + direction * along;
        const double weight = progress.at(static_cast<double>(leg.distance) + along);
        lines.push_back(span.horizontal ? stepLine(CellSize * at, sideA, CellSize * at, sideB, weight)
                                        : stepLine(sideA, CellSize * at, sideB, CellSize * at, weight));
    }
}

// The fan of steps in the bend square of `bend`, where the leg from `before` turns into the leg to
// `after`; `distanceAfter` is where the leg after starts along the path.
void addBendFan(const model::GridPos& before, const model::GridPos& bend, const model::GridPos& after, double width,
                std::int64_t distanceAfter, const ClimbProgress& progress, std::vector<std::string>& lines) {
    // Steps of -1, 0 or 1 from the bend back toward the point before and on toward the point after.
    const int backX = sign(static_cast<double>(before.x) - bend.x);
    const int backY = sign(static_cast<double>(before.y) - bend.y);
    const int onX = sign(static_cast<double>(after.x) - bend.x);
    const int onY = sign(static_cast<double>(after.y) - bend.y);
    // The fan turns around the bend square's inner corner: the corner on the side the path comes in
    // from and on the side it leaves by.
    const bool comesAlongX = backX != 0;
    const double pivotX = ((comesAlongX ? backX : onX) < 0) ? bend.x : bend.x + width;
    const double pivotY = ((comesAlongX ? onY : backY) < 0) ? bend.y : bend.y + width;
    const Vec2 pivot{CellSize * pivotX, CellSize * pivotY};
    // From the pivot, the first line of the fan runs against the way out (along the edge the leg
    // before ends on) and the last one along the way in (along the edge the leg after starts on).
    const Vec2 wayIn{static_cast<double>(-backX), static_cast<double>(-backY)};
    const Vec2 againstWayOut{static_cast<double>(-onX), static_cast<double>(-onY)};
    // Each line starts on the small arc around the pivot and ends on the far sides of the bend square.
    const double innerRadius = bendArcRadius * CellSize * width, reach = CellSize * width;

    const std::int64_t sections = std::clamp(
        support::roundHalfUp(quarterTurn * fanSpacingRadius * width * stepsPerSquare), fewestFanSections, maxLoopSteps);
    for (std::int64_t j = 0; j <= sections; ++j) {
        const double theta = quarterTurn * static_cast<double>(j) / static_cast<double>(sections);
        const double cosine = std::cos(theta), sine = std::sin(theta);
        const Vec2 ray{cosine * againstWayOut.x + sine * wayIn.x, cosine * againstWayOut.y + sine * wayIn.y};
        // The square's far sides are `reach` away along the larger of the ray's two components.
        const double outerRadius = reach / std::max(cosine, sine);
        // The fan covers the bend square's stretch of the path, from the leg before to the leg after.
        const double throughBend = width * static_cast<double>(j) / static_cast<double>(sections);
        const double weight = progress.at(throughBend + static_cast<double>(distanceAfter) - width);
        lines.push_back(stepLine(pivot.x + innerRadius * ray.x, pivot.y + innerRadius * ray.y,
                                 pivot.x + outerRadius * ray.x, pivot.y + outerRadius * ray.y, weight));
    }
    const int sweep = againstWayOut.x * wayIn.y - againstWayOut.y * wayIn.x > 0 ? 1 : 0;
    lines.push_back("<path d=\"M" + f1(pivot.x + innerRadius * againstWayOut.x) + "," +
                    f1(pivot.y + innerRadius * againstWayOut.y) + " A" + f1(innerRadius) + "," + f1(innerRadius) +
                    " 0 0 " + std::to_string(sweep) + " " + f1(pivot.x + innerRadius * wayIn.x) + "," +
                    f1(pivot.y + innerRadius * wayIn.y) + "\" fill=\"none\" stroke=\"" + ink +
                    "\" stroke-width=\"1\"/>");
}

// The arrow along the middle of the path, from near its foot to near its top, on a white halo.
std::string climbArrow(const std::vector<model::GridPos>& points, double width, bool climbsUp) {
    auto middleOf = [&](double x, double y) { return Vec2{(x + width / 2) * CellSize, (y + width / 2) * CellSize}; };
    std::vector<Vec2> middle;
    if (points.size() == 1) {
        // One square: the arrow points east across it.
        middle.push_back(middleOf(points[0].x, points[0].y));
        middle.push_back(middleOf(static_cast<double>(points[0].x) + 1, points[0].y));
    } else {
        for (const auto& point : points) middle.push_back(middleOf(point.x, point.y));
    }
    if (!climbsUp) std::reverse(middle.begin(), middle.end());
    const Vec2 start = moveToward(middle[0], middle[1], CellSize * arrowInset);
    const Vec2 end = moveToward(middle.back(), middle[middle.size() - 2], CellSize * arrowInset);
    std::vector<Vec2> line{start};
    for (std::size_t i = 1; i + 1 < middle.size(); ++i) line.push_back(middle[i]);
    line.push_back(end);

    std::vector<std::string> texts;
    for (const Vec2& v : line) texts.push_back(pointText(v));
    const std::string polyline = "<polyline points=\"" + join(texts, " ") + "\" fill=\"none\" stroke=\"";
    const Vec2& before = line[line.size() - 2];
    const double length = std::max(std::hypot(end.x - before.x, end.y - before.y), 1e-9);
    const Vec2 lastDirection{(end.x - before.x) / length, (end.y - before.y) / length};
    return polyline + paper + "\" stroke-width=\"3.5\"/>" + polyline + ink + "\" stroke-width=\"1\"/>" +
           arrowHead(end, lastDirection);
}

} // namespace

std::string climb(bool climbsUp, const model::GridPath& path) {
    const std::int64_t width = path.width < 2 ? 1 : path.width;
    const std::vector<model::GridPos> points = model::GridPaths::points(path);
    if (points.empty()) return "";
    const std::vector<ClimbLeg> legs = climbLegs(points, width);
    const ClimbLeg& lastLeg = legs.back();
    const ClimbProgress progress{climbsUp,
                                 static_cast<double>(std::max<std::int64_t>(1, lastLeg.distance + lastLeg.length))};

    std::vector<std::string> lines;
    std::int64_t budget = maxLoopSteps;
    for (const ClimbLeg& leg : legs) addLegSteps(leg, width, progress, budget, lines);
    for (std::size_t k = 0; k + 2 < points.size(); ++k) {
        addBendFan(points[k], points[k + 1], points[k + 2], static_cast<double>(width), legs[k + 1].distance,
                   progress, lines);
    }
    return "<g class=\"stairway\">\r\n" + join(lines, "\n") + "\r\n" +
           climbArrow(points, static_cast<double>(width), climbsUp) + "</g>";
}

std::string climbsStep(const dungeon::RenderedMap& map) {
    std::vector<std::string> parts;
    for (const auto& c : map.freeCorridors) {
        if (c.climb) parts.push_back(climb(c.climbsUp(), c.path));
    }
    return join(parts, "\n");
}

} // namespace quorvel::dungeon::SvgStringRenderer
