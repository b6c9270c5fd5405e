/*
 * Tells which hexes belong to a region by looking them up in the membership shared across the
 * grid, and traces the region's borders with that test. Loops and path text are built when first
 * asked for and then kept; the membership must not be null.
 */
#include "quorvel/hexcrawl/render/Region.hpp"

#include "quorvel/hexcrawl/render/LoopPath.hpp"

namespace quorvel::hexcrawl {

Region::Region(model::Terrain terrain, std::int32_t number, std::vector<std::int32_t> qs, std::vector<std::int32_t> rs,
               Coords key, std::shared_ptr<const RegionMembership> membership)
    : terrain_(terrain), number_(number), qs_(std::move(qs)), rs_(std::move(rs)), key_(std::move(key)),
      membership_(std::move(membership)) {}

bool Region::contains(std::int32_t q, std::int32_t r) const {
    // A negative position means no hex stands there. A hex of another region counts as outside
    // too.
    const std::int32_t j = membership_->index->lookup(q, r);
    return j >= 0 && membership_->comp[static_cast<std::size_t>(j)] == number_;
}

std::vector<TerrainBleed::Loop> Region::trace() const {
    return TerrainBleed::traceLoops(
        TerrainBleed::boundaryEdges(key_, [&](std::int32_t q, std::int32_t r) { return contains(q, r); }));
}

const std::vector<TerrainBleed::Loop>& Region::loops() const {
    if (!loops_) loops_ = trace();
    return *loops_;
}

const std::string& Region::path() const {
    // A sharp map needs only the text, so the loops are not kept unless something asked for them.
    if (!path_) path_ = loops_ ? LoopPath::polygons(*loops_) : LoopPath::polygons(trace());
    return *path_;
}

} // namespace quorvel::hexcrawl
