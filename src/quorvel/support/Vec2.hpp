#pragma once
// A point or vector in SVG pixels: x to the right, y downward.

namespace quorvel::support {

struct Vec2 {
    double x = 0.0;
    double y = 0.0;

    static const Vec2 zero;

    bool operator==(const Vec2&) const = default;
};

inline constexpr Vec2 Vec2::zero{0.0, 0.0};

} // namespace quorvel::support
