#include "quorvel/model/GridPoint.hpp"

#include "quorvel/model/Hashing.hpp"
#include "quorvel/support/Numbers.hpp"

#include <ostream>

namespace quorvel::dsl {

std::ostream& operator<<(std::ostream& os, const GridPoint& p) {
    return os << "GridPoint(" << support::shortestDouble(p.x) << ", " << support::shortestDouble(p.y) << ")";
}

std::ostream& operator<<(std::ostream& os, const GridPos& p) {
    return os << "GridPos(" << p.x << ", " << p.y << ")";
}

std::ostream& operator<<(std::ostream& os, const GridPath& p) {
    os << "GridPath([";
    for (std::size_t i = 0; i < p.points.size(); ++i) os << (i ? ", " : "") << "(" << p.points[i].x << ", " << p.points[i].y << ")";
    return os << "], " << p.width << ")";
}

} // namespace quorvel::dsl

std::size_t std::hash<quorvel::dsl::GridPoint>::operator()(const quorvel::dsl::GridPoint& p) const noexcept {
    return quorvel::dsl::hashing::all(p.x, p.y);
}

std::size_t std::hash<quorvel::dsl::GridPos>::operator()(const quorvel::dsl::GridPos& p) const noexcept {
    return quorvel::dsl::hashing::all(p.x, p.y);
}

std::size_t std::hash<quorvel::dsl::GridPath>::operator()(const quorvel::dsl::GridPath& p) const noexcept {
    return quorvel::dsl::hashing::all(p.points, p.width);
}
