/*
 * Keeps a capped running total: add turns a box into whole squares and passes them to addSquares,
 * which compares them with the remaining space before adding, so the sum cannot overflow.
 */
#include "quorvel/dungeon/layout/DrawnExtent.hpp"

#include "quorvel/dungeon/layout/LayoutConstants.hpp"
#include "quorvel/support/Numbers.hpp"

#include <cmath>

namespace quorvel::dungeon {

bool DrawnExtent::add(double width, double height) {
    ++boxes_;
    return addSquares(support::saturateToInt64(std::ceil((std::fabs(width) + std::fabs(height)) / LayoutConstants::CellSize)));
}

bool DrawnExtent::addSquares(std::int64_t squares) {
    const std::int64_t cap = limit_ < INT64_MAX ? limit_ + 1 : limit_;
    // With limit 10 and total 8, adding 5 meets the remaining 3 and sets the total to 11.
    if (squares > 0) total_ = squares >= cap - total_ ? cap : total_ + squares;
    return !exceeded();
}

} // namespace quorvel::dungeon
