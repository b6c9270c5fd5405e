/*
 * Prints grid points, squares and paths as text and hashes them for use as keys. Each hash mixes
 * the same fields the type's equality compares, in a fixed order, so equal values hash alike.
 */
#include "quorvel/model/GridPoint.hpp"

#include "quorvel/model/Hashing.hpp"
#include "quorvel/support/Numbers.hpp"

#include <ostream>

namespace quorvel::model {

std::ostream& operator<<(std::ostream& os, const GridPoint& p) {
    return os << "GridPoint(" << support::shortestDouble(p.x) << ", " << support::shortestDouble(p.y) << ")";
}

std::ostream& operator<<(std::ostream& os, const GridPos& p) {
    return os << "GridPos(" << p.x << ", " << p.y << ")";
}

std::ostream& operator<<(std::ostream& os, const GridPath& p) {
    os << "GridPath([";
    // The separator goes before each item but the first, so an empty path of width 1 prints
    // "GridPath([], 1)".
    for (std::size_t i = 0; i < p.points.size(); ++i) os << (i ? ", " : "") << "(" << p.points[i].x << ", " << p.points[i].y << ")";
    return os << "], " << p.width << ")";
}

} // namespace quorvel::model

// Doubles hash through ofDouble, which folds -0.0 into 0.0 as numeric equality requires.
std::size_t std::hash<quorvel::model::GridPoint>::operator()(const quorvel::model::GridPoint& p) const noexcept {
    return quorvel::model::hashing::all(p.x, p.y);
}

std::size_t std::hash<quorvel::model::GridPos>::operator()(const quorvel::model::GridPos& p) const noexcept {
    return quorvel::model::hashing::all(p.x, p.y);
}

std::size_t std::hash<quorvel::model::GridPath>::operator()(const quorvel::model::GridPath& p) const noexcept {
    return quorvel::model::hashing::all(p.points, p.width);
}
