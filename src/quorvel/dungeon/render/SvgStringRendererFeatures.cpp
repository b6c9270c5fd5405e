// Room features (stairs, spiral stairs, ladders, icons, windows), free stairways and climbing passages.
#include "quorvel/dungeon/render/SvgStringRendererDetail.hpp"

#include "quorvel/model/GridPaths.hpp"
#include "quorvel/icons/BuiltInIcons.hpp"
#include "quorvel/dungeon/layout/FeatureGeometry.hpp"
#include "quorvel/dungeon/layout/LayoutEngine.hpp"
#include "quorvel/furniture/SvgText.hpp"
#include "quorvel/support/Numbers.hpp"

#include <algorithm>
#include <cmath>

namespace quorvel::render::SvgStringRenderer {

namespace {

using dsl::StairDir;
using dsl::WallSide;
using layout::LayoutConstants::CellSize;
using layout::RenderedRoom;
using layout::Vec2;

std::pair<std::int32_t, std::int32_t> featureCell(const RenderedRoom& room, const dsl::FeaturePosition& position) {
    const auto [x, y] = layout::FeatureGeometry::cellOrigin(room, position);
    return {toInt(x), toInt(y)};
}

std::string cellBox(std::int32_t x, std::int32_t y) {
    return "<rect x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\" width=\"" + std::to_string(cell) +
           "\" height=\"" + std::to_string(cell) + "\" fill=\"white\" stroke=\"" + ink + "\" stroke-width=\"0.8\"/>";
}

// The middle of the cell that starts at the given coordinate.
double cellCentre(std::int32_t start) { return static_cast<double>(start) + cell / 2; }

std::string pointText(const Vec2& p) { return f1(p.x) + "," + f1(p.y); }

// The arrow head shared by stairways and climbs: tip b, pointing along the unit vector d.
std::string arrowHead(const Vec2& b, const Vec2& d) {
    return "<polygon points=\"" + f1(b.x) + "," + f1(b.y) + " " + f1((b.x - 6 * d.x) - 4 * d.y) + "," +
           f1((b.y - 6 * d.y) + 4 * d.x) + " " + f1((b.x - 6 * d.x) + 4 * d.y) + "," + f1((b.y - 6 * d.y) - 4 * d.x) +
           "\" fill=\"" + ink + "\" stroke=\"" + paper + "\" stroke-width=\"0.6\"/>";
}

int sign(double v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }

Vec2 moveToward(const Vec2& a, const Vec2& b, double dist) {
    const double len = std::max(std::hypot(b.x - a.x, b.y - a.y), 1e-9);
    return Vec2{a.x + (b.x - a.x) / len * dist, a.y + (b.y - a.y) / len * dist};
}

Run climbRun(std::size_t k, std::size_t n, const dsl::GridPos& s, const dsl::GridPos& e, std::int64_t w) {
    const bool horizontal = s.y == e.y;
    const std::int64_t g = horizontal ? s.x : s.y;
    const std::int64_t h = horizontal ? e.x : e.y;
    const bool backward = h < g;
    const std::int64_t start = ((k == 0 && !backward) || (k > 0 && backward)) ? g : g + w;
    const std::int64_t end = ((k + 1 < n && !backward) || (k + 1 == n && backward)) ? h : h + w;
    return Run{horizontal, support::clampToInt32(start), support::clampToInt32(end),
               horizontal ? s.y : s.x};
}

} // namespace

std::string rotated(const std::string& text, std::int32_t rotation, double cx, double cy) {
    if (rotation == 0) return text;
    return "<g transform=\"rotate(" + std::to_string(rotation) + "," + f1(cx) + "," + f1(cy) + ")\">" + text + "</g>";
}

std::string directionArrow(std::int32_t x, std::int32_t y, StairDir direction) {
    // A triangle 8 px wide and high on the middle of the cell's bottom edge, its tip up or down.
    constexpr std::int64_t half = 4;
    const std::int64_t middle = std::int64_t{x} + cell / 2, edge = std::int64_t{y} + cell;
    const std::int64_t tip = direction == StairDir::Up ? edge - half : edge + half;
    const std::int64_t base = direction == StairDir::Up ? edge + half : edge - half;
    auto point = [](std::int64_t px, std::int64_t py) { return std::to_string(px) + "," + std::to_string(py); };
    const std::string points =
        point(middle, tip) + " " + point(middle - half, base) + " " + point(middle + half, base);
    return "<polygon points=\"" + points + "\" fill=\"" + ink + "\"/>";
}

std::string stairStep(std::int32_t i, std::int32_t x, std::int32_t y, StairDir direction) {
    const double c = cell;
    const double stepY = static_cast<double>(y) + 5.0 * i;
    const double hl = (0.13 * i + 0.28) * c * 0.5;
    const double l = direction == StairDir::Down ? i / 5.0 : 1 - i / 5.0;
    const double width = 0.7 + (2.6 - 0.7) * l;
    const double mid = static_cast<double>(x) + cell / 2;
    return "<line x1=\"" + f1(mid - hl) + "\" y1=\"" + f1(stepY) + "\" x2=\"" + f1(mid + hl) + "\" y2=\"" + f1(stepY) +
           "\" stroke=\"" + ink + "\" stroke-width=\"" + f2(width) + "\"/>";
}

std::string stairsFeature(const RenderedRoom& room, StairDir direction, WallSide side,
                          const dsl::FeaturePosition& position, std::int32_t rotation) {
    const auto [x, y] = featureCell(room, position);
    const std::int64_t angle = static_cast<std::int64_t>(rotation) + layout::FeatureGeometry::sideAngle(side);
    std::vector<std::string> steps;
    for (std::int32_t i = 1; i <= 5; ++i) steps.push_back(stairStep(i, x, y, direction));
    return "<g transform=\"rotate(" + std::to_string(angle) + "," + std::to_string(std::int64_t{x} + cell / 2) + "," +
           std::to_string(std::int64_t{y} + cell / 2) + ")\">" + cellBox(x, y) + "\n" + join(steps, "\n") + "</g>";
}

std::string spiralStairsFeature(const RenderedRoom& room, StairDir direction, const dsl::FeaturePosition& position,
                                std::int32_t rotation) {
    const auto [x, y] = featureCell(room, position);
    const icons::FetchedIcon& glyph = icons::BuiltInIcons::spiralStairs();
    const std::string svg = "<svg x=\"" + std::to_string(std::int64_t{x} + 2) + "\" y=\"" +
                            std::to_string(std::int64_t{y} + 2) + "\" width=\"26\" height=\"26\" viewBox=\"" +
                            glyph.viewBox + "\" color=\"" + ink + "\">" + glyph.body + "</svg>";
    return rotated(cellBox(x, y) + "\n" + svg, rotation, cellCentre(x), cellCentre(y)) + "\n" +
           directionArrow(x, y, direction);
}

std::string symbolFeature(const RenderedRoom& room, const std::string& symbolId, StairDir direction,
                          const dsl::FeaturePosition& position, std::int32_t rotation) {
    const auto [x, y] = featureCell(room, position);
    const std::string use = "<use href=\"#" + symbolId + "\" x=\"" + std::to_string(x) + "\" y=\"" +
                            std::to_string(y) + "\" width=\"" + std::to_string(cell) + "\" height=\"" +
                            std::to_string(cell) + "\"/>";
    return rotated(use, rotation, cellCentre(x), cellCentre(y)) + "\n" + directionArrow(x, y, direction);
}

std::string iconFeature(const RenderedRoom& room, const std::string& set, const std::string& name,
                        const dsl::FeatureSize& size, const dsl::FeaturePosition& position, std::int32_t rotation,
                        icons::IconFetcher& icons) {
    const auto [ax, ay] = layout::FeatureGeometry::featureAnchor(room, size, position);
    const std::int64_t x = toInt(ax), y = toInt(ay);
    const std::int64_t w = std::int64_t{size.width} * cell, h = std::int64_t{size.height} * cell;
    std::string text;
    if (const auto icon = icons.fetch(set, name)) {
        text = "<svg x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\" width=\"" + std::to_string(w) +
               "\" height=\"" + std::to_string(h) + "\" viewBox=\"" + icon->viewBox + "\">" + icon->body + "</svg>";
    } else {
        text = "<rect x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\" width=\"" + std::to_string(w) +
               "\" height=\"" + std::to_string(h) +
               "\" fill=\"none\" stroke=\"#999\" stroke-width=\"0.8\" stroke-dasharray=\"3,2\"/>\r\n<text x=\"" +
               std::to_string(x + w / 2) + "\" y=\"" + std::to_string(y + h / 2) +
               "\" text-anchor=\"middle\" dominant-baseline=\"middle\" fill=\"#999\" font-size=\"6\" "
               "font-family=\"sans-serif\">" +
               esc(name) + "</text>";
    }
    return rotated(text, rotation, static_cast<double>(x) + static_cast<double>(w) * 0.5,
                   static_cast<double>(y) + static_cast<double>(h) * 0.5);
}

std::string windowFeature(const RenderedRoom& room, WallSide side, double spot) {
    using layout::FeatureGeometry::slotDepth;
    using layout::FeatureGeometry::slotLength;
    const auto slot = layout::FeatureGeometry::wallSlot(room, side, spot, slotDepth);
    const double cx = slot.x + slot.w / 2, cy = slot.y + slot.h / 2;
    std::string transform;
    if (side != WallSide::South) {
        const int angle = side == WallSide::North ? 180 : (side == WallSide::East ? 90 : -90);
        transform = " transform=\"rotate(" + std::to_string(angle) + "," + intText(cx) + "," + intText(cy) + ")\"";
    }
    // The window symbol is drawn at the size of its slot, centred on it.
    return "<use href=\"#feat-window\" x=\"" + intText(cx - slotLength / 2) + "\" y=\"" + intText(cy - slotDepth / 2) +
           "\" width=\"" + intText(slotLength) + "\" height=\"" + intText(slotDepth) + "\"" + transform + "/>";
}

std::string roomFeature(const RenderedRoom& room, icons::IconFetcher& icons,
                        const std::vector<layout::RenderedDoor>& doors, const dsl::RoomFeature& feature) {
    using F = dsl::RoomFeature;
    if (const auto* f = feature.getIf<F::Stairs>()) {
        return stairsFeature(room, f->direction, f->side, f->position, f->rotation);
    }
    if (const auto* f = feature.getIf<F::SpiralStairs>()) {
        return spiralStairsFeature(room, f->direction, f->position, f->rotation);
    }
    if (const auto* f = feature.getIf<F::Ladder>()) {
        return symbolFeature(room, "feat-ladder", f->direction, f->position, f->rotation);
    }
    if (const auto* f = feature.getIf<F::Icon>()) {
        return iconFeature(room, f->set, f->name, f->size, f->position, f->rotation, icons);
    }
    const auto& window = feature.get<F::Window>();
    const double spot =
        layout::LayoutEngine::freeSpotOnWall(room, window.side, doors, layout::FeatureGeometry::slotLength);
    return windowFeature(room, window.side, spot);
}

std::string roomFeatures(const layout::RenderedMap& map, icons::IconFetcher& icons) {
    // Only doors within a room's box (and 1 px around it) can block a window on its walls, so each
    // room with windows is handed just those, found through the doors sorted by x.
    std::vector<std::size_t> byX;
    for (std::size_t i = 0; i < map.doors.size(); ++i) {
        if (std::isfinite(map.doors[i].at.x) && std::isfinite(map.doors[i].at.y)) byX.push_back(i);
    }
    std::stable_sort(byX.begin(), byX.end(),
                     [&](std::size_t a, std::size_t b) { return map.doors[a].at.x < map.doors[b].at.x; });
    auto doorsNear = [&](const RenderedRoom& room) {
        const double x0 = room.x - 1, x1 = room.x + room.width + 1, y0 = room.y - 1, y1 = room.y + room.height + 1;
        auto lo = std::lower_bound(byX.begin(), byX.end(), x0,
                                   [&](std::size_t i, double v) { return map.doors[i].at.x < v; });
        std::vector<std::size_t> picked;
        for (auto it = lo; it != byX.end() && map.doors[*it].at.x <= x1; ++it) {
            if (map.doors[*it].at.y >= y0 && map.doors[*it].at.y <= y1) picked.push_back(*it);
        }
        std::sort(picked.begin(), picked.end());
        std::vector<layout::RenderedDoor> doors;
        doors.reserve(picked.size());
        for (std::size_t i : picked) doors.push_back(map.doors[i]);
        return doors;
    };

    std::vector<std::string> parts;
    for (const auto& room : map.allRooms()) {
        const bool windows = std::any_of(room.features.begin(), room.features.end(),
                                         [](const dsl::RoomFeature& f) { return f.is<dsl::RoomFeature::Window>(); });
        const std::vector<layout::RenderedDoor> doors = windows ? doorsNear(room) : std::vector<layout::RenderedDoor>{};
        for (const auto& feature : room.features) parts.push_back(roomFeature(room, icons, doors, feature));
    }
    return join(parts, "\n");
}

std::string stepWidth(double t) { return f2(0.6 + 1.4 * t); }

std::string stepLine(double x1, double y1, double x2, double y2, double t) {
    return "<line x1=\"" + f1(x1) + "\" y1=\"" + f1(y1) + "\" x2=\"" + f1(x2) + "\" y2=\"" + f1(y2) + "\" stroke=\"" +
           ink + "\" stroke-width=\"" + stepWidth(t) + "\"/>";
}

std::string stairwayClipId(const layout::RenderedStairway& s) {
    if (s.points.empty()) return "clip-stairs";
    double minX = s.points[0].x, maxX = minX, minY = s.points[0].y, maxY = minY;
    for (const Vec2& p : s.points) {
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    return "clip-stairs-" + intText(minX) + "-" + intText(minY) + "-" + intText(maxX) + "-" + intText(maxY);
}

std::string stairway(const layout::RenderedStairway& s, DocumentIds& ids) {
    if (s.points.empty()) return "";
    double minX = s.points[0].x, maxX = minX, minY = s.points[0].y, maxY = minY;
    for (const Vec2& p : s.points) {
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    const std::string id = esc(ids.claim(stairwayClipId(s)));
    const std::string path = polygonPath(s.points);

    const bool across = s.up == WallSide::North || s.up == WallSide::South;  // horizontal step lines
    const double lo = across ? minY : minX, hi = across ? maxY : maxX;
    std::int64_t n = std::isfinite(hi - lo) ? support::roundHalfUp((hi - lo) / stepSpacing) : 1;
    if (n < 2) n = 1;
    n = std::min(n, maxLoopSteps);
    std::vector<std::string> steps;
    for (std::int64_t i = 1; i < n; ++i) {
        const double o = lo + (static_cast<double>(i) * (hi - lo)) / static_cast<double>(n);
        const double t = (s.up == WallSide::North || s.up == WallSide::West) ? (hi - o) / (hi - lo) : (o - lo) / (hi - lo);
        steps.push_back(across ? stepLine(minX, o, maxX, o, t) : stepLine(o, minY, o, maxY, t));
    }

    Vec2 d{0, -1};
    switch (s.up) {
        case WallSide::North: d = {0, -1}; break;
        case WallSide::South: d = {0, 1}; break;
        case WallSide::East: d = {1, 0}; break;
        case WallSide::West: d = {-1, 0}; break;
    }
    const double e = across ? 0.35 * (maxY - minY) : 0.35 * (maxX - minX);
    const Vec2 m{(minX + maxX) / 2, (minY + maxY) / 2};
    const Vec2 a{m.x - e * d.x, m.y - e * d.y}, b{m.x + e * d.x, m.y + e * d.y};
    const std::string line = "<line x1=\"" + f1(a.x) + "\" y1=\"" + f1(a.y) + "\" x2=\"" + f1(b.x) + "\" y2=\"" + f1(b.y);
    const std::string arrow = line + "\" stroke=\"" + paper + "\" stroke-width=\"3.5\"/>" + line + "\" stroke=\"" + ink +
                              "\" stroke-width=\"1\"/>" + arrowHead(b, d);

    return "<g class=\"stairway\"><clipPath id=\"" + id + "\"><path d=\"" + path + "\"/></clipPath>\r\n<path d=\"" +
           path + "\" fill=\"" + paper + "\"/>\r\n<g clip-path=\"url(#" + id + ")\">" + join(steps, "\n") +
           "</g>\r\n<path d=\"" + path + "\" fill=\"none\" stroke=\"" + ink + "\" stroke-width=\"0.8\"/>\r\n" + arrow +
           "</g>";
}

std::string stairwaysStep(const layout::RenderedMap& map, DocumentIds& ids) {
    std::vector<std::string> parts;
    for (const auto& s : map.stairways) parts.push_back(stairway(s, ids));
    return join(parts, "\n");
}

std::string climb(bool up, const dsl::GridPath& path) {
    const std::int64_t w = path.width < 2 ? 1 : path.width;
    const std::vector<dsl::GridPos> p = dsl::GridPaths::points(path);
    if (p.empty()) return "";
    std::vector<std::pair<dsl::GridPos, dsl::GridPos>> segments;
    if (p.size() == 1) segments.emplace_back(p[0], p[0]);
    for (std::size_t i = 0; i + 1 < p.size(); ++i) segments.emplace_back(p[i], p[i + 1]);
    const std::size_t n = segments.size();

    std::vector<Run> runs;
    std::vector<std::int64_t> lengths, offsets{0};
    std::int64_t sum = 0;
    for (std::size_t k = 0; k < n; ++k) {
        runs.push_back(climbRun(k, n, segments[k].first, segments[k].second, w));
        lengths.push_back(std::llabs(static_cast<std::int64_t>(runs[k].end) - runs[k].start));
        sum += lengths[k];
        offsets.push_back(offsets[k] + lengths[k] + w);
    }
    const double total = static_cast<double>(std::max<std::int64_t>(1, sum + w * static_cast<std::int64_t>(n - 1)));
    auto fraction = [&](double t) { return up ? t : 1 - t; };

    std::vector<std::string> lines;
    std::int64_t budget = maxLoopSteps;
    for (std::size_t k = 0; k < n; ++k) {
        const Run& r = runs[k];
        const int dir = sign(static_cast<double>(r.end) - r.start);
        const std::int64_t count = std::min(4 * lengths[k] - 1, budget);
        for (std::int64_t i = 1; i <= count; ++i, --budget) {
            const double c = r.start + dir * (static_cast<double>(i) / 4);
            const double t = (static_cast<double>(offsets[k]) + static_cast<double>(i) / 4) / total;
            const double f0 = CellSize * r.fixed, f1v = CellSize * (static_cast<double>(r.fixed) + static_cast<double>(w));
            lines.push_back(r.horizontal ? stepLine(CellSize * c, f0, CellSize * c, f1v, fraction(t))
                                         : stepLine(f0, CellSize * c, f1v, CellSize * c, fraction(t)));
        }
    }

    const double wd = static_cast<double>(w);
    for (std::size_t k = 0; k + 2 < p.size(); ++k) {
        const dsl::GridPos &a = p[k], &b = p[k + 1], &c = p[k + 2];
        const int mx = sign(a.x - b.x), my = sign(a.y - b.y), nx = sign(c.x - b.x), ny = sign(c.y - b.y);
        const double px = ((mx != 0 ? mx : nx) < 0) ? b.x : b.x + wd;
        const double py = ((mx != 0 ? ny : my) < 0) ? b.y : b.y + wd;
        const Vec2 q{CellSize * px, CellSize * py};
        const Vec2 rv{static_cast<double>(-mx), static_cast<double>(-my)};
        const Vec2 vv{static_cast<double>(-nx), static_cast<double>(-ny)};
        const double rho = stepFraction * CellSize * wd, reach = CellSize * wd;
        std::int64_t steps = support::roundHalfUp(1.0995574287564276 * wd * 4);
        if (steps < 5) steps = 4;
        steps = std::min(steps, maxLoopSteps);
        for (std::int64_t j = 0; j <= steps; ++j) {
            const double theta = 1.5707963267948966 * static_cast<double>(j) / static_cast<double>(steps);
            const double cs = std::cos(theta), sn = std::sin(theta);
            const Vec2 dd{cs * vv.x + sn * rv.x, cs * vv.y + sn * rv.y};
            const double s = reach / std::max(cs, sn);
            const double t =
                (wd * static_cast<double>(j) / static_cast<double>(steps) + static_cast<double>(offsets[k + 1]) - wd) / total;
            lines.push_back(stepLine(q.x + rho * dd.x, q.y + rho * dd.y, q.x + s * dd.x, q.y + s * dd.y, fraction(t)));
        }
        const int sw = vv.x * rv.y - vv.y * rv.x > 0 ? 1 : 0;
        lines.push_back("<path d=\"M" + f1(q.x + rho * vv.x) + "," + f1(q.y + rho * vv.y) + " A" + f1(rho) + "," +
                        f1(rho) + " 0 0 " + std::to_string(sw) + " " + f1(q.x + rho * rv.x) + "," +
                        f1(q.y + rho * rv.y) + "\" fill=\"none\" stroke=\"" + ink + "\" stroke-width=\"1\"/>");
    }

    std::vector<Vec2> z;
    auto centre = [&](double x, double y) { return Vec2{(x + wd / 2) * CellSize, (y + wd / 2) * CellSize}; };
    if (p.size() == 1) {
        z.push_back(centre(p[0].x, p[0].y));
        z.push_back(centre(static_cast<double>(p[0].x) + 1, p[0].y));
    } else {
        for (const auto& q : p) z.push_back(centre(q.x, q.y));
    }
    if (!up) std::reverse(z.begin(), z.end());
    const Vec2 start = moveToward(z[0], z[1], CellSize * 0.25);
    const Vec2 end = moveToward(z.back(), z[z.size() - 2], CellSize * 0.25);
    std::vector<Vec2> poly{start};
    for (std::size_t i = 1; i + 1 < z.size(); ++i) poly.push_back(z[i]);
    poly.push_back(end);
    std::vector<std::string> pts;
    for (const Vec2& v : poly) pts.push_back(pointText(v));
    const std::string points = join(pts, " ");
    const Vec2& before = poly[poly.size() - 2];
    const double len = std::max(std::hypot(end.x - before.x, end.y - before.y), 1e-9);
    const Vec2 dir{(end.x - before.x) / len, (end.y - before.y) / len};
    const std::string arrow = "<polyline points=\"" + points + "\" fill=\"none\" stroke=\"" + paper +
                              "\" stroke-width=\"3.5\"/><polyline points=\"" + points + "\" fill=\"none\" stroke=\"" +
                              ink + "\" stroke-width=\"1\"/>" + arrowHead(end, dir);
    return "<g class=\"stairway\">\r\n" + join(lines, "\n") + "\r\n" + arrow + "</g>";
}

std::string climbsStep(const layout::RenderedMap& map) {
    std::vector<std::string> parts;
    for (const auto& c : map.freeCorridors) {
        if (c.climb) parts.push_back(climb(c.climbsUp(), c.path));
    }
    return join(parts, "\n");
}

} // namespace quorvel::render::SvgStringRenderer
