#pragma once
// One connected set of hexes sharing one terrain, found by a flood fill over the six neighbours.
#include "quorvel/model/HexcrawlMap.hpp"
#include "quorvel/hexcrawl/render/CoordIndex.hpp"
#include "quorvel/hexcrawl/render/TerrainBleed.hpp"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quorvel::hexcrawl {

// What every region of one grid shares: the grid's index and the region number of each position.
struct RegionMembership {
    std::shared_ptr<const CoordIndex> index;
    std::vector<std::int32_t> comp;  // region number per position, -1 for none
};

class Region {
public:
    Region(model::Terrain terrain, std::int32_t number, std::vector<std::int32_t> qs, std::vector<std::int32_t> rs,
           Coords key, std::shared_ptr<const RegionMembership> membership);

    model::Terrain terrain() const { return terrain_; }
    std::int32_t number() const { return number_; }
    // The cells in the order the flood fill visited them.
    const std::vector<std::int32_t>& qs() const { return qs_; }
    const std::vector<std::int32_t>& rs() const { return rs_; }
    // The cells in canonical (r, q) order.
    const Coords& key() const { return key_; }
    // The set of cells; iterated in canonical (r, q) order wherever an order matters.
    const Coords& cells() const { return key_; }
    std::size_t size() const { return qs_.size(); }
    // A hex of the grid stands at (q, r) and belongs to this region.
    bool contains(std::int32_t q, std::int32_t r) const;
    // The closed contours around the region, traced on first use: the fill, its outline and the
    // decoration tiles all draw the same loops, so they are traced once.
    const std::vector<TerrainBleed::Loop>& loops() const;
    // The loops as path data (LoopPath::polygons), written on first use: a sharp fill and the
    // decoration tiles draw the same outline.
    const std::string& path() const;

private:
    model::Terrain terrain_;
    std::int32_t number_;
    std::vector<std::int32_t> qs_;
    std::vector<std::int32_t> rs_;
    Coords key_;
    std::shared_ptr<const RegionMembership> membership_;
    mutable std::optional<std::vector<TerrainBleed::Loop>> loops_;
    mutable std::optional<std::string> path_;

    std::vector<TerrainBleed::Loop> trace() const;
};

} // namespace quorvel::hexcrawl
