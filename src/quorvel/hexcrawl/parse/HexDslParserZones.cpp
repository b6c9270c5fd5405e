// Zone declarations: two or more corner hexes spanning many hexes that share one set of properties.
#include <algorithm>
#include <array>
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

namespace quorvel::hexcrawl {

using namespace model;

namespace {

namespace HexGeometry = hexcrawl::HexGeometry;
using Cell = HexGeometry::Coord;
using ZoneAxis = HexGeometry::ZoneAxis;

constexpr support::RegexOptions hexSpaces{.spaces = support::Spaces::Hexcrawl};
constexpr std::array<const char*, 3> hideKeys{"hide-terrain", "hide-poi", "hide-paths"};

std::optional<ZoneAxis> parseAxis(std::string_view text) {
    const std::string word = support::LocaleFree::lower(support::trim(text));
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

// The corners of a zone: "(q, r)" groups, each after the first either a point or a step from the
// corner before it ("(br 3)"), the step added in 32-bit arithmetic.
std::expected<std::vector<Cell>, ParseError> parseZonePoints(std::string_view text, int line) {
    static const support::Regex group(R"(\(([^)]+)\))", hexSpaces);
    std::vector<Cell> corners;
    for (const auto& match : group.searchAll(text)) {
        const std::string_view inside = support::trimControlAndSpace(match.view(1));
        std::optional<Cell> corner;
        if (!corners.empty()) {
            if (const auto step = HexDslParser::parseStep(inside))
                corner = Cell{support::wrapToInt32(static_cast<std::int64_t>(corners.back().q) + step->dq),
                              support::wrapToInt32(static_cast<std::int64_t>(corners.back().r) + step->dr)};
        }
        if (!corner) corner = parsePoint(inside);
        if (!corner)
            return std::unexpected(HexDslParser::error("zone: can't parse point '(" + std::string(inside) + ")'", line,
                                                       std::string(inside)));
        corners.push_back(*corner);
    }
    return corners;
}

using CellSet = std::set<std::pair<std::int32_t, std::int32_t>>;

// The box of q and r values the cells reach, in 64 bits so its sides and middle never overflow.
struct CellBox {
    std::int64_t minQ, maxQ, minR, maxR;
};

CellBox boxOf(const std::vector<Cell>& cells) {
    CellBox box{cells.front().q, cells.front().q, cells.front().r, cells.front().r};
    for (const auto& cell : cells) {
        box.minQ = std::min<std::int64_t>(box.minQ, cell.q);
        box.maxQ = std::max<std::int64_t>(box.maxQ, cell.q);
        box.minR = std::min<std::int64_t>(box.minR, cell.r);
        box.maxR = std::max<std::int64_t>(box.maxR, cell.r);
    }
    return box;
}

std::int64_t boundingBoxArea(const std::vector<Cell>& points) {
    const CellBox box = boxOf(points);
    const std::int64_t width = box.maxQ - box.minQ + 1;
    const std::int64_t height = box.maxR - box.minR + 1;
    // Each side reaches 2^32, so the plain product could leave 64 bits.
    return width > std::numeric_limits<std::int64_t>::max() / height ? std::numeric_limits<std::int64_t>::max()
                                                                     : width * height;
}

// The zone's share of the limits on examined cells: the error of the first limit it passes, or none.
// The corners' box bounds polygons and parallelograms along q and r; the other spans of two corners
// walk a box of their own that a thin corner box does not bound, so that box is held to the same
// limit. A polygon tests every cell of its box against every corner.
std::optional<ParseError> spendZoneArea(const std::vector<Cell>& corners, ZoneAxis axis, int line,
                                        HexDslParser::Document& doc) {
    std::int64_t area = boundingBoxArea(corners);
    if (corners.size() == 2)
        area = std::max(area, HexGeometry::zoneLoopArea(corners[0].q, corners[0].r, corners[1].q, corners[1].r, axis));
    if (area > model::HexcrawlLimits::maxZoneArea)
        return HexDslParser::error(
            "zone too large: its bounding box exceeds " + std::to_string(model::HexcrawlLimits::maxZoneArea) + " hexes", line);
    const std::int64_t tests = corners.size() >= 3 ? area * static_cast<std::int64_t>(corners.size()) : area;
    doc.budget.zoneCellTests += std::min(tests, model::HexcrawlLimits::maxZoneCellTests + 1);
    if (doc.budget.zoneCellTests > model::HexcrawlLimits::maxZoneCellTests)
        return HexDslParser::error("too many zone cells to examine: the zones' boxes would take more than " +
                                       std::to_string(model::HexcrawlLimits::maxZoneCellTests) + " cell tests",
                                   line);
    return std::nullopt;
}

// Two corners span the cells between them along the axis; three or more are the ring of a polygon
// whose inside and edges are the zone.
std::vector<Cell> fillZone(const std::vector<Cell>& corners, ZoneAxis axis) {
    if (corners.size() == 2) return HexGeometry::zoneCells(corners[0].q, corners[0].r, corners[1].q, corners[1].r, axis);
    return HexGeometry::polygonFill(corners);
}

// What every hex of one zone shares. The property checks made sure each present value is valid.
struct ZoneValues {
    std::optional<Terrain> terrain;
    std::optional<CountryAssign> country;
    std::optional<std::string> layer;
    std::optional<std::string> label;
    bool hideTerrain = true;
    bool hidePoi = false;
    bool hidePaths = false;
    std::optional<double> textSize;
};

ZoneValues zoneValues(const HexDslParser::Props& props, const HexDslParser::Context& context) {
    ZoneValues shared;
    if (auto terrain = props.get("terrain")) shared.terrain = HexDslParser::terrainOf(*terrain);
    shared.country = context.country;
    if (auto country = props.get("country")) shared.country = HexDslParser::countryOf(*country);
    shared.layer = context.layer;
    if (auto layer = props.get("layer")) shared.layer = *layer;
    shared.label = props.get("label");
    shared.hideTerrain = *HexDslParser::switchProp(props.values, "hide-terrain", true);
    shared.hidePoi = *HexDslParser::switchProp(props.values, "hide-poi", false);
    shared.hidePaths = *HexDslParser::switchProp(props.values, "hide-paths", false);
    if (auto size = props.get("text-size")) shared.textSize = HexDslParser::parseFactor(*size);
    return shared;
}

// An icon of a zone with the place its value asks for.
struct PlacedIcon {
    std::string_view alias;
    std::string_view key;
    HexIcon icon;
    FeaturePosition position;
};

// The zone's icons: aliases in string order, then keys in string order.
std::vector<PlacedIcon> zoneIcons(const std::map<std::string, std::string>& values, const HexAliasIndex& aliases) {
    std::vector<PlacedIcon> placed;
    for (const auto& [key, value] : values) {
        for (const auto& hit : aliases.hits(key)) {
            auto [size, position] = DslValues::parsePlacement(value);
            placed.push_back({hit.alias, key, HexIcon{std::string(hit.iconSet), std::string(hit.name), size}, position});
        }
    }
    std::stable_sort(placed.begin(), placed.end(), [](const PlacedIcon& a, const PlacedIcon& b) {
        return a.alias != b.alias ? a.alias < b.alias : a.key < b.key;
    });
    return placed;
}

// Bytes of text the zone copies into its hexes: the layer and country names into every cell, the
// label and the icons once.
std::int64_t zoneTextCost(const ZoneValues& shared, const std::vector<PlacedIcon>& icons, std::int64_t cellCount) {
    std::int64_t perCell = shared.layer ? static_cast<std::int64_t>(shared.layer->size()) : 0;
    if (shared.country && shared.country->is<CountryAssign::In>())
        perCell += static_cast<std::int64_t>(shared.country->get<CountryAssign::In>().name.size());
    std::int64_t once = shared.label ? static_cast<std::int64_t>(shared.label->size()) : 0;
    for (const PlacedIcon& placed : icons)
        once += static_cast<std::int64_t>(placed.icon.set.size() + placed.icon.name.size());
    return (perCell > model::HexcrawlLimits::maxRecordText ? model::HexcrawlLimits::maxRecordText + 1 : perCell * cellCount) + once;
}

// The cell standing for a position among the zone's cells: the cell at that place of the zone's box
// (its middle, a side's middle, or an offset from its top-left corner) when it belongs to the zone,
// else the zone's cell nearest to it.
Cell zoneAnchor(const std::vector<Cell>& cells, const CellSet& members, const FeaturePosition& position) {
    const CellBox box = boxOf(cells);
    std::int64_t targetQ = (box.minQ + box.maxQ) / 2;  // truncates toward zero
    std::int64_t targetR = (box.minR + box.maxR) / 2;
    if (const auto* at = position.getIf<FeaturePosition::At>()) {
        targetQ = box.minQ + at->x;
        targetR = box.minR + at->y;
    } else if (const auto* side = position.getIf<FeaturePosition::Side>()) {
        switch (side->side) {
        case WallSide::North: targetR = box.minR; break;
        case WallSide::South: targetR = box.maxR; break;
        case WallSide::East: targetQ = box.maxQ; break;
        case WallSide::West: targetQ = box.minQ; break;
        }
    }
    if (targetQ >= std::numeric_limits<std::int32_t>::min() && targetQ <= std::numeric_limits<std::int32_t>::max() &&
        targetR >= std::numeric_limits<std::int32_t>::min() && targetR <= std::numeric_limits<std::int32_t>::max() &&
        members.contains({static_cast<std::int32_t>(targetQ), static_cast<std::int32_t>(targetR)}))
        return Cell{static_cast<std::int32_t>(targetQ), static_cast<std::int32_t>(targetR)};
    // Nearest cell by hex distance (the largest of |dq|, |dr| and |dq + dr|), the first in cell order
    // among equals. Distances in 64 bits: the target may lie outside the 32-bit range.
    Cell best = cells.front();
    std::int64_t bestDistance = std::numeric_limits<std::int64_t>::max();
    for (const auto& cell : cells) {
        const std::int64_t dq = cell.q - targetQ;
        const std::int64_t dr = cell.r - targetR;
        const std::int64_t distance =
            std::max({dq < 0 ? -dq : dq, dr < 0 ? -dr : dr, dq + dr < 0 ? -(dq + dr) : dq + dr});
        if (distance < bestDistance) {
            bestDistance = distance;
            best = cell;
        }
    }
    return best;
}

std::tuple<int, std::int64_t, std::int64_t> positionKey(const FeaturePosition& position) {
    if (const auto* at = position.getIf<FeaturePosition::At>()) return {1, at->x, at->y};
    if (const auto* side = position.getIf<FeaturePosition::Side>()) return {2, static_cast<int>(side->side), 0};
    return {0, 0, 0};
}

// The icons of the zone by the cell that shows them. Each distinct position is searched once: a
// position outside the zone costs one pass over its cells, and positions are written by hand, a few
// per zone.
std::map<std::pair<std::int32_t, std::int32_t>, std::vector<HexIcon>> iconsByCell(std::vector<PlacedIcon> icons,
                                                                                  const std::vector<Cell>& cells,
                                                                                  const CellSet& members) {
    std::map<std::pair<std::int32_t, std::int32_t>, std::vector<HexIcon>> byCell;
    std::map<std::tuple<int, std::int64_t, std::int64_t>, Cell> anchors;
    for (auto& placed : icons) {
        const auto key = positionKey(placed.position);
        auto known = anchors.find(key);
        if (known == anchors.end()) known = anchors.emplace(key, zoneAnchor(cells, members, placed.position)).first;
        byCell[{known->second.q, known->second.r}].push_back(std::move(placed.icon));
    }
    return byCell;
}

// How many hexes the zone's label may spread over: the number of rows, but no more than the widest row.
int labelSpan(const std::vector<Cell>& cells) {
    std::map<std::int32_t, std::int64_t> cellsPerRow;
    for (const auto& cell : cells) ++cellsPerRow[cell.r];
    std::int64_t widest = 0;
    for (const auto& [row, count] : cellsPerRow) widest = std::max(widest, count);
    return static_cast<int>(std::min<std::int64_t>(static_cast<std::int64_t>(cellsPerRow.size()), widest));
}

} // namespace

std::optional<ParseError> HexDslParser::zoneDecl(std::string_view text, int line, const Props& props,
                                                const Context& context, int order, Document& doc,
                                                std::vector<Hex>& hexes) {
    if (auto bad = checkZoneProps(props.values, doc.aliases))
        return props.errorAt(bad->key, line, "zone: " + bad->message, bad->iconError);
    auto corners = parseZonePoints(text, line);
    if (!corners) return corners.error();
    if (corners->size() < 2)
        return error("zone needs at least 2 corners, got " + std::to_string(corners->size()), line);
    const auto axisValue = props.get("axis");
    const ZoneAxis axis = axisValue ? parseAxis(*axisValue).value_or(ZoneAxis::Rectangle) : ZoneAxis::Rectangle;
    if (auto e = spendZoneArea(*corners, axis, line, doc)) return e;

    const std::vector<Cell> cells = fillZone(*corners, axis);
    const ZoneValues shared = zoneValues(props, context);
    if (cells.empty()) return std::nullopt;
    std::vector<PlacedIcon> icons = zoneIcons(props.values, doc.aliasIndex);
    const auto cellCount = static_cast<std::int64_t>(cells.size());
    if (auto e = spend(doc, line, cellCount, 0, zoneTextCost(shared, icons, cellCount)))
        return e;

    CellSet members;
    for (const auto& cell : cells) members.insert({cell.q, cell.r});
    const auto iconsAt = iconsByCell(std::move(icons), cells, members);
    // The label stands at the cell nearest the middle of the zone's box.
    const Cell labelAnchor = zoneAnchor(cells, members, FeaturePosition{});
    const int span = shared.label ? labelSpan(cells) : 1;

    // Room for the zone at the end of the list, growing it by doubling so that many zones in a row
    // cost a linear number of moves; each record is then built where it stays.
    if (hexes.capacity() - hexes.size() < cells.size())
        hexes.reserve(std::max(hexes.size() + cells.size(), 2 * hexes.capacity()));
    for (const auto& cell : cells) {
        const bool isLabel = shared.label && cell == labelAnchor;
        Hex& hex = hexes.emplace_back();
        hex.q = cell.q;
        hex.r = cell.r;
        hex.terrain = shared.terrain;
        if (isLabel) hex.label = shared.label;
        if (const auto found = iconsAt.find({cell.q, cell.r}); found != iconsAt.end()) hex.icons = found->second;
        hex.country = shared.country;
        hex.layer = shared.layer;
        hex.hideTerrain = shared.hideTerrain;
        hex.hidePoi = shared.hidePoi;
        hex.hidePaths = shared.hidePaths;
        hex.order = order;
        hex.labelSpan = isLabel ? span : 1;
        hex.textSize = shared.textSize;
    }
    return std::nullopt;
}

} // namespace quorvel::hexcrawl
