#pragma once
// Small helpers for record hashes that agree with the records' equality.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace quorvel::dsl::hashing {

inline void combine(std::size_t& seed, std::size_t h) {
    seed ^= h + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
}

// 0.0 and -0.0 compare equal, so they must hash alike.
inline std::size_t ofDouble(double d) { return std::hash<double>{}(d == 0.0 ? 0.0 : d); }

template <class T> std::size_t of(const T& v) { return std::hash<T>{}(v); }
inline std::size_t of(double d) { return ofDouble(d); }

template <class T> std::size_t of(const std::optional<T>& v) {
    return v ? of(*v) + 1 : 0;
}

template <class T> std::size_t of(const std::vector<T>& v) {
    std::size_t seed = v.size();
    for (const auto& e : v) combine(seed, of(e));
    return seed;
}

template <class... Ts> std::size_t all(const Ts&... vs) {
    std::size_t seed = 0;
    (combine(seed, of(vs)), ...);
    return seed;
}

} // namespace quorvel::dsl::hashing
