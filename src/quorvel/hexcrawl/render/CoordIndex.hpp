#pragma once
// Axial coordinates (q, r) to an Int: a dense array over the bounding box when the coordinates fill
// it reasonably, else a hash map, so a few far-apart hexes never allocate a huge array.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

namespace quorvel::hexcrawl {

class CoordIndex {
public:
    // An empty index over the first n coordinates of the arrays; fill it with put.
    static CoordIndex build(std::span<const std::int32_t> qs, std::span<const std::int32_t> rs, std::size_t n);

    // The value stored for (q, r), or -1.
    std::int32_t lookup(std::int32_t q, std::int32_t r) const;
    // Only coordinates among those the index was built for may be put.
    void put(std::int32_t q, std::int32_t r, std::int32_t value);
    // The value at the neighbour (q + dq, r + dr); -1 when that lies beyond the 32-bit range.
    std::int32_t lookupStep(std::int32_t q, std::int32_t r, std::int32_t dq, std::int32_t dr) const;

    // ((q << 32) | (r & 0xffffffff)) * 0x9e3779b97f4a7c15 with wrap-around; distinct for distinct
    // coordinates since the multiplier is odd.
    static std::uint64_t key(std::int32_t q, std::int32_t r);

    bool dense() const { return dense_; }
    std::int32_t minQ() const { return minQ_; }
    std::int32_t minR() const { return minR_; }
    // 64 bits: the span of two 32-bit coordinates does not fit in 32.
    std::int64_t width() const { return width_; }
    std::int64_t height() const { return height_; }
    // Dense form only: entry (q - minQ) + (r - minR) * width, -1 meaning empty.
    const std::vector<std::int32_t>& slots() const { return slots_; }

private:
    bool slot(std::int32_t q, std::int32_t r, std::size_t& at) const;

    bool dense_ = false;
    std::int32_t minQ_ = 0;
    std::int32_t minR_ = 0;
    std::int64_t width_ = 0;
    std::int64_t height_ = 0;
    std::vector<std::int32_t> slots_;
    std::unordered_map<std::uint64_t, std::int32_t> map_;  // looked up only, never iterated
};

// An immutable list of coordinates with a hash fixed at construction: the identity of a set of cells.
class Coords {
public:
    Coords() = default;
    Coords(std::vector<std::int32_t> qs, std::vector<std::int32_t> rs);

    const std::vector<std::int32_t>& qs() const { return qs_; }
    const std::vector<std::int32_t>& rs() const { return rs_; }
    std::size_t size() const { return qs_.size(); }
    std::int32_t hash() const { return hash_; }

    bool operator==(const Coords& o) const;
    // "Coords(" + "q,r" entries joined with one blank + ")".
    std::string text() const;

private:
    std::vector<std::int32_t> qs_;
    std::vector<std::int32_t> rs_;
    std::int32_t hash_ = 0;
};

} // namespace quorvel::hexcrawl
