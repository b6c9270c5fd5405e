// Roads, rivers and paths: waypoints joined by hex lines, one edge per step.
#include <algorithm>

#include "quorvel/hexcrawl/geometry/HexGeometry.hpp"
#include "quorvel/hexcrawl/parse/HexDslParserDetail.hpp"
#include "quorvel/support/LocaleFree.hpp"
#include "quorvel/support/Regex.hpp"
#include "quorvel/support/Text.hpp"

namespace quorvel::hexcrawl {

using namespace model;

namespace {

// Case and outer spaces do not matter. Any word other than river and path gives Road, so an
// unexpected kind becomes a road rather than an error.
EdgeKind edgeKind(std::string_view word) {
    const std::string w = support::LocaleFree::lower(support::trim(word));
    if (w == "river") return EdgeKind::River;
    if (w == "path") return EdgeKind::Path;
    return EdgeKind::Road;
}

std::int64_t abs64(std::int64_t v) { return v < 0 ? -v : v; }

} // namespace

// Only the bracketed pairs are collected and the text between them is passed over, so a route
// without a single pair gives an empty list. The nullopt result is kept for a pair whose number
// parseInt32 refuses.
std::optional<std::vector<HexDslParser::Waypoint>> HexDslParser::parseWaypoints(std::string_view text) {
    static const support::Regex waypoint(R"(\(\s*(-?\d+)\s*,\s*(-?\d+)\s*\))", {.spaces = support::Spaces::Hexcrawl});
    std::vector<Waypoint> out;
    for (const auto& m : waypoint.searchAll(text)) {
        const auto q = HexDslParser::parseInt32(m.view(1));
        const auto r = HexDslParser::parseInt32(m.view(2));
        if (!q || !r) return std::nullopt;
        out.push_back({*q, *r});
    }
    return out;
}

// Each leg counts its hex distance, the largest of |dq|, |dr| and |dq + dr|: from (0, 0) to (2, 1)
// that is max(2, 1, 3) = 3. A repeated waypoint adds 0, and a list of none or one gives 0.
std::int64_t HexDslParser::routeLength(const std::vector<Waypoint>& waypoints) {
    std::int64_t total = 0;
    for (std::size_t i = 1; i < waypoints.size(); ++i) {
        // Widened before subtracting, because two far apart 32-bit coordinates can differ by more
        // than 32 bits hold.
        const std::int64_t dq = static_cast<std::int64_t>(waypoints[i].q) - waypoints[i - 1].q;
        const std::int64_t dr = static_cast<std::int64_t>(waypoints[i].r) - waypoints[i - 1].r;
        // At most 2^33 per step and fewer steps than characters: no wrap.
        total += std::max({abs64(dq), abs64(dr), abs64(dq + dr)});
    }
    return total;
}

// Everything that can refuse the route comes before the first edge is built: properties,
// waypoints, length, then the document's budget. A bad property is therefore reported ahead of a
// bad waypoint.
std::expected<std::vector<HexEdge>, ParseError> HexDslParser::routeDecl(std::string_view kindWord,
                                                                        std::string_view routeText, int line,
                                                                        Cursor& cursor, const Context& context,
                                                                        Document& doc) {
    const std::string word(kindWord);
    const EdgeKind kind = edgeKind(kindWord);
    auto props = parseProps(cursor);
    if (!props) return std::unexpected(props.error());
    const auto& values = props->values;
    for (auto check : {checkFactors, checkColour})
        if (auto bad = check(values))
            return std::unexpected(props->errorAt(bad->key, line, word + ": " + bad->message, false));
    const auto waypoints = parseWaypoints(routeText);
    if (!waypoints)
        return std::unexpected(
            error(word + " waypoint out of range: " + std::string(support::firstCodePoints(routeText, 40)), line));
    // The length comes from arithmetic alone, so an overlong route is turned down before any hex
    // line is computed.
    const std::int64_t length = routeLength(*waypoints);
    if (length > maxRouteLength)
        return std::unexpected(
            error(word + " too long: more than " + std::to_string(maxRouteLength) + " hexes", line));

    std::optional<std::string> name;
    if (auto n = props->get("name")) {
        const std::string_view unquoted = support::unquote(support::trim(*n));
        if (!unquoted.empty()) name = std::string(unquoted);
    }
    const std::optional<std::string> color = props->get("color");
    std::optional<std::string> layer = context.layer;
    if (auto l = props->get("layer")) layer = *l;
    const std::int64_t perStep = static_cast<std::int64_t>((name ? name->size() : 0) + (color ? color->size() : 0) +
                                                           (layer ? layer->size() : 0));
    // Every edge carries its own name, colour and layer, so the cost is multiplied by the steps: 7
    // + 3 + 0 bytes over 5 steps cost 50. Past maxRecordText the product is replaced by one more
    // than that limit, which keeps the multiplication small.
    const std::int64_t text = perStep > maxRecordText ? maxRecordText + 1 : perStep * length;
    if (auto e = spend(doc, line, 0, length, text)) return std::unexpected(std::move(*e));
    // Taken once per route and shared by its edges; a route that spend refuses uses up no number.
    const int order = doc.counter.next();

    // The fallback to 1.0 serves absent keys only, as checkFactors has already refused unreadable
    // values.
    const double lineWidth = factorOrOne(values, "line-width");
    const double textSize = factorOrOne(values, "text-size");
    std::vector<HexEdge> edges;
    edges.reserve(static_cast<std::size_t>(length));
    if (waypoints->empty()) return edges;
    // The current cell carries over from leg to leg, so edges join end to end: (0, 0), (2, 0), (2,
    // 1) gives two edges and then one, matching a routeLength of 3. A single waypoint gives no
    // edge.
    hexcrawl::HexGeometry::Coord at{waypoints->front().q, waypoints->front().r};
    for (std::size_t i = 1; i < waypoints->size(); ++i) {
        const Waypoint& b = (*waypoints)[i];
        const auto hexes = hexcrawl::HexGeometry::line(at.q, at.r, b.q, b.r);
        // Starts at 1 because the leg's first cell is the one already held; index 0 would join a
        // cell to itself.
        for (std::size_t k = 1; k < hexes.size(); ++k) {
            edges.push_back(HexEdge{at.q, at.r, hexes[k].q, hexes[k].r, kind, color, layer, order, name, lineWidth,
                                    textSize});
            at = hexes[k];
        }
    }
    return edges;
}

} // namespace quorvel::hexcrawl
