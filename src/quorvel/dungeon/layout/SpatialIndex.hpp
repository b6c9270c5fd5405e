#pragma once
// A hierarchical grid of buckets over axis-aligned boxes, so "is anything near here" costs about the
// same whatever the number of items. Each item goes into the finest level at which it covers at most
// 16 buckets, so it sits in a few buckets however large it is. Queries only visit
// candidates; callers run their exact test on each, so results never depend on bucket order.
#include "quorvel/support/Numbers.hpp"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace quorvel::dungeon {

class SpatialIndex {
public:
    struct Box {
        double x0 = 0.0;
        double y0 = 0.0;
        double x1 = 0.0;
        double y1 = 0.0;
    };

    explicit SpatialIndex(double baseSize = 128.0) : baseSize_(baseSize) {}

    // Adds an item; the box may be given with its corners in any order.
    void insert(std::size_t id, Box box);

    // Calls visit(id) for every item whose box touches the query box (an item may be offered more
    // than once) until visit returns true; tells whether it did.
    template <class Visit> bool any(Box query, Visit&& visit) const {
        query = normalise(query);
        for (std::size_t id : everywhere_)
            if (touches(boxes_[id], query) && visit(id)) return true;
        for (std::size_t l : usedLevels_) {
            const Level& level = levels_[l];
            const Range r = range(query, level.size);
            if (bucketCount(r) > static_cast<double>(level.items.size())) {
                for (std::size_t id : level.items)
                    if (touches(boxes_[id], query) && visit(id)) return true;
                continue;
            }
            for (std::int64_t ix = r.ix0;; ++ix) {
                for (std::int64_t iy = r.iy0;; ++iy) {
                    for (std::size_t e = level.buckets.find(Key{ix, iy}); e != NoEntry; e = entries_[e].next) {
                        const std::size_t id = entries_[e].id;
                        if (touches(boxes_[id], query) && visit(id)) return true;
                    }
                    if (iy == r.iy1) break;
                }
                if (ix == r.ix1) break;
            }
        }
        return false;
    }

    // The distinct ids of the items whose box touches the query box, ascending.
    std::vector<std::size_t> near(Box query) const;

private:
    static constexpr std::size_t NoEntry = static_cast<std::size_t>(-1);

    struct Key {
        std::int64_t x;
        std::int64_t y;
        bool operator==(const Key&) const = default;
    };
    // One item in one bucket; the items of a bucket are chained in the order they were added.
    struct Entry {
        std::size_t id;
        std::size_t next;
    };
    // The buckets of one level: an open-addressed table from bucket to the first and last entry of
    // its chain, so finding a bucket neither allocates nor follows a node per bucket.
    class Buckets {
    public:
        std::size_t find(Key k) const {
            if (slots_.empty()) return NoEntry;
            for (std::size_t i = slotOf(k);; i = (i + 1) & (slots_.size() - 1)) {
                const Slot& s = slots_[i];
                if (s.head == NoEntry) return NoEntry;
                if (s.key == k) return s.head;
            }
        }
        // Appends entry e (already in the entry list, its next unset) to the bucket's chain.
        void append(Key k, std::size_t e, std::vector<Entry>& entries);

    private:
        struct Slot {
            Key key{0, 0};
            std::size_t head = NoEntry;
            std::size_t tail = NoEntry;
        };
        std::size_t slotOf(Key k) const {
            const auto a = static_cast<std::uint64_t>(k.x), b = static_cast<std::uint64_t>(k.y);
            const std::uint64_t h = (a * 0x9E3779B97F4A7C15ULL) ^ (b * 0xC2B2AE3D27D4EB4FULL);
            return static_cast<std::size_t>((h ^ (h >> 29)) * 0xBF58476D1CE4E5B9ULL >> 20) & (slots_.size() - 1);
        }
        void grow();

        std::vector<Slot> slots_;  // a power of two long, at most half full
        std::size_t used_ = 0;
    };
    struct Level {
        double size = 0.0;
        std::vector<std::size_t> items;
        Buckets buckets;
    };
    struct Range {
        std::int64_t ix0, iy0, ix1, iy1;
    };

    static Box normalise(Box b) {
        if (b.x1 < b.x0) std::swap(b.x0, b.x1);
        if (b.y1 < b.y0) std::swap(b.y0, b.y1);
        return b;
    }
    static bool touches(const Box& a, const Box& b) {
        return a.x0 <= b.x1 && b.x0 <= a.x1 && a.y0 <= b.y1 && b.y0 <= a.y1;
    }
    // The bucket holding v at that bucket size; saturated far out.
    static std::int64_t cell(double v, double size) {
        const double f = std::floor(v / size);
        // Well inside the 64-bit range the conversion is exact; beyond it (and for NaN) it saturates.
        if (f > -4.0e18 && f < 4.0e18) return static_cast<std::int64_t>(f);
        return support::saturateToInt64(f);
    }
    static Range range(const Box& b, double size) {
        return Range{cell(b.x0, size), cell(b.y0, size), cell(b.x1, size), cell(b.y1, size)};
    }
    // Counted in doubles: saturated bucket numbers must not overflow.
    static double bucketCount(const Range& r) {
        return (static_cast<double>(r.ix1) - static_cast<double>(r.ix0) + 1.0) *
               (static_cast<double>(r.iy1) - static_cast<double>(r.iy0) + 1.0);
    }

    double baseSize_;
    std::vector<Box> boxes_;             // by id; unused ids hold empty boxes
    std::vector<Level> levels_;
    std::vector<std::size_t> usedLevels_;  // levels holding items, ascending
    std::vector<std::size_t> everywhere_;  // items with non-finite corners: tested on every query
    std::vector<Entry> entries_;           // the bucket chains of every level
};

} // namespace quorvel::dungeon
