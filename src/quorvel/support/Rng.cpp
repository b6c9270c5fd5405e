/*
 * Steps a linear congruential generator and shapes each new state into an integer or a double;
 * every draw advances the shared state first, so the order of calls decides the values.
 */
#include "quorvel/support/Rng.hpp"

namespace quorvel::support {

namespace {
constexpr std::uint64_t Multiplier = 0x5DEECE66DULL;
constexpr std::uint64_t Addend = 0xBULL;
constexpr std::uint64_t Mask56 = (std::uint64_t{1} << 56) - 1;
} // namespace

Rng::Rng(std::int64_t seed)
    : state(static_cast<std::int64_t>(static_cast<std::uint64_t>(seed) ^ Multiplier)) {}

void Rng::advance() {
    // Unsigned arithmetic wraps exactly like two's-complement; 56 bits are kept, not 48.
    std::uint64_t s = static_cast<std::uint64_t>(state);
    s = (s * Multiplier + Addend) & Mask56;
    state = static_cast<std::int64_t>(s);
}

int Rng::nextInt(int n) {
    advance();
    if (n <= 0) return 0;
    const std::uint64_t v = static_cast<std::uint64_t>(state) >> 17;
    return static_cast<int>(v % static_cast<std::uint64_t>(n));
}

double Rng::between(double a, double b) {
    advance();
    // Dropping 3 of the 56 bits leaves 53, which a double holds exactly, so f stays below 1.
    const double f = static_cast<double>(static_cast<std::uint64_t>(state) >> 3) * 0x1.0p-53;
    return (b - a) * f + a;
}

} // namespace quorvel::support
