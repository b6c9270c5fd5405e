#pragma once
// Small helpers for record hashes that agree with the records' equality.
#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace quorvel::model::hashing {

inline void combine(std::size_t& seed, std::size_t h) {
    seed ^= h + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
}

// 0.0 and -0.0 compare equal, so they must hash alike.
inline std::size_t ofDouble(double d) { return std::hash<double>{}(d == 0.0 ? 0.0 : d); }

template <class T> std::size_t of(const T& v) { return std::hash<T>{}(v); }
inline std::size_t of(double d) { return ofDouble(d); }

template <class T> std::size_t of(const std::optional<T>& v);
template <class T> std::size_t of(const std::vector<T>& v);
template <class K, class V, class C> std::size_t of(const std::map<K, V, C>& m);

template <class T> std::size_t of(const std::optional<T>& v) {
    return v ? of(*v) + 1 : 0;
}

template <class T> std::size_t of(const std::vector<T>& v) {
    std::size_t seed = v.size();
    for (const auto& e : v) combine(seed, of(e));
    return seed;
}

template <class K, class V, class C> std::size_t of(const std::map<K, V, C>& m) {
    std::size_t seed = m.size();
    for (const auto& [k, v] : m) {
        combine(seed, of(k));
        combine(seed, of(v));
    }
    return seed;
}

// A closed set: the case's position and the case's own hash.
template <class Variant, class CaseHash> std::size_t ofCase(const Variant& v, CaseHash caseHash) {
    std::size_t seed = v.index();
    combine(seed, std::visit(caseHash, v));
    return seed;
}

template <class... Ts> std::size_t all(const Ts&... vs) {
    std::size_t seed = 0;
    (combine(seed, of(vs)), ...);
    return seed;
}

} // namespace quorvel::model::hashing
