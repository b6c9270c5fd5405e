#include "quorvel/dungeon/layout/OutlineGeometry.hpp"

namespace quorvel::dungeon {

using support::Vec2;

bool insideOutline(const std::vector<Vec2>& outline, double px, double py) {
    bool inside = false;
    if (outline.empty()) return false;
    std::size_t previous = outline.size() - 1;
    for (std::size_t i = 0; i < outline.size(); ++i) {
        const Vec2& a = outline[i];
        const Vec2& b = outline[previous];
        // The side from a to b straddles the ray's height and meets it to the right of the point.
        if ((py < a.y) != (py < b.y) && px < (py - a.y) * (b.x - a.x) / (b.y - a.y) + a.x) inside = !inside;
        previous = i;
    }
    return inside;
}

} // namespace quorvel::dungeon
