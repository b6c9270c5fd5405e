#pragma once
// The grid of one hex list: a coordinate index over it and, computed on first use, the canonical
// (r, q) order of its hexes, its terrain regions and the set of its cells.
// The grid refers to the hex list it was built from, which must outlive it.
#include "quorvel/model/HexcrawlMap.hpp"
#include "quorvel/hexcrawl/render/CoordIndex.hpp"
#include "quorvel/hexcrawl/render/Region.hpp"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace quorvel::hexcrawl {

class HexGrid {
public:
    explicit HexGrid(std::span<const model::Hex> hexes);

    std::span<const model::Hex> hexes() const { return hexes_; }
    std::size_t count() const { return hexes_.size(); }
    const std::vector<std::int32_t>& qs() const { return qs_; }
    const std::vector<std::int32_t>& rs() const { return rs_; }
    // (q, r) to the position in the list; the last statement of a repeated coordinate wins.
    const CoordIndex& index() const { return *index_; }
    bool contains(std::int32_t q, std::int32_t r) const { return index_->lookup(q, r) >= 0; }

    // Positions sorted by (r, q), each coordinate once.
    const std::vector<std::int32_t>& canonicalOrder() const;
    // Listed in the order in which their first hex appears in the list.
    const std::vector<Region>& regions() const;
    // Every coordinate once, in canonical order (this is also the cell set of the grid).
    const Coords& allCoords() const;
    const Coords& cells() const { return allCoords(); }
    // The contours around the whole grid, traced on first use and shared by the clip path and the
    // grid's outline.
    const std::vector<TerrainBleed::Loop>& outline() const;
    // The outline as path data (LoopPath::polygons), written on first use: a sharp clip path and
    // the grid's outline draw the same text.
    const std::string& outlinePath() const;

private:
    std::span<const model::Hex> hexes_;
    std::vector<std::int32_t> qs_;
    std::vector<std::int32_t> rs_;
    std::shared_ptr<CoordIndex> index_;
    mutable std::optional<std::vector<std::int32_t>> canonical_;
    mutable std::optional<std::vector<Region>> regions_;
    mutable std::optional<Coords> allCoords_;
    mutable std::optional<std::vector<TerrainBleed::Loop>> outline_;
    mutable std::optional<std::string> outlinePath_;
};

} // namespace quorvel::hexcrawl
