#include "quorvel/hexcrawl/render/TerrainBleed.hpp"
#include "quorvel/hexcrawl/render/TerrainBleedDetail.hpp"

#include "quorvel/hexcrawl/geometry/HexGeometry.hpp"
#include "quorvel/support/LocaleFree.hpp"
#include "quorvel/support/Numbers.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <tuple>
#include <utility>

namespace quorvel::hexcrawl::TerrainBleed {
namespace {

namespace HexGeometry = hexcrawl::HexGeometry;

constexpr double hexSize = HexGeometry::size;

// The frequency f and amplitude a of each octave of the warping noise (octave 0 shifts the point
// the other octaves are read at), the halo and body offsets, and the resampling distance: all in
// proportion to the hex.
struct Constants {
    double hexWidth = std::sqrt(3.0) * hexSize;
    double f0 = 1.0 / (1.8 * hexWidth), a0 = 1.095 * hexSize;
    double f1 = 1.0 / (3.16 * hexWidth), a1 = 0.714 * hexSize;
    double f2 = 1.0 / (1.92 * hexWidth), a2 = 0.095 * hexSize;
    double f3 = 1.0 / (0.357 * hexWidth), a3 = 0.062 * hexSize;
    double halo = 0.19 * hexSize + 0.083 * hexSize;
    double body = 0.083 * hexSize;
    double spacing = 0.2 * hexSize;
};

const Constants& constants() {
    static const Constants c;
    return c;
}

struct PointKey {
    std::int64_t x;
    std::int64_t y;
    auto operator<=>(const PointKey&) const = default;
};
PointKey pointKey(Vec2 p) { return {support::roundHalfUp(10.0 * p.x), support::roundHalfUp(10.0 * p.y)}; }

// fmod(fmod(t, 1) + 1, 1), bit for bit: t - trunc(t) is the exact remainder, and the outer
// remainder of a value in [0, 2) is the value less 1 where it reaches 1. Below 2^52 the
// truncation is the conversion to a 64-bit integer; unlike support::quickFloor it does not restore
// the sign of a zero whole part, which cannot show here (a zero remainder plus 1 is 1 whatever its
// sign, and t less a zero is t) and would cost the noise of soft maps, millions of calls, its time.
double frac(double t) {
    const double whole = std::fabs(t) < support::allDoublesWhole
                             ? static_cast<double>(static_cast<std::int64_t>(t))
                             : std::trunc(t);
    const double shifted = (t - whole) + 1.0;
    return shifted >= 1.0 ? shifted - 1.0 : shifted;
}

// The hash's inputs after their first step, one per lattice line: a lattice square's four corners
// share two of each, so noise works them out once.
double hashColumn(double a) { return frac(a * 123.34); }
double hashRow(double b) { return frac(b * 456.21); }
double hashOf(double u, double v) {
    const double h = u * u + v * v + 45.32;
    return frac((u + h) * (v + h));
}

Vec2 midpoint(Vec2 a, Vec2 b) { return {(a.x + b.x) / 2.0, (a.y + b.y) / 2.0}; }

double fractalNoise(double wx, double wy, double ox, double oy) {
    const Constants& c = constants();
    return c.a1 * noise(wx * c.f1 + ox, wy * c.f1 + oy) + c.a2 * noise(wx * c.f2 + 2.7 * ox, wy * c.f2 + 2.7 * oy) +
           c.a3 * noise(wx * c.f3 + 5.1 * ox, wy * c.f3 + 5.1 * oy);
}

void appendPoint(std::string& out, Vec2 p) {
    support::LocaleFree::appendOneDecimal(out, p.x);
    out += ' ';
    support::LocaleFree::appendOneDecimal(out, p.y);
    out += ' ';
}

} // namespace

const std::array<Side, 6>& sides() {
    static const std::array<Side, 6> table = [] {
        std::array<Side, 6> t{};
        for (std::size_t i = 0; i < t.size(); ++i) {
            const auto& e = HexGeometry::edgeCorners[i];
            t[i] = Side{e.step.dq, e.step.dr, e.from, e.to};
        }
        return t;
    }();
    return table;
}

const std::array<Vec2, 6>& cornerOffsets() {
    static const std::array<Vec2, 6> offsets = [] {
        std::array<Vec2, 6> o{};
        const auto corners = HexGeometry::corners(Vec2{0.0, 0.0}, hexSize);
        for (std::size_t i = 0; i < o.size() && i < corners.size(); ++i) o[i] = corners[i];
        return o;
    }();
    return offsets;
}

Vec2 hexCorner(std::int32_t q, std::int32_t r, int i) {
    const Vec2 c = HexGeometry::center(q, r, hexSize);
    const Vec2 o = cornerOffsets()[static_cast<std::size_t>(i)];
    return {c.x + o.x, c.y + o.y};
}

double haloOffset() { return constants().halo; }
double bodyOffset() { return constants().body; }
double spacing() { return constants().spacing; }

std::vector<Edge> boundaryEdges(const Coords& cells, const InsideTest& inside) {
    std::vector<Edge> edges;
    for (std::size_t k = 0; k < cells.size(); ++k) {
        const std::int32_t q = cells.qs()[k];
        const std::int32_t r = cells.rs()[k];
        const Vec2 c = HexGeometry::center(q, r, hexSize);
        for (const Side& side : sides()) {
            const std::int64_t nq = std::int64_t{q} + side.dq;
            const std::int64_t nr = std::int64_t{r} + side.dr;
            // A neighbour beyond the 32-bit range holds no hex.
            const bool across = nq == static_cast<std::int32_t>(nq) && nr == static_cast<std::int32_t>(nr) &&
                                inside(static_cast<std::int32_t>(nq), static_cast<std::int32_t>(nr));
            if (across) continue;
            const Vec2 a = cornerOffsets()[static_cast<std::size_t>(side.from)];
            const Vec2 b = cornerOffsets()[static_cast<std::size_t>(side.to)];
            edges.push_back({{c.x + a.x, c.y + a.y}, {c.x + b.x, c.y + b.y}});
        }
    }
    return edges;
}

std::vector<Loop> traceLoops(const std::vector<Edge>& edges) {
    const std::size_t n = edges.size();
    // Each end point rounded to a tenth once: points meet where their keys do.
    std::vector<PointKey> from(n), to(n);
    for (std::size_t i = 0; i < n; ++i) {
        from[i] = pointKey(edges[i].start);
        to[i] = pointKey(edges[i].end);
    }
    // The edges sorted by (start, end, position): the ways on from a point are one run of this
    // array, and edges with equal keys sit side by side and count as one edge.
    std::vector<std::size_t> sorted(n);
    for (std::size_t i = 0; i < n; ++i) sorted[i] = i;
    std::sort(sorted.begin(), sorted.end(), [&](std::size_t a, std::size_t b) {
        return std::tie(from[a], to[a], a) < std::tie(from[b], to[b], b);
    });
    std::vector<std::size_t> keyClass(n);
    std::size_t classes = 0;
    for (std::size_t j = 0; j < n; ++j) {
        const std::size_t e = sorted[j];
        if (j > 0 && from[e] == from[sorted[j - 1]] && to[e] == to[sorted[j - 1]]) keyClass[e] = keyClass[sorted[j - 1]];
        else keyClass[e] = classes++;
    }
    std::vector<bool> visited(classes, false);
    const auto waysFrom = [&](const PointKey& key) {
        const auto lo = std::partition_point(sorted.begin(), sorted.end(), [&](std::size_t e) { return from[e] < key; });
        const auto hi = std::partition_point(lo, sorted.end(), [&](std::size_t e) { return from[e] == key; });
        return std::pair(lo, hi);
    };

    std::vector<Loop> loops;
    std::vector<std::size_t> open;  // the unvisited ways on from the current point
    for (std::size_t f = 0; f < n; ++f) {
        if (visited[keyClass[f]]) continue;
        visited[keyClass[f]] = true;
        const Edge& first = edges[f];
        const PointKey startKey = from[f];
        Loop loop{first.start};
        Vec2 prev = first.start;
        Vec2 cur = first.end;
        PointKey curKey = to[f];
        // Each step marks one more edge visited, so the walk ends within the edge count.
        while (curKey != startKey) {
            loop.push_back(cur);
            const auto [lo, hi] = waysFrom(curKey);
            open.clear();
            for (auto it = lo; it != hi; ++it)
                if (!visited[keyClass[*it]]) open.push_back(*it);
            if (open.empty()) break;
            std::size_t chosen = open.front();
            if (open.size() > 1) {
                // A real choice: the way on at the smallest angle from the way back (from 0 to 2 pi),
                // the first listed among equals.
                std::sort(open.begin(), open.end());
                chosen = open.front();
                double best = 0.0;
                const double back = std::atan2(prev.y - cur.y, prev.x - cur.x);
                for (std::size_t k = 0; k < open.size(); ++k) {
                    const Edge& e = edges[open[k]];
                    double turn = std::atan2(e.end.y - cur.y, e.end.x - cur.x) - back;
                    turn = std::fmod(turn, 2.0 * std::numbers::pi);
                    if (turn < 0) turn += 2.0 * std::numbers::pi;
                    if (k == 0 || turn < best) {
                        chosen = open[k];
                        best = turn;
                    }
                }
            }
            visited[keyClass[chosen]] = true;
            prev = cur;
            cur = edges[chosen].end;
            curKey = to[chosen];
        }
        if (loop.size() > 2) loops.push_back(std::move(loop));
    }
    return loops;
}

std::vector<Vec2> cornerCut(const std::vector<Vec2>& p) {
    std::vector<Vec2> out;
    out.reserve(p.size() * 2);
    for (std::size_t i = 0; i < p.size(); ++i) {
        const Vec2 a = p[i];
        const Vec2 b = p[(i + 1) % p.size()];
        out.push_back({0.75 * a.x + 0.25 * b.x, 0.75 * a.y + 0.25 * b.y});
        out.push_back({0.25 * a.x + 0.75 * b.x, 0.25 * a.y + 0.75 * b.y});
    }
    return out;
}

std::vector<Vec2> resample(const std::vector<Vec2>& p) {
    std::vector<Vec2> out;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const Vec2 a = p[i];
        const Vec2 b = p[(i + 1) % p.size()];
        const double dx = b.x - a.x;
        const double dy = b.y - a.y;
        std::int64_t m = support::roundHalfUp(std::hypot(dx, dy) / spacing());
        // Contours come from hex sides, so a segment is never longer than a few steps; the cap only
        // guards against points far outside the map.
        m = std::clamp<std::int64_t>(m, 1, 1 << 16);
        if (m < 2) m = 1;
        for (std::int64_t k = 0; k < m; ++k) {
            const double t = static_cast<double>(k) / static_cast<double>(m);
            out.push_back({a.x + dx * t, a.y + dy * t});
        }
    }
    return out;
}

std::vector<Vec2> relax(const std::vector<Vec2>& p) {
    std::vector<Vec2> out(p.size());
    const std::size_t n = p.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Vec2 a = p[(i + n - 1) % n];
        const Vec2 b = p[(i + 1) % n];
        out[i] = {p[i].x + ((a.x + b.x) / 2.0 - p[i].x) * 0.5, p[i].y + ((a.y + b.y) / 2.0 - p[i].y) * 0.5};
    }
    return out;
}

std::vector<Vec2> softContour(const Loop& loop, std::optional<std::size_t> cellCount) {
    const double weight =
        cellCount ? std::min(1.0, static_cast<double>(*cellCount) / static_cast<double>(fullWarpCells)) : 1.0;
    std::vector<Vec2> points = resample(cornerCut(cornerCut(loop)));
    for (Vec2& p : points) {
        const Vec2 w = warp(p);
        if (weight >= 1.0) p = w;
        else p = {p.x + (w.x - p.x) * weight, p.y + (w.y - p.y) * weight};
    }
    return relax(relax(points));
}

double signedArea(const std::vector<Vec2>& p) {
    double sum = 0.0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const Vec2 a = p[i];
        const Vec2 b = p[(i + 1) % p.size()];
        sum += a.x * b.y - b.x * a.y;
    }
    return sum / 2.0;
}

std::vector<Vec2> offsetLoop(const std::vector<Vec2>& p, double d) {
    if (d == 0.0) return p;
    const double sign = signedArea(p) >= 0.0 ? 1.0 : -1.0;
    const std::size_t n = p.size();
    std::vector<Vec2> out(n);
    for (std::size_t i = 0; i < n; ++i) {
        const Vec2 a = p[(i + n - 1) % n];
        const Vec2 b = p[(i + 1) % n];
        const double dx = b.x - a.x;
        const double dy = b.y - a.y;
        double len = std::hypot(dx, dy);
        if (len == 0.0) len = 1.0;
        out[i] = {p[i].x + dy / len * sign * d, p[i].y + -dx / len * sign * d};
    }
    return out;
}

std::string smoothPath(const std::vector<Vec2>& p) {
    const std::size_t k = p.size();
    if (k <= 2) return "";
    std::string out = "M ";
    appendPoint(out, midpoint(p[0], p[k - 1]));
    for (std::size_t i = 0; i < k; ++i) {
        out += "Q ";
        appendPoint(out, p[i]);
        appendPoint(out, midpoint(p[i], p[(i + 1) % k]));
    }
    out += 'Z';
    return out;
}

Vec2 warp(Vec2 p) {
    const Constants& c = constants();
    const double wx = p.x + c.a0 * noise(p.x * c.f0 + 4.3, p.y * c.f0 + 1.1);
    const double wy = p.y + c.a0 * noise(p.x * c.f0 + 82.1, p.y * c.f0 + 23.4);
    return {p.x + fractalNoise(wx, wy, 11.7, 3.2), p.y + fractalNoise(wx, wy, 91.1, 47.4)};
}

double noise(double x, double y) {
    const double ix = support::quickFloor(x);
    const double iy = support::quickFloor(y);
    const double fx = x - ix;
    const double fy = y - iy;
    const double ux = fx * fx * (3.0 - 2.0 * fx);
    const double uy = fy * fy * (3.0 - 2.0 * fy);
    const double u0 = hashColumn(ix);
    const double u1 = hashColumn(ix + 1.0);
    const double v0 = hashRow(iy);
    const double v1 = hashRow(iy + 1.0);
    const double h00 = hashOf(u0, v0);
    const double h10 = hashOf(u1, v0);
    const double h01 = hashOf(u0, v1);
    const double h11 = hashOf(u1, v1);
    const double v = h00 + (h10 - h00) * ux + (h01 - h00) * uy + (h00 - h10 - h01 + h11) * ux * uy;
    return 2.0 * v - 1.0;
}

double hash(double a, double b) { return hashOf(hashColumn(a), hashRow(b)); }

} // namespace quorvel::hexcrawl::TerrainBleed
