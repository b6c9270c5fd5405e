/*
 * Stores integers by coordinate for quick lookup, and keeps coordinate lists that compare by hash
 * and content. build measures the bounding box and picks an array or a map; put and the lookups
 * then follow that choice. Since build leaves the index empty, put has to run before a lookup can
 * find anything. A missing entry reads as -1, so a stored -1 can't be told from none.
 */
#include "quorvel/hexcrawl/render/CoordIndex.hpp"

#include <algorithm>

namespace quorvel::hexcrawl {

CoordIndex CoordIndex::build(std::span<const std::int32_t> qs, std::span<const std::int32_t> rs, std::size_t n) {
    CoordIndex index;
    // Cutting n to the shorter span keeps the loop within both, and the return on zero comes
    // before the first elements are read.
    n = std::min({n, qs.size(), rs.size()});
    if (n == 0) return index;
    std::int32_t minQ = qs[0], maxQ = qs[0], minR = rs[0], maxR = rs[0];
    for (std::size_t i = 1; i < n; ++i) {
        minQ = std::min(minQ, qs[i]);
        maxQ = std::max(maxQ, qs[i]);
        minR = std::min(minR, rs[i]);
        maxR = std::max(maxR, rs[i]);
    }
    index.minQ_ = minQ;
    index.minR_ = minR;
    index.width_ = std::int64_t{maxQ} - minQ + 1;
    index.height_ = std::int64_t{maxR} - minR + 1;
    // Both factors are at most 2^32, so the area is checked before it is multiplied out.
    const std::int64_t limit = 4 * static_cast<std::int64_t>(n) + 4096;
    const bool fits = index.width_ <= limit && index.height_ <= limit && index.width_ * index.height_ <= limit;
    if (fits) {
        index.dense_ = true;
        index.slots_.assign(static_cast<std::size_t>(index.width_ * index.height_), -1);
    } else {
        index.map_.reserve(n);
    }
    return index;
}

std::uint64_t CoordIndex::key(std::int32_t q, std::int32_t r) {
    // Going through 32 unsigned bits keeps a negative r from spreading its sign over the half that
    // holds q.
    const std::uint64_t packed = (static_cast<std::uint64_t>(static_cast<std::uint32_t>(q)) << 32) |
                                 static_cast<std::uint64_t>(static_cast<std::uint32_t>(r));
    return packed * 0x9e3779b97f4a7c15ULL;
}

bool CoordIndex::slot(std::int32_t q, std::int32_t r, std::size_t& at) const {
    const std::int64_t a = std::int64_t{q} - minQ_;
    const std::int64_t b = std::int64_t{r} - minR_;
    // Each axis needs its own check: with a width of 5, a = 5 in row 0 would otherwise land on the
    // first slot of row 1.
    if (a < 0 || b < 0 || a >= width_ || b >= height_) return false;
    at = static_cast<std::size_t>(a + b * width_);
    return true;
}

std::int32_t CoordIndex::lookup(std::int32_t q, std::int32_t r) const {
    if (dense_) {
        std::size_t at = 0;
        return slot(q, r, at) ? slots_[at] : -1;
    }
    const auto it = map_.find(key(q, r));
    return it == map_.end() ? -1 : it->second;
}

std::int32_t CoordIndex::lookupStep(std::int32_t q, std::int32_t r, std::int32_t dq, std::int32_t dr) const {
    const std::int64_t nq = std::int64_t{q} + dq;
    const std::int64_t nr = std::int64_t{r} + dr;
    // A sum that changes when narrowed has left the 32-bit range; without this test it would wrap
    // round to an unrelated cell.
    if (nq != static_cast<std::int32_t>(nq) || nr != static_cast<std::int32_t>(nr)) return -1;
    return lookup(static_cast<std::int32_t>(nq), static_cast<std::int32_t>(nr));
}

// A second put for the same cell overwrites the first. The array form drops a coordinate outside
// its box, while the map form stores it.
void CoordIndex::put(std::int32_t q, std::int32_t r, std::int32_t value) {
    if (dense_) {
        std::size_t at = 0;
        if (slot(q, r, at)) slots_[at] = value;
        return;
    }
    map_[key(q, r)] = value;
}

Coords::Coords(std::vector<std::int32_t> qs, std::vector<std::int32_t> rs) : qs_(std::move(qs)), rs_(std::move(rs)) {
    // qs sets the length: a shorter rs is filled with zeros and a longer one cut, so the loops can
    // index both.
    if (rs_.size() != qs_.size()) rs_.resize(qs_.size(), 0);
    // 32-bit arithmetic with wrap-around, done unsigned.
    std::uint32_t h = static_cast<std::uint32_t>(qs_.size());
    // The order of the cells counts. A single cell (1, 2) gives 1 * 961 + 31 + 2 = 994.
    for (std::size_t i = 0; i < qs_.size(); ++i)
        h = h * 961u + static_cast<std::uint32_t>(qs_[i]) * 31u + static_cast<std::uint32_t>(rs_[i]);
    hash_ = static_cast<std::int32_t>(h);
}

bool Coords::operator==(const Coords& o) const {
    if (this == &o) return true;
    // Different hashes settle it without walking the lists; equal ones may be a collision, so the
    // lists still decide.
    return hash_ == o.hash_ && qs_ == o.qs_ && rs_ == o.rs_;
}

std::string Coords::text() const {
    std::string out = "Coords(";
    for (std::size_t i = 0; i < qs_.size(); ++i) {
        if (i > 0) out += ' ';
        out += std::to_string(qs_[i]);
        out += ',';
        out += std::to_string(rs_[i]);
    }
    out += ')';
    return out;
}

} // namespace quorvel::hexcrawl
