#pragma once
// The seeded pseudo-random generator: the same seed always gives the same draws on every machine.
#include <cstdint>

namespace quorvel::support {

struct Rng {
    std::int64_t state = 0;

    // The state is seed XOR 0x5DEECE66D, not masked at creation.
    explicit Rng(std::int64_t seed);

    // One draw, then (state >> 17) mod n; n must be positive (a non-positive n gives 0 after the draw).
    int nextInt(int n);
    // One draw, then (b - a) * f + a with f = (state >> 3) * 2^-53 in [0, 1).
    double between(double a, double b);

    bool operator==(const Rng&) const = default;

private:
    void advance();
};

} // namespace quorvel::support
