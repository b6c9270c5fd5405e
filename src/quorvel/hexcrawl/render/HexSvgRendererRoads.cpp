// Roads and paths as dashed strokes over a casing, rivers as ribbons widening downstream, and the
// names of routes beside their middle.
#include "quorvel/hexcrawl/geometry/HexGeometry.hpp"
#include "quorvel/hexcrawl/render/ColorKeywords.hpp"
#include "quorvel/hexcrawl/render/HexSvgRendererDetail.hpp"
#include "quorvel/hexcrawl/render/HexSvgRendererConstants.hpp"
#include "quorvel/support/LocaleFree.hpp"
#include "quorvel/furniture/Palette.hpp"
#include "quorvel/support/Numbers.hpp"
#include "quorvel/hexcrawl/render/LoopPath.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <unordered_map>

namespace quorvel::hexcrawl::HexSvgRenderer {
namespace {

namespace k = constants;
namespace HexGeometry = hexcrawl::HexGeometry;

// Width and dash length before the chain's factor is applied. The gap between dashes is not kept
// here, as dashedStroke uses the same one for both kinds.
struct KindStyle {
    double width;
    double dash;
};
// Anything that is not a road gets the thin style, a river included, so edgeStroke and roads sort
// rivers out before this is asked.
KindStyle kindStyle(EdgeKind kind) { return kind == EdgeKind::Road ? KindStyle{2.0, 6.0} : KindStyle{1.0, 2.0}; }

// An edge joins only when it starts at the hex where the last one ended, so one stored in the
// opposite direction begins a new chain. Line width and text size are not compared: a chain takes
// both from its first edge.
bool continues(const HexEdge& last, const HexEdge& e) {
    return last.kind == e.kind && last.color == e.color && last.order == e.order && last.name == e.name &&
           last.q2 == e.q1 && last.r2 == e.r1;
}

std::string chainPointText(const StyledChain& chain) {
    std::string out;
    for (std::size_t i = 0; i < chain.points.size(); ++i) {
        if (i > 0) out += ' ';
        out += i == 0 ? 'M' : 'L';
        LoopPath::appendPoint(out, chain.points[i]);
    }
    return out;
}

// Turns n edges into n + 1 points: the start hex of the first edge, then the end hex of each edge.
// This relies on edgeChains joining only edges that meet, and on the chain not being empty.
std::vector<Vec2> chainVertices(const Chain& chain, double jitter) {
    std::vector<std::pair<std::int32_t, std::int32_t>> hexes;
    hexes.reserve(chain.size() + 1);
    hexes.emplace_back(chain.front().q1, chain.front().r1);
    for (const HexEdge& e : chain) hexes.emplace_back(e.q2, e.r2);
    std::vector<Vec2> points;
    points.reserve(hexes.size());
    for (std::size_t i = 0; i < hexes.size(); ++i) {
        Vec2 p = HexGeometry::center(hexes[i].first, hexes[i].second, k::hexSize);
        // Only inner vertices are shifted. Both ends stay on their hex centres, so separate chains
        // that end in the same hex still meet there, and a chain of one edge is a straight line.
        if (i > 0 && i + 1 < hexes.size()) {
            const Vec2 j = HexGeometry::jitter(hexes[i].first, hexes[i].second, jitter);
            p = {p.x + j.x, p.y + j.y};
        }
        points.push_back(p);
    }
    return points;
}

Vec2 add(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
Vec2 sub(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
Vec2 scale(Vec2 a, double f) { return {a.x * f, a.y * f}; }

} // namespace

// Compares each edge with the last edge of the latest chain only, so the order of the list decides
// what is joined. Edges A to B, B to C and D to E, alike otherwise, give one chain of two and one
// of one. No chain is empty, which the calls to front() and back() elsewhere depend on.
std::vector<Chain> edgeChains(const std::vector<HexEdge>& edges) {
    std::vector<Chain> chains;
    for (const HexEdge& e : edges) {
        if (!chains.empty() && continues(chains.back().back(), e)) chains.back().push_back(e);
        else chains.push_back({e});
    }
    return chains;
}

// A colour that does not resolve is treated like a missing one: the palette's colour for the kind
// is used.
std::string chainColor(const HexEdge& first) {
    if (first.color)
        if (auto resolved = ColorKeywords::resolve(*first.color)) return *resolved;
    return std::string(furniture::Palette::edgeColor(first.kind));
}

// The first edge speaks for the whole chain. Its line width multiplies the map's, and the jitter
// chosen here must match the one in pathLabel, or names would drift off their lines.
StyledChain styleEdgeChain(const HexcrawlMap& map, const Chain& chain) {
    const HexEdge& first = chain.front();
    return {first.kind, chainColor(first),
            chainVertices(chain, first.kind == EdgeKind::River ? k::riverJitter : k::roadJitter),
            map.lineWidth * first.lineWidth};
}

std::string casingPath(const StyledChain& chain) {
    // The casing factor is doubled because the casing shows on both sides of the stroke. Colour
    // and opacity are left out, since the group written by roads supplies them.
    const double width = (k::casingFactor * 2 + kindStyle(chain.kind).width) * chain.factor;
    return "<path d=\"" + chainPointText(chain) + "\" stroke-width=\"" + num(width) + "\"/>";
}

std::string dashedStroke(const StyledChain& chain) {
    // Width, dash and gap grow together: at factor 2 a road is 4 wide with dashes of 12 and gaps
    // of 6. Round caps lengthen each dash by half the width at both ends, so at factor 1 the
    // visible gap of a road is 1, not 3.
    const KindStyle style = kindStyle(chain.kind);
    const double f = chain.factor;
    return "<path d=\"" + chainPointText(chain) + "\" stroke=\"" + chain.color + "\" stroke-width=\"" +
           num(style.width * f) + "\" stroke-dasharray=\"" + num(style.dash * f) + "," + num(3 * f) +
           "\" stroke-linejoin=\"round\" stroke-linecap=\"round\" fill=\"none\"/>";
}

// Widths grow evenly from the base width at the first vertex to the mouth at the last, and the
// factor is applied at the end.
std::vector<double> riverWidths(std::size_t n, double factor) {
    const double full = k::riverFullFraction * k::hexWidth;
    // The segment count is held between 1 and riverFullSegments, and n is tested first because n -
    // 1 would wrap around at zero. A river with half of riverFullSegments has a mouth halfway
    // between the base and the full width; longer ones stop growing at full.
    const auto m = static_cast<double>(std::min<std::size_t>(std::max<std::size_t>(n > 0 ? n - 1 : 0, 1), k::riverFullSegments));
    const double mouth = k::riverBaseWidth + (m / k::riverFullSegments) * (full - k::riverBaseWidth);
    std::vector<double> widths(n);
    for (std::size_t i = 0; i < n; ++i) {
        // A single point has no length to grow along, and n - 1 would be a division by zero.
        const double w = n < 2 ? k::riverBaseWidth
                               : k::riverBaseWidth + (mouth - k::riverBaseWidth) *
                                                         (static_cast<double>(i) / static_cast<double>(n - 1));
        widths[i] = w * factor;
    }
    return widths;
}

std::string riverRibbon(const StyledChain& chain) {
    const auto& p = chain.points;
    const std::size_t n = p.size();
    if (n < 2) return "";
    const std::vector<double> widths = riverWidths(n, chain.factor);
    // Each segment p1..p2 is a cubic Bezier whose control points follow the neighbouring vertices
    // (a Catmull-Rom curve); the banks lie half the width to either side of it, across its tangent.
    std::vector<Vec2> left, right;
    for (std::size_t segment = 0; segment + 1 < n; ++segment) {
        // At either end the missing neighbour is replaced by the end vertex itself.
        const Vec2 p0 = p[segment == 0 ? 0 : segment - 1], p1 = p[segment], p2 = p[segment + 1],
                   p3 = p[std::min(segment + 2, n - 1)];
        const Vec2 c1 = add(p1, scale(sub(p2, p0), 1.0 / 6.0));
        const Vec2 c2 = sub(p2, scale(sub(p3, p1), 1.0 / 6.0));
        // The last segment takes one sample more to reach t = 1. The others stop short of it,
        // because the next segment starts with that same point.
        const int samples = segment + 2 == n ? k::riverSamples + 1 : k::riverSamples;
        for (int sample = 0; sample < samples; ++sample) {
            const double t = static_cast<double>(sample) / k::riverSamples;
            const double u = 1 - t;
            const Vec2 onCurve = add(add(add(scale(p1, u * u * u), scale(c1, 3 * u * u * t)), scale(c2, 3 * u * t * t)),
                                     scale(p2, t * t * t));
            // The derivative of the curve at t, needed only for its direction.
            const Vec2 tangent =
                add(add(scale(sub(c1, p1), 3 * u * u), scale(sub(c2, c1), 6 * u * t)), scale(sub(p2, c2), 3 * t * t));
            const double width = widths[segment] * (1 - t) + widths[segment + 1] * t;
            const double len = std::hypot(tangent.x, tangent.y);
            // Without a direction there is no across, and dividing by the length would fail, so
            // both banks meet on the curve.
            if (len == 0.0) {
                left.push_back(onCurve);
                right.push_back(onCurve);
            } else {
                // (-y, x) of the unit tangent points across the curve. For tangent (1, 0) and
                // width 4 the left bank lies at y + 2 and the right one at y - 2.
                left.push_back({onCurve.x + -tangent.y / len * width / 2, onCurve.y + tangent.x / len * width / 2});
                right.push_back({onCurve.x + tangent.y / len * width / 2, onCurve.y + -tangent.x / len * width / 2});
            }
        }
    }
    std::string points;
    for (const Vec2& q : left) {
        if (!points.empty()) points += ' ';
        LoopPath::appendPoint(points, q);
    }
    // The right bank is walked backwards so that the outline runs down one side and returns along
    // the other instead of crossing itself.
    for (auto it = right.rbegin(); it != right.rend(); ++it) {
        points += ' ';
        LoopPath::appendPoint(points, *it);
    }
    std::string out = "<polygon points=\"" + points + "\" fill=\"" + chain.color + "\"/>";
    // Each vertex gets a disc as wide as the ribbon there, which rounds off the two flat ends.
    for (std::size_t i = 0; i < n; ++i)
        out += "\n<circle cx=\"" + support::LocaleFree::formatOneDecimal(p[i].x) + "\" cy=\"" + support::LocaleFree::formatOneDecimal(p[i].y) +
               "\" r=\"" + support::LocaleFree::formatOneDecimal(widths[i] * 0.5) + "\" fill=\"" + chain.color + "\"/>";
    return out;
}

std::string edgeStroke(const StyledChain& chain) {
    return chain.kind == EdgeKind::River ? riverRibbon(chain) : dashedStroke(chain);
}

std::string roads(const HexcrawlMap& map) {
    std::vector<StyledChain> styled;
    for (const Chain& chain : edgeChains(map.edges)) styled.push_back(styleEdgeChain(map, chain));
    std::vector<std::string> items;
    // All casings go into one group ahead of every stroke, so no casing covers another route where
    // they cross. A map with rivers only gets no group.
    const bool anyDashed =
        std::any_of(styled.begin(), styled.end(), [](const StyledChain& c) { return c.kind != EdgeKind::River; });
    if (anyDashed) {
        std::string group = "<g class=\"road-casings\" stroke=\"" + std::string(k::casingColor) + "\" stroke-opacity=\"" +
                            support::shortestDouble(k::casingOpacity) +
                            "\" stroke-linejoin=\"round\" stroke-linecap=\"round\" fill=\"none\">";
        for (const StyledChain& c : styled)
            if (c.kind != EdgeKind::River) {
                group += '\n';
                group += casingPath(c);
            }
        group += "\n</g>";
        items.push_back(std::move(group));
    }
    for (const StyledChain& c : styled) items.push_back(edgeStroke(c));
    std::string out;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) out += '\n';
        out += items[i];
    }
    return out;
}

// The chain's first edge must have a name; pathLabels passes no other. The vertices are worked out
// as in styleEdgeChain so that the label follows the drawn line.
std::string pathLabel(const HexcrawlMap& map, const Chain& chain) {
    const HexEdge& first = chain.front();
    const std::vector<Vec2> vertices =
        chainVertices(chain, first.kind == EdgeKind::River ? k::riverJitter : k::roadJitter);
    // The label runs along the middle segment, turned so it never reads upside down, and stands
    // beside it, further off for wider lines and larger text.
    const std::size_t middle = (vertices.size() - 2) / 2;
    // A chain has at least two vertices, so the subtraction cannot wrap. Two vertices give segment
    // 0, five give segment 1.
    const Vec2 a = vertices[middle], b = vertices[middle + 1];
    double angle = std::atan2(b.y - a.y, b.x - a.x) * (180.0 / std::numbers::pi);
    // Half a turn keeps the slope and brings the angle into -90 to 90: 135 becomes -45 and -120
    // becomes 60.
    if (angle > 90) angle -= 180;
    else if (angle < -90) angle += 180;
    const double textFactor = map.textSize * first.textSize;
    const double lineFactor = map.lineWidth * first.lineWidth;
    // At line factor 1 the first term vanishes; at 3 it adds 4.
    const double offset = 2 * (lineFactor - 1) + k::pathLabelOffset * textFactor;
    const double rad = angle / 180.0 * std::numbers::pi;
    const Vec2 mid{(a.x + b.x) / 2, (a.y + b.y) / 2};
    // (sin, -cos) is the unit vector across the text. At angle 0 it is (0, -1), which is upwards
    // as SVG's y runs down, and within -90 to 90 it never points below the line.
    const std::string x = support::LocaleFree::formatOneDecimal(mid.x + offset * std::sin(rad));
    const std::string y = support::LocaleFree::formatOneDecimal(mid.y + offset * -std::cos(rad));
    return "<text class=\"path-label\" x=\"" + x + "\" y=\"" + y + "\" transform=\"rotate(" +
           support::LocaleFree::formatOneDecimal(angle) + " " + x + " " + y +
           ")\" text-anchor=\"middle\" dominant-baseline=\"middle\" fill=\"" + chainColor(first) + "\" stroke=\"" +
           std::string(k::haloColor) + "\" stroke-width=\"" + num(k::haloWidth * textFactor) +
           "\" stroke-linejoin=\"round\" paint-order=\"stroke\" font-style=\"italic\" font-size=\"" +
           num(k::labelSize * textFactor) + "\" font-family=\"" + std::string(k::labelFont) + "\">" + escape(*first.name) + "</text>";
}

// Writes one label for each pair of order and name, on the chain with the most edges; among equals
// the first one keeps it.
std::string pathLabels(const HexcrawlMap& map) {
    const std::vector<Chain> chains = edgeChains(map.edges);
    struct Group {
        int order;
        std::size_t best;
    };
    std::vector<Group> groups;
    // Leads from order and name to a position in groups, so it is valid only until groups is
    // sorted.
    std::map<std::pair<int, std::string>, std::size_t> at;
    for (std::size_t i = 0; i < chains.size(); ++i) {
        const HexEdge& first = chains[i].front();
        if (!first.name) continue;
        // groups.size() is the position the new group takes if the key was not there yet;
        // otherwise the stored position stays.
        auto [it, fresh] = at.try_emplace({first.order, *first.name}, groups.size());
        if (fresh) groups.push_back({first.order, i});
        else if (chains[i].size() > chains[groups[it->second].best].size()) groups[it->second].best = i;
    }
    // Later text is painted over earlier text, so higher orders end up on top. Equal orders stay
    // as first met.
    std::stable_sort(groups.begin(), groups.end(), [](const Group& a, const Group& b) { return a.order < b.order; });
    std::string out;
    for (std::size_t i = 0; i < groups.size(); ++i) {
        if (i > 0) out += '\n';
        out += pathLabel(map, chains[groups[i].best]);
    }
    return out;
}

} // namespace quorvel::hexcrawl::HexSvgRenderer
