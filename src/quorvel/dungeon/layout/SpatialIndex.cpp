/*
 * Files each box under the buckets it covers, at a level whose bucket size suits the box, and
 * collects the ids near a query box. Buckets are found by hashing and hold only the ends of a
 * chain; the chain links live in one entry list shared by all levels.
 */
#include "quorvel/dungeon/layout/SpatialIndex.hpp"

#include <algorithm>
#include <cmath>

namespace quorvel::dungeon {

namespace {
constexpr std::size_t MaxLevels = 1100; // 2^1100 exceeds every finite double
// Must be a power of two, since slots are picked by masking with the size minus one.
constexpr std::size_t FirstSlots = 16;
}

void SpatialIndex::Buckets::append(Key k, std::size_t e, std::vector<Entry>& entries) {
    // Staying at most half full leaves an empty slot to end every probe. With 16 slots, eight used
    // buckets fit and the next append doubles the table.
    if (slots_.empty() || 2 * (used_ + 1) > slots_.size()) grow();
    for (std::size_t i = slotOf(k);; i = (i + 1) & (slots_.size() - 1)) {
        Slot& s = slots_[i];
        if (s.head == NoEntry) {
            s = Slot{k, e, e};
            ++used_;
            return;
        }
        if (s.key == k) {
            entries[s.tail].next = e;
            s.tail = e;
            return;
        }
    }
}

void SpatialIndex::Buckets::grow() {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(old.empty() ? FirstSlots : old.size() * 2, Slot{});
    // Slots move whole, as chains refer to entries by index and do not depend on the table's size.
    for (const Slot& s : old) {
        if (s.head == NoEntry) continue;
        std::size_t i = slotOf(s.key);
        while (slots_[i].head != NoEntry) i = (i + 1) & (slots_.size() - 1);
        slots_[i] = s;
    }
}

void SpatialIndex::insert(std::size_t id, Box box) {
    box = normalise(box);
    if (boxes_.size() <= id) boxes_.resize(id + 1);
    boxes_[id] = box;
    if (!std::isfinite(box.x0) || !std::isfinite(box.y0) || !std::isfinite(box.x1) || !std::isfinite(box.y1)) {
        everywhere_.push_back(id);
        return;
    }
    // The finest level at which the item takes a few buckets: a long thin piece lies in a row of
    // small buckets rather than in one bucket large enough to hold every other item too.
    std::size_t l = 0;
    double size = baseSize_;
    // With a base size of 128, a box from 0 to 1000 both ways covers 8 x 8 buckets, too many; at
    // 256 it covers 4 x 4 and stays there.
    while (l + 1 < MaxLevels) {
        if (bucketCount(range(box, size)) <= 16.0) break;
        size *= 2.0;
        ++l;
    }
    if (levels_.size() <= l) {
        const std::size_t old = levels_.size();
        levels_.resize(l + 1);
        double s = old == 0 ? baseSize_ : levels_[old - 1].size * 2.0;
        for (std::size_t i = old; i <= l; ++i, s *= 2.0) levels_[i].size = s;
    }
    Level& level = levels_[l];
    if (level.items.empty()) {
        usedLevels_.insert(std::upper_bound(usedLevels_.begin(), usedLevels_.end(), l), l);
    }
    level.items.push_back(id);
    const Range r = range(box, level.size);
    // The end is tested before stepping on, so a bucket number saturated at the 64-bit maximum is
    // never incremented.
    for (std::int64_t ix = r.ix0;; ++ix) {
        for (std::int64_t iy = r.iy0;; ++iy) {
            entries_.push_back(Entry{id, NoEntry});
            level.buckets.append(Key{ix, iy}, entries_.size() - 1, entries_);
            if (iy == r.iy1) break;
        }
        if (ix == r.ix1) break;
    }
}

std::vector<std::size_t> SpatialIndex::near(Box query) const {
    std::vector<std::size_t> ids;
    any(query, [&ids](std::size_t id) {
        ids.push_back(id);
        return false;
    });
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return ids;
}

} // namespace quorvel::dungeon
