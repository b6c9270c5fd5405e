#pragma once
// The drawn extent of a laid-out dungeon: about one grid line per square along the width and the
// height of every room, every corridor piece and the map itself. The run refuses maps beyond a
// limit of it; the layout keeps the running total so that it can stop routing as soon as the total
// passes the limit, and a refused map costs no more than the work up to that point.
#include <cstdint>

namespace quorvel::dungeon {

class DrawnExtent {
public:
    // A total that counts up to `limit` and then one more: beyond the limit the sum is not needed.
    explicit DrawnExtent(std::int64_t limit) : limit_(limit) {}

    // Adds the squares of one box's width plus height, rounded up; NaN adds nothing, infinity as
    // much as the limit allows. False once the total is beyond the limit.
    bool add(double width, double height);
    // Adds whole squares (at least 0).
    bool addSquares(std::int64_t squares);
    bool exceeded() const { return total_ > limit_; }
    // At most limit + 1.
    std::int64_t total() const { return total_; }
    // How many boxes were added.
    std::int64_t boxes() const { return boxes_; }

private:
    std::int64_t limit_;
    std::int64_t total_ = 0;
    std::int64_t boxes_ = 0;
};

} // namespace quorvel::dungeon
