#include "quorvel/dungeon/layout/SpatialIndex.hpp"

#include "quorvel/support/Numbers.hpp"

#include <algorithm>
#include <cmath>

namespace quorvel::dungeon {

namespace {
constexpr std::size_t MaxLevels = 1100; // 2^1100 exceeds every finite double
}

SpatialIndex::Box SpatialIndex::normalise(Box b) {
    if (b.x1 < b.x0) std::swap(b.x0, b.x1);
    if (b.y1 < b.y0) std::swap(b.y0, b.y1);
    return b;
}

SpatialIndex::Range SpatialIndex::range(const Box& b, double size) {
    const auto cell = [size](double v) { return support::saturateToInt64(std::floor(v / size)); };
    return Range{cell(b.x0), cell(b.y0), cell(b.x1), cell(b.y1)};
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
    while (l + 1 < MaxLevels) {
        const Range r = range(box, size);
        // Counted in doubles: saturated bucket numbers must not overflow.
        const double buckets = (static_cast<double>(r.ix1) - static_cast<double>(r.ix0) + 1.0) *
                               (static_cast<double>(r.iy1) - static_cast<double>(r.iy0) + 1.0);
        if (buckets <= 16.0) break;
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
    for (std::int64_t ix = r.ix0;; ++ix) {
        for (std::int64_t iy = r.iy0;; ++iy) {
            level.buckets[Key{ix, iy}].push_back(id);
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
