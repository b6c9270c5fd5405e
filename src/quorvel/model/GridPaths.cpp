/*
 * Builds paths of whole squares from parsed points, expands them into rectangles and squares, and
 * traces the outline of a set of squares. A path goes through fromPoints, which guarantees steps
 * along rows and columns; boxes then drops repeated points and cells merges the rectangles.
 * outline works on any set of squares: cellEdges finds the directed boundary edges, traceLoop
 * chains them with turn choosing at shared corners, and corners on straight runs are dropped.
 */
#include "quorvel/model/GridPaths.hpp"

#include "quorvel/model/GridPoints.hpp"
#include "quorvel/support/Numbers.hpp"

#include <algorithm>
#include <climits>
#include <cmath>
#include <ostream>

namespace quorvel::model::GridPaths {
namespace {

// NaN fails this test, but an infinity passes it, so fitsInt is still needed before a cast.
bool isWhole(double v) { return v == std::floor(v); }
bool fitsInt(double v) { return v >= static_cast<double>(INT_MIN) && v <= static_cast<double>(INT_MAX); }

std::string pair(std::int64_t x, std::int64_t y) { return "(" + std::to_string(x) + "," + std::to_string(y) + ")"; }

// Box ends lie width squares past a point; far out they stop at the largest 32-bit integer instead of wrapping.
int plus(int a, int w) { return support::clampToInt32(static_cast<std::int64_t>(a) + w); }

} // namespace

std::ostream& operator<<(std::ostream& os, const Box& b) {
    return os << "Box(" << b.x0 << ", " << b.y0 << ", " << b.x1 << ", " << b.y1 << ")";
}

// An empty or inverted box has no squares. Box(2, 3, 4, 5) gives (2,3), (2,4), (3,3), (3,4).
std::vector<GridPos> Box::cells() const {
    std::vector<GridPos> out;
    if (x1 <= x0 || y1 <= y0) return out;
    // Widened before subtracting, because the span between two int bounds can exceed an int.
    out.reserve(static_cast<std::size_t>(static_cast<std::int64_t>(x1) - x0) *
                static_cast<std::size_t>(static_cast<std::int64_t>(y1) - y0));
    for (std::int64_t x = x0; x < x1; ++x)
        for (std::int64_t y = y0; y < y1; ++y) out.push_back({static_cast<int>(x), static_cast<int>(y)});
    return out;
}

// An empty list gives an empty path, and repeated points are accepted. Wholeness is checked for
// the full list first, so a fractional point is reported ahead of an out-of-range one.
std::expected<GridPath, std::string> fromPoints(const std::vector<GridPoint>& points, int width) {
    for (const GridPoint& p : points)
        if (!isWhole(p.x) || !isWhole(p.y))
            return std::unexpected(std::string("a path's points must be whole squares, e.g. (2,3)-(e 4)"));
    for (const GridPoint& p : points)
        if (!fitsInt(p.x) || !fitsInt(p.y))
            return std::unexpected("a path's points must lie within the grid, got (" + GridPoints::formatNumber(p.x) +
                                   "," + GridPoints::formatNumber(p.y) + ")");
    GridPath path;
    path.width = width;
    path.points.reserve(points.size());
    // The casts are exact only because of both checks above; converting an out-of-range double to
    // int is undefined.
    for (const GridPoint& p : points) path.points.push_back({static_cast<int>(p.x), static_cast<int>(p.y)});
    for (std::size_t i = 1; i < path.points.size(); ++i) {
        const GridPos a = path.points[i - 1], b = path.points[i];
        if (a.x != b.x && a.y != b.y)
            return std::unexpected("a path goes along a row or a column: " + pair(a.x, a.y) + " to " + pair(b.x, b.y) +
                                   " is diagonal");
    }
    return path;
}

// Compares with the last point kept, so A, A, B, A becomes A, B, A: a return to an earlier point
// stays.
std::vector<GridPos> points(const GridPath& path) {
    std::vector<GridPos> out;
    for (const GridPos& p : path.points)
        if (out.empty() || out.back() != p) out.push_back(p);
    return out;
}

std::vector<Box> boxes(const GridPath& path) {
    const std::vector<GridPos> ps = points(path);
    std::vector<Box> out;
    if (ps.empty()) return out;
    const int w = std::max(path.width, 1);
    // A point at INT_MAX gets an end equal to its start, which makes the box empty.
    if (ps.size() == 1) return {Box{ps[0].x, ps[0].y, plus(ps[0].x, w), plus(ps[0].y, w)}};
    for (std::size_t i = 1; i < ps.size(); ++i) {
        const GridPos a = ps[i - 1], b = ps[i];
        // The width extends towards larger x and y. At width 2, (2,3) to (5,3) gives Box(2, 3, 7,
        // 5). Both boxes at a bend include its full block, so the corner has no gap.
        out.push_back(Box{std::min(a.x, b.x), std::min(a.y, b.y), plus(std::max(a.x, b.x), w),
                          plus(std::max(a.y, b.y), w)});
    }
    return out;
}

// The set removes the overlap at bends: (0,0)-(2,0)-(2,2) at width 1 has two boxes of three
// squares but covers five.
std::set<GridPos> cells(const GridPath& path) {
    std::set<GridPos> out;
    for (const Box& b : boxes(path))
        for (const GridPos& c : b.cells()) out.insert(c);
    return out;
}

std::vector<CellEdge> cellEdges(const std::set<GridPos>& cells) {
    std::vector<CellEdge> edges;
    auto across = [&](std::int64_t x, std::int64_t y) {
        // Checked before narrowing; a neighbour beyond the int range counts as outside the set.
        if (x < INT_MIN || x > INT_MAX || y < INT_MIN || y > INT_MAX) return false;
        return cells.contains(GridPos{static_cast<int>(x), static_cast<int>(y)});
    };
    for (const GridPos& c : cells) {
        const std::int64_t x = c.x, y = c.y;
        if (!across(x, y - 1)) edges.push_back({{x, y}, {x + 1, y}});
        if (!across(x + 1, y)) edges.push_back({{x + 1, y}, {x + 1, y + 1}});
        if (!across(x, y + 1)) edges.push_back({{x + 1, y + 1}, {x, y + 1}});
        if (!across(x - 1, y)) edges.push_back({{x, y + 1}, {x, y}});
    }
    return edges;
}

// The sign of the cross product, with y growing downwards: heading (1,0) and direction (0,1) give
// 1, a right turn. A reversal also gives zero and scores as straight on.
int turn(Corner64 h, Corner64 d) {
    const std::int64_t c = h.x * d.y - h.y * d.x;
    return c > 0 ? 0 : c == 0 ? 1 : 2;
}

// Ends on returning to the start, or where no unused edge leaves the corner. Where squares (0,0)
// and (1,1) touch, the walk reaches (1,1) heading down and can go left or right on the picture;
// going left is the right turn and stays on the first square.
std::vector<Corner64> traceLoop(const std::map<Corner64, std::vector<Corner64>>& edgesFrom, Corner64 start) {
    std::vector<Corner64> loop;
    std::set<std::pair<Corner64, Corner64>> used;
    Corner64 current = start;
    Corner64 heading{1, 0};
    // Every step uses up one edge, so the walk ends.
    while (true) {
        if (current == start && !loop.empty()) break;
        const auto it = edgesFrom.find(current);
        if (it == edgesFrom.end()) break;
        const Corner64* best = nullptr;
        int bestScore = 3;
        for (const Corner64& end : it->second) {
            if (used.contains({current, end})) continue;
            const int score = turn(heading, {end.x - current.x, end.y - current.y});
            if (score < bestScore) {
                best = &end;
                bestScore = score;
            }
        }
        if (!best) break;
        used.insert({current, *best});
        loop.push_back(current);
        heading = {best->x - current.x, best->y - current.y};
        current = *best;
    }
    return loop;
}

std::vector<GridPoint> outline(const std::set<GridPos>& cells) {
    if (cells.empty()) return {};
    std::map<Corner64, std::vector<Corner64>> edgesFrom;
    for (const CellEdge& e : cellEdges(cells)) edgesFrom[e.from].push_back(e.to);
    // Smallest y, then smallest x.
    Corner64 start = edgesFrom.begin()->first;
    // The map orders corners by x first, so its first entry need not be top-most. Starting at the
    // top-most corner puts the walk on an outer boundary, not around a hole.
    for (const auto& [corner, ends] : edgesFrom)
        if (corner.y < start.y || (corner.y == start.y && corner.x < start.x)) start = corner;

    const std::vector<Corner64> loop = traceLoop(edgesFrom, start);
    std::vector<GridPoint> out;
    const std::size_t n = loop.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Corner64 a = loop[(i + n - 1) % n], p = loop[i], b = loop[(i + 1) % n];
        // Equal cross products mean the corner lies on a straight run. Squares (0,0) and (1,0)
        // lose (1,0) and (1,1), leaving four corners.
        if ((p.x - a.x) * (b.y - p.y) == (p.y - a.y) * (b.x - p.x)) continue;
        out.push_back({static_cast<double>(p.x), static_cast<double>(p.y)});
    }
    return out;
}

} // namespace quorvel::model::GridPaths
