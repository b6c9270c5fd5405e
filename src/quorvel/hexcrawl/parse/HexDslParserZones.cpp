// Zone declarations: two or more corner hexes spanning many hexes that share one set of properties.
#include <algorithm>
#include <limits>
#include <map>
#include <set>
#include <tuple>
#include <utility>

#include "quorvel/hexcrawl/geometry/HexGeometry.hpp"
#include "quorvel/hexcrawl/parse/HexDslParserDetail.hpp"
#include "quorvel/model/DslValues.hpp"
#include "quorvel/support/LocaleFree.hpp"
#include "quorvel/support/Numbers.hpp"
#include "quorvel/support/Regex.hpp"
#include "quorvel/support/Text.hpp"

namespace quorvel::dsl {

namespace {

using layout::HexGeometry;
using Cell = HexGeometry::Coord;
using ZoneAxis = HexGeometry::ZoneAxis;

constexpr support::RegexOptions hexSpaces{.spaces = support::Spaces::Hexcrawl};
constexpr std::array<const char*, 3> hideKeys{"hide-terrain", "hide-poi", "hide-paths"};

std::optional<ZoneAxis> parseAxis(std::string_view text) {
    const std::string word = render::LocaleFree::lower(support::trim(text));
    if (word == "qr") return ZoneAxis::QR;
    if (word == "qs") return ZoneAxis::QS;
    if (word == "rs") return ZoneAxis::RS;
    if (word == "rectangle") return ZoneAxis::Rectangle;
    return std::nullopt;
}

std::optional<HexDslParser::BadProp> checkZoneProps(const std::map<std::string, std::string>& values,
                                                    const HexDslParser::AliasMap& aliases) {
    if (auto bad = HexDslParser::checkTerrain(values)) return bad;
    if (const auto axis = values.find("axis"); axis != values.end() && !parseAxis(axis->second))
        return HexDslParser::BadProp{
            "axis", "axis: unknown value '" + axis->second + "' (expected qr, qs, rs or rectangle)", false};
    for (const char* key : hideKeys) {
        const auto sw = HexDslParser::switchProp(values, key, false);
        if (!sw) return HexDslParser::BadProp{key, sw.error(), false};
    }
    if (auto bad = HexDslParser::checkFactors(values)) return bad;
    return HexDslParser::checkIcons(values, aliases);
}

// "3, -1" as an absolute corner.
std::optional<Cell> parsePoint(std::string_view text) {
    static const support::Regex comma(R"(\s*,\s*)", hexSpaces);
    const auto found = comma.search(text);
    if (!found) return std::nullopt;
    const std::string_view first = text.substr(0, found->position);
    const std::string_view second = text.substr(found->position + found->view(0).size());
    if (comma.search(second)) return std::nullopt;  // more than two parts
    const auto q = HexDslParser::parseInt32(first);
    const auto r = HexDslParser::parseInt32(second);
    if (!q || !r) return std::nullopt;
    return Cell{*q, *r};
}

std::expected<std::vector<Cell>, ParseError> parseZonePoints(std::string_view text, int line) {
    static const support::Regex group(R"(\(([^)]+)\))", hexSpaces);
    std::vector<Cell> corners;
    for (const auto& m : group.searchAll(text)) {
        const std::string_view g = support::trimControlAndSpace(m.view(1));
        std::optional<Cell> corner;
        if (!corners.empty()) {
            if (const auto step = HexDslParser::parseStep(g))
                corner = Cell{support::wrapToInt32(static_cast<std::int64_t>(corners.back().q) + step->dq),
                              support::wrapToInt32(static_cast<std::int64_t>(corners.back().r) + step->dr)};
        }
        if (!corner) corner = parsePoint(g);
        if (!corner)
            return std::unexpected(
                HexDslParser::error("zone: can't parse point '(" + std::string(g) + ")'", line, std::string(g)));
        corners.push_back(*corner);
    }
    return corners;
}

std::int64_t boundingBoxArea(const std::vector<Cell>& points) {
    std::int64_t minQ = points.front().q, maxQ = minQ, minR = points.front().r, maxR = minR;
    for (const auto& p : points) {
        minQ = std::min<std::int64_t>(minQ, p.q);
        maxQ = std::max<std::int64_t>(maxQ, p.q);
        minR = std::min<std::int64_t>(minR, p.r);
        maxR = std::max<std::int64_t>(maxR, p.r);
    }
    const std::int64_t w = maxQ - minQ + 1;
    const std::int64_t h = maxR - minR + 1;
    // Each side reaches 2^32, so the plain product could leave 64 bits.
    return w > std::numeric_limits<std::int64_t>::max() / h ? std::numeric_limits<std::int64_t>::max() : w * h;
}

// The cell standing for a position among the zone's cells.
Cell zoneAnchor(const std::vector<Cell>& cells, const std::set<std::pair<std::int32_t, std::int32_t>>& members,
                const FeaturePosition& position) {
    std::int64_t minQ = cells.front().q, maxQ = minQ, minR = cells.front().r, maxR = minR;
    for (const auto& c : cells) {
        minQ = std::min<std::int64_t>(minQ, c.q);
        maxQ = std::max<std::int64_t>(maxQ, c.q);
        minR = std::min<std::int64_t>(minR, c.r);
        maxR = std::max<std::int64_t>(maxR, c.r);
    }
    const std::int64_t midQ = (minQ + maxQ) / 2;  // truncates toward zero
    const std::int64_t midR = (minR + maxR) / 2;
    std::int64_t tq = midQ;
    std::int64_t tr = midR;
    if (const auto* at = position.getIf<FeaturePosition::At>()) {
        tq = minQ + at->x;
        tr = minR + at->y;
    } else if (const auto* side = position.getIf<FeaturePosition::Side>()) {
        switch (side->side) {
        case WallSide::North: tr = minR; break;
        case WallSide::South: tr = maxR; break;
        case WallSide::East: tq = maxQ; break;
        case WallSide::West: tq = minQ; break;
        }
    }
    if (tq >= std::numeric_limits<std::int32_t>::min() && tq <= std::numeric_limits<std::int32_t>::max() &&
        tr >= std::numeric_limits<std::int32_t>::min() && tr <= std::numeric_limits<std::int32_t>::max() &&
        members.contains({static_cast<std::int32_t>(tq), static_cast<std::int32_t>(tr)}))
        return Cell{static_cast<std::int32_t>(tq), static_cast<std::int32_t>(tr)};
    // Nearest cell, the first in cell order among equals. Distances in 64 bits: the target may lie
    // outside the 32-bit range.
    Cell best = cells.front();
    std::int64_t bestDistance = std::numeric_limits<std::int64_t>::max();
    for (const auto& c : cells) {
        const std::int64_t dq = c.q - tq;
        const std::int64_t dr = c.r - tr;
        const std::int64_t d = std::max({dq < 0 ? -dq : dq, dr < 0 ? -dr : dr, dq + dr < 0 ? -(dq + dr) : dq + dr});
        if (d < bestDistance) {
            bestDistance = d;
            best = c;
        }
    }
    return best;
}

std::tuple<int, std::int64_t, std::int64_t> positionKey(const FeaturePosition& position) {
    if (const auto* at = position.getIf<FeaturePosition::At>()) return {1, at->x, at->y};
    if (const auto* side = position.getIf<FeaturePosition::Side>()) return {2, static_cast<int>(side->side), 0};
    return {0, 0, 0};
}

} // namespace

std::expected<std::vector<Hex>, ParseError> HexDslParser::zoneDecl(std::string_view text, int line,
                                                                   const Props& props, const Context& context,
                                                                   int order, Document& doc) {
    const auto& values = props.values;
    if (auto bad = checkZoneProps(values, doc.aliases))
        return std::unexpected(props.errorAt(bad->key, line, "zone: " + bad->message, bad->iconError));

    auto corners = parseZonePoints(text, line);
    if (!corners) return std::unexpected(corners.error());
    if (corners->size() < 2)
        return std::unexpected(error("zone needs at least 2 corners, got " + std::to_string(corners->size()), line));
    const auto axisValue = props.get("axis");
    const ZoneAxis axis = axisValue ? parseAxis(*axisValue).value_or(ZoneAxis::Rectangle) : ZoneAxis::Rectangle;
    // The corners' box bounds polygons and parallelograms along q and r; the other spans walk a box of
    // their own that a thin corner box does not bound, so that box is held to the same limit.
    std::int64_t area = boundingBoxArea(*corners);
    if (corners->size() == 2) {
        const Cell a = (*corners)[0];
        const Cell b = (*corners)[1];
        area = std::max(area, HexGeometry::zoneLoopArea(a.q, a.r, b.q, b.r, axis));
    }
    if (area > maxZoneArea)
        return std::unexpected(error(
            "zone too large: its bounding box exceeds " + std::to_string(maxZoneArea) + " hexes", line));
    // A polygon tests every cell of its box against every corner.
    const std::int64_t tests = corners->size() >= 3 ? area * static_cast<std::int64_t>(corners->size()) : area;
    doc.budget.zoneCellTests += std::min(tests, maxZoneCellTests + 1);
    if (doc.budget.zoneCellTests > maxZoneCellTests)
        return std::unexpected(error("too many zone cells to examine: the zones' boxes would take more than " +
                                         std::to_string(maxZoneCellTests) + " cell tests",
                                     line));

    std::vector<Cell> cells;
    if (corners->size() == 2) {
        const Cell a = (*corners)[0];
        const Cell b = (*corners)[1];
        cells = HexGeometry::zoneCells(a.q, a.r, b.q, b.r, axis);
    } else {
        cells = HexGeometry::polygonFill(*corners);
    }

    // Shared values; the checks above made sure each present value is valid.
    std::optional<Terrain> terrain;
    if (auto t = props.get("terrain")) terrain = terrainOf(*t);
    std::optional<CountryAssign> country = context.country;
    if (auto c = props.get("country")) country = countryOf(*c);
    std::optional<std::string> layer = context.layer;
    if (auto l = props.get("layer")) layer = *l;
    const std::optional<std::string> label = props.get("label");
    const bool hideTerrain = *switchProp(values, "hide-terrain", true);
    const bool hidePoi = *switchProp(values, "hide-poi", false);
    const bool hidePaths = *switchProp(values, "hide-paths", false);
    std::optional<double> textSize;
    if (auto s = props.get("text-size")) textSize = parseFactor(*s);

    if (cells.empty()) return std::vector<Hex>{};

    std::set<std::pair<std::int32_t, std::int32_t>> members;
    for (const auto& c : cells) members.insert({c.q, c.r});

    // Icons: aliases in string order, then keys in string order.
    struct Placed {
        std::string_view alias;
        std::string_view key;
        HexIcon icon;
        FeaturePosition position;
    };
    std::vector<Placed> placed;
    std::int64_t iconText = 0;
    for (const auto& [key, value] : values) {
        for (const auto& hit : doc.aliasIndex.hits(key)) {
            auto [size, position] = DslValues::parsePlacement(value);
            placed.push_back({hit.alias, key, HexIcon{std::string(hit.iconSet), std::string(hit.name), size},
                              position});
            iconText += static_cast<std::int64_t>(hit.iconSet.size() + hit.name.size());
        }
    }
    std::stable_sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) {
        return a.alias != b.alias ? a.alias < b.alias : a.key < b.key;
    });

    std::int64_t perCell = (layer ? static_cast<std::int64_t>(layer->size()) : 0);
    if (country && country->is<CountryAssign::In>())
        perCell += static_cast<std::int64_t>(country->get<CountryAssign::In>().name.size());
    const std::int64_t cellCount = static_cast<std::int64_t>(cells.size());
    const std::int64_t textCost = (perCell > maxRecordText ? maxRecordText + 1 : perCell * cellCount) +
                              (label ? static_cast<std::int64_t>(label->size()) : 0) + iconText;
    if (auto e = spend(doc, line, cellCount, 0, textCost)) return std::unexpected(std::move(*e));

    // Anchors: each distinct position is searched once. A position outside the zone costs one pass
    // over its cells; positions are written by hand, a few per zone.
    std::map<std::pair<std::int32_t, std::int32_t>, std::vector<HexIcon>> iconsAt;
    {
        std::map<std::tuple<int, std::int64_t, std::int64_t>, Cell> anchors;
        for (auto& p : placed) {
            const auto key = positionKey(p.position);
            auto known = anchors.find(key);
            if (known == anchors.end()) known = anchors.emplace(key, zoneAnchor(cells, members, p.position)).first;
            iconsAt[{known->second.q, known->second.r}].push_back(std::move(p.icon));
        }
    }
    const Cell labelAnchor = zoneAnchor(cells, members, FeaturePosition{});

    // Label span: the number of rows, but no more than the widest row.
    int labelSpan = 1;
    if (label) {
        std::map<std::int32_t, std::int64_t> rows;
        for (const auto& c : cells) ++rows[c.r];
        std::int64_t widest = 0;
        for (const auto& [r, n] : rows) widest = std::max(widest, n);
        labelSpan = static_cast<int>(std::min<std::int64_t>(static_cast<std::int64_t>(rows.size()), widest));
    }

    std::vector<Hex> hexes;
    hexes.reserve(cells.size());
    for (const auto& c : cells) {
        const bool isLabel = label && c == labelAnchor;
        Hex hex;
        hex.q = c.q;
        hex.r = c.r;
        hex.terrain = terrain;
        if (isLabel) hex.label = label;
        if (const auto found = iconsAt.find({c.q, c.r}); found != iconsAt.end()) hex.icons = found->second;
        hex.country = country;
        hex.layer = layer;
        hex.hideTerrain = hideTerrain;
        hex.hidePoi = hidePoi;
        hex.hidePaths = hidePaths;
        hex.order = order;
        hex.labelSpan = isLabel ? labelSpan : 1;
        hex.textSize = textSize;
        hexes.push_back(std::move(hex));
    }
    return hexes;
}

} // namespace quorvel::dsl
