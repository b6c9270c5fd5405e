/*
 * Turns a list of hexes into the lookups and shapes that drawing works from: one order without
 * repeated coordinates, the contour around the cells, and the connected areas of equal terrain.
 * The constructor copies the coordinates and fills the index at once; the rest is worked out on
 * first call and kept for later calls. The canonical order feeds the coordinate set, which feeds
 * the outline and then its path text. The regions combine the index with that same order.
 */
#include "quorvel/hexcrawl/render/HexGrid.hpp"

#include "quorvel/hexcrawl/render/LoopPath.hpp"

#include <algorithm>
#include <array>
#include <utility>

namespace quorvel::hexcrawl {
namespace {

// Axial (dq, dr) steps to the six hexes that share a side with a hex. With one missing, regions()
// could split a connected area in two.
constexpr std::array<std::pair<std::int32_t, std::int32_t>, 6> neighbourSteps{
    {{1, 0}, {0, 1}, {-1, 1}, {-1, 0}, {0, -1}, {1, -1}}};

} // namespace

HexGrid::HexGrid(std::span<const model::Hex> hexes) : hexes_(hexes) {
    qs_.reserve(hexes.size());
    rs_.reserve(hexes.size());
    for (const model::Hex& h : hexes) {
        qs_.push_back(h.q);
        rs_.push_back(h.r);
    }
    index_ = std::make_shared<CoordIndex>(CoordIndex::build(qs_, rs_, hexes.size()));
    // Ascending order matters: a later put at the same coordinate has to replace the earlier
    // position.
    for (std::size_t i = 0; i < hexes.size(); ++i) index_->put(qs_[i], rs_[i], static_cast<std::int32_t>(i));
}

const std::vector<std::int32_t>& HexGrid::canonicalOrder() const {
    if (canonical_) return *canonical_;
    std::vector<std::int32_t> order;
    if (index_->dense()) {
        // A negative slot holds no hex. The slots are taken in the order they stand, with no sort,
        // so this branch relies on the dense index being laid out by r and then q.
        for (std::int32_t p : index_->slots())
            if (p >= 0) order.push_back(p);
    } else {
        // A position counts only if the index still points to it. With the same coordinate at
        // positions 0 and 3, lookup gives 3, so 0 is dropped.
        for (std::size_t i = 0; i < qs_.size(); ++i)
            if (index_->lookup(qs_[i], rs_[i]) == static_cast<std::int32_t>(i)) order.push_back(static_cast<std::int32_t>(i));
        std::sort(order.begin(), order.end(), [&](std::int32_t a, std::int32_t b) {
            return std::pair(rs_[a], qs_[a]) < std::pair(rs_[b], qs_[b]);
        });
    }
    canonical_ = std::move(order);
    return *canonical_;
}

const Coords& HexGrid::allCoords() const {
    if (allCoords_) return *allCoords_;
    const auto& order = canonicalOrder();
    std::vector<std::int32_t> qs, rs;
    qs.reserve(order.size());
    rs.reserve(order.size());
    for (std::int32_t p : order) {
        qs.push_back(qs_[p]);
        rs.push_back(rs_[p]);
    }
    allCoords_ = Coords(std::move(qs), std::move(rs));
    return *allCoords_;
}

const std::vector<TerrainBleed::Loop>& HexGrid::outline() const {
    if (!outline_)
        outline_ = TerrainBleed::traceLoops(
            TerrainBleed::boundaryEdges(cells(), [&](std::int32_t q, std::int32_t r) { return contains(q, r); }));
    return *outline_;
}

const std::string& HexGrid::outlinePath() const {
    if (!outlinePath_) outlinePath_ = LoopPath::polygons(outline());
    return *outlinePath_;
}

const std::vector<Region>& HexGrid::regions() const {
    if (regions_) return *regions_;
    const std::size_t n = hexes_.size();
    auto membership = std::make_shared<RegionMembership>();
    // The regions share the index and the component numbers through this pointer, so neither is
    // copied for each region.
    membership->index = index_;
    membership->comp.assign(n, -1);
    std::vector<std::int32_t>& comp = membership->comp;

    struct Found {
        model::Terrain terrain;
        std::vector<std::int32_t> qs, rs;
    };
    std::vector<Found> found;
    std::vector<std::int32_t> stack;
    for (std::size_t i = 0; i < n; ++i) {
        if (!hexes_[i].terrain) continue;
        const std::int32_t s = index_->lookup(qs_[i], rs_[i]);
        if (comp[s] >= 0) continue;
        const auto k = static_cast<std::int32_t>(found.size());
        const model::Terrain t = *hexes_[i].terrain;
        Found region{t, {}, {}};
        comp[s] = k;
        // An explicit stack keeps a very large region from turning into deep recursion.
        stack.assign(1, s);
        while (!stack.empty()) {
            const std::int32_t c = stack.back();
            stack.pop_back();
            region.qs.push_back(qs_[c]);
            region.rs.push_back(rs_[c]);
            for (const auto& [dq, dr] : neighbourSteps) {
                const std::int32_t j = index_->lookupStep(qs_[c], rs_[c], dq, dr);
                // A hex without terrain never equals t, so it ends the fill. Marking the neighbour
                // when it is pushed, not when it is popped, keeps it from entering the stack again
                // through another side.
                if (j >= 0 && comp[j] < 0 && hexes_[j].terrain == t) {
                    comp[j] = k;
                    stack.push_back(j);
                }
            }
        }
        found.push_back(std::move(region));
    }

    std::vector<std::vector<std::int32_t>> keyQs(found.size()), keyRs(found.size());
    // One walk in canonical order deals the coordinates out to their regions, so each key list is
    // already sorted by (r, q), while found keeps the order of the fill.
    for (std::int32_t p : canonicalOrder()) {
        const std::int32_t k = comp[p];
        if (k < 0) continue;
        keyQs[k].push_back(qs_[p]);
        keyRs[k].push_back(rs_[p]);
    }
    std::vector<Region> regions;
    regions.reserve(found.size());
    for (std::size_t k = 0; k < found.size(); ++k)
        regions.emplace_back(found[k].terrain, static_cast<std::int32_t>(k), std::move(found[k].qs),
                             std::move(found[k].rs), Coords(std::move(keyQs[k]), std::move(keyRs[k])), membership);
    regions_ = std::move(regions);
    return *regions_;
}

} // namespace quorvel::hexcrawl
