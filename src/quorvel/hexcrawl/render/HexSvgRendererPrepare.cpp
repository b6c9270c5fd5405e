// Preparation of a hexcrawl map before drawing: merged hex statements, hidden route steps dropped,
// visible and separately drawn layers.
#include "quorvel/hexcrawl/render/CoordIndex.hpp"
#include "quorvel/hexcrawl/render/HexSvgRendererDetail.hpp"

#include <algorithm>
#include <unordered_map>

namespace quorvel::hexcrawl::HexSvgRenderer {
namespace {

bool inSet(const std::optional<std::string>& layer, const LayerSet& set) { return !layer || set.contains(*layer); }

// Every field of the map but the given lists, so copying it costs nothing per hex.
HexcrawlMap frameOf(const HexcrawlMap& map, bool withLists) {
    HexcrawlMap frame;
    frame.title = map.title;
    if (withLists) {
        frame.layers = map.layers;
        frame.countryStyles = map.countryStyles;
    }
    frame.compass = map.compass;
    frame.scale = map.scale;
    frame.blur = map.blur;
    frame.coords = map.coords;
    frame.topology = map.topology;
    frame.turn = map.turn;
    frame.lineWidth = map.lineWidth;
    frame.textSize = map.textSize;
    return frame;
}

} // namespace

Hex mergeHex(const Hex& earlier, const Hex& later) {
    std::optional<Terrain> terrain;
    if (later.hideTerrain) terrain = later.terrain ? later.terrain : earlier.terrain;
    else terrain = earlier.terrain ? earlier.terrain : later.terrain;

    const bool bare = !later.label && later.icons.empty();
    const bool onlyTerrain = bare && !later.country && later.terrain;
    const bool onlyCountry = bare && !later.terrain && later.country;
    if (onlyTerrain || onlyCountry) {
        Hex merged = earlier;
        merged.terrain = terrain;
        merged.country = onlyTerrain ? earlier.country : later.country;
        if (later.hidePoi) merged.icons.clear();
        merged.order = later.order;
        merged.textSize = later.textSize ? later.textSize : earlier.textSize;
        return merged;
    }
    Hex merged = later;
    merged.terrain = terrain;
    return merged;
}

std::vector<Hex> mergeHexes(const std::vector<Hex>& hexes) {
    std::vector<std::int32_t> qs, rs;
    qs.reserve(hexes.size());
    rs.reserve(hexes.size());
    for (const Hex& h : hexes) {
        qs.push_back(h.q);
        rs.push_back(h.r);
    }
    // First the statements of each coordinate are chained by index, without copying a record; each
    // merged hex is then built once, in its final place.
    CoordIndex index = CoordIndex::build(qs, rs, hexes.size());
    constexpr std::size_t none = static_cast<std::size_t>(-1);
    std::vector<std::size_t> firstStatement, lastStatement;
    std::vector<std::size_t> nextStatement(hexes.size(), none);  // the next statement of the same coordinate
    for (std::size_t i = 0; i < hexes.size(); ++i) {
        const std::int32_t slot = index.lookup(hexes[i].q, hexes[i].r);
        if (slot < 0) {
            index.put(hexes[i].q, hexes[i].r, static_cast<std::int32_t>(firstStatement.size()));
            firstStatement.push_back(i);
            lastStatement.push_back(i);
        } else {
            nextStatement[lastStatement[static_cast<std::size_t>(slot)]] = i;
            lastStatement[static_cast<std::size_t>(slot)] = i;
        }
    }
    // Each hex stands where the last statement for its coordinate stands.
    std::vector<std::int32_t> slotAt(hexes.size(), -1);
    for (std::size_t k = 0; k < firstStatement.size(); ++k) slotAt[lastStatement[k]] = static_cast<std::int32_t>(k);
    std::vector<Hex> merged;
    merged.reserve(firstStatement.size());
    for (std::int32_t k : slotAt) {
        if (k < 0) continue;
        std::size_t i = firstStatement[static_cast<std::size_t>(k)];
        Hex& h = merged.emplace_back(hexes[i]);
        for (i = nextStatement[i]; i != none; i = nextStatement[i]) h = mergeHex(h, hexes[i]);
        if (h.country && h.country->is<model::CountryAssign::Clear>()) h.country.reset();
    }
    return merged;
}

std::vector<HexEdge> dedupeEdges(const std::vector<Hex>& hexes, const std::vector<HexEdge>& edges) {
    // An edge is hidden when a hide-paths statement declared after it covers one of its ends, so
    // only the latest such declaration at each coordinate matters.
    std::unordered_map<std::uint64_t, int> latestHide;
    for (const Hex& h : hexes) {
        if (!h.hidePaths) continue;
        auto [it, fresh] = latestHide.try_emplace(CoordIndex::key(h.q, h.r), h.order);
        if (!fresh) it->second = std::max(it->second, h.order);
    }
    const auto hides = [&](std::int32_t q, std::int32_t r, int order) {
        const auto it = latestHide.find(CoordIndex::key(q, r));
        return it != latestHide.end() && it->second > order;
    };
    std::vector<HexEdge> kept;
    kept.reserve(edges.size());
    for (const HexEdge& e : edges)
        if (!hides(e.q1, e.r1, e.order) && !hides(e.q2, e.r2, e.order)) kept.push_back(e);
    return kept;
}

std::vector<std::string> layerNames(const HexcrawlMap& map) {
    struct Seen {
        std::string name;
        int order;
        std::size_t first;
    };
    std::vector<Seen> seen;
    std::unordered_map<std::string, std::size_t> at;
    const auto visit = [&](const std::optional<std::string>& layer, int order) {
        if (!layer) return;
        auto [it, fresh] = at.try_emplace(*layer, seen.size());
        if (fresh) seen.push_back({*layer, order, seen.size()});
        else seen[it->second].order = std::min(seen[it->second].order, order);
    };
    for (const Hex& h : map.hexes) visit(h.layer, h.order);
    for (const HexEdge& e : map.edges) visit(e.layer, e.order);
    std::sort(seen.begin(), seen.end(),
              [](const Seen& a, const Seen& b) { return std::pair(a.order, a.first) < std::pair(b.order, b.first); });
    std::vector<std::string> names;
    names.reserve(seen.size());
    for (Seen& s : seen) names.push_back(std::move(s.name));
    return names;
}

HexcrawlMap normalizeMap(const HexcrawlMap& map, const std::optional<LayerSet>& visibleLayers) {
    HexcrawlMap result = frameOf(map, true);
    bool filter = false;
    if (visibleLayers)
        for (const std::string& name : layerNames(map))
            if (!visibleLayers->contains(name)) filter = true;
    std::vector<Hex> hexes;
    std::vector<HexEdge> edges;
    if (filter) {
        for (const Hex& h : map.hexes)
            if (inSet(h.layer, *visibleLayers)) hexes.push_back(h);
        for (const HexEdge& e : map.edges)
            if (inSet(e.layer, *visibleLayers)) edges.push_back(e);
    }
    const std::vector<Hex>& sourceHexes = filter ? hexes : map.hexes;
    const std::vector<HexEdge>& sourceEdges = filter ? edges : map.edges;
    result.edges = dedupeEdges(sourceHexes, sourceEdges);
    result.hexes = mergeHexes(sourceHexes);
    return result;
}

namespace {

// The sub-maps of several layers in one pass over the hexes and edges. A layer group draws no
// country borders and no layer list, so its sub-map does without the map's layer list and country
// styles: with a copy of each per layer, thousands of layers would cost their square.
std::vector<LayerTriple> layerMaps(const HexcrawlMap& map, const std::map<std::string, double>& opacities,
                                   const std::vector<std::string>& names) {
    std::unordered_map<std::string, std::size_t> at;
    for (std::size_t i = 0; i < names.size(); ++i) at.try_emplace(names[i], i);
    std::vector<std::vector<Hex>> hexes(names.size());
    std::vector<std::vector<HexEdge>> edges(names.size());
    for (const Hex& h : map.hexes)
        if (h.layer)
            if (const auto it = at.find(*h.layer); it != at.end()) hexes[it->second].push_back(h);
    for (const HexEdge& e : map.edges)
        if (e.layer)
            if (const auto it = at.find(*e.layer); it != at.end()) edges[it->second].push_back(e);
    std::vector<LayerTriple> layers;
    layers.reserve(names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        HexcrawlMap sub = frameOf(map, false);
        sub.edges = dedupeEdges(hexes[i], edges[i]);
        sub.hexes = mergeHexes(hexes[i]);
        const auto o = opacities.find(names[i]);
        layers.push_back({names[i], o == opacities.end() ? 1.0 : o->second, std::move(sub)});
    }
    return layers;
}

} // namespace

std::map<std::string, double> opacityMap(const HexcrawlMap& map, const std::map<std::string, double>& layerOpacity) {
    std::map<std::string, double> opacities;
    for (const model::LayerSpec& spec : map.layers) opacities[spec.name] = spec.opacity;
    for (const auto& [name, opacity] : layerOpacity) opacities[name] = opacity;
    return opacities;
}

std::pair<HexcrawlMap, std::vector<LayerTriple>> prepareLayers(const HexcrawlMap& map,
                                                               const std::optional<LayerSet>& visibleLayers,
                                                               const std::map<std::string, double>& layerOpacity) {
    const std::map<std::string, double> opacities = opacityMap(map, layerOpacity);
    std::vector<std::string> visible;
    for (std::string& name : layerNames(map))
        if (!visibleLayers || visibleLayers->contains(name)) visible.push_back(std::move(name));
    std::vector<std::string> separate;
    LayerSet rest;
    for (const std::string& name : visible) {
        if (const auto it = opacities.find(name); it != opacities.end() && it->second < 1.0) separate.push_back(name);
        else rest.insert(name);
    }
    // The empty list is named so the pair moves the map in: a bare {} would pick the copying constructor.
    if (separate.empty()) return {normalizeMap(map, visibleLayers), std::vector<LayerTriple>{}};
    return {normalizeMap(map, rest), layerMaps(map, opacities, separate)};
}

} // namespace quorvel::hexcrawl::HexSvgRenderer
