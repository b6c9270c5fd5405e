#pragma once
// A hierarchical grid of buckets over axis-aligned boxes, so "is anything near here" costs about the
// same whatever the number of items. Each item goes into the finest level at which it covers at most
// 16 buckets, so it sits in a few buckets however large it is. Queries only visit
// candidates; callers run their exact test on each, so results never depend on bucket order.
#include <cstddef>
#include <cstdint>
#include <unordered_map>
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
            const double buckets = (static_cast<double>(r.ix1) - static_cast<double>(r.ix0) + 1.0) *
                                   (static_cast<double>(r.iy1) - static_cast<double>(r.iy0) + 1.0);
            if (buckets > static_cast<double>(level.items.size())) {
                for (std::size_t id : level.items)
                    if (touches(boxes_[id], query) && visit(id)) return true;
                continue;
            }
            for (std::int64_t ix = r.ix0;; ++ix) {
                for (std::int64_t iy = r.iy0;; ++iy) {
                    const auto it = level.buckets.find(Key{ix, iy});
                    if (it != level.buckets.end())
                        for (std::size_t id : it->second)
                            if (touches(boxes_[id], query) && visit(id)) return true;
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
    struct Key {
        std::int64_t x;
        std::int64_t y;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const noexcept {
            const auto a = static_cast<std::uint64_t>(k.x), b = static_cast<std::uint64_t>(k.y);
            return static_cast<std::size_t>(a * 0x9E3779B97F4A7C15ULL ^ (b + 0x7F4A7C159E3779B9ULL + (a << 6)));
        }
    };
    struct Level {
        double size = 0.0;
        std::vector<std::size_t> items;
        std::unordered_map<Key, std::vector<std::size_t>, KeyHash> buckets;
    };
    struct Range {
        std::int64_t ix0, iy0, ix1, iy1;
    };

    static Box normalise(Box b);
    static bool touches(const Box& a, const Box& b) {
        return a.x0 <= b.x1 && b.x0 <= a.x1 && a.y0 <= b.y1 && b.y0 <= a.y1;
    }
    static Range range(const Box& b, double size);

    double baseSize_;
    std::vector<Box> boxes_;             // by id; unused ids hold empty boxes
    std::vector<Level> levels_;
    std::vector<std::size_t> usedLevels_;  // levels holding items, ascending
    std::vector<std::size_t> everywhere_;  // items with non-finite corners: tested on every query
};

} // namespace quorvel::dungeon
