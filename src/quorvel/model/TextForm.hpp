/*
 * Writes each field through an overloaded put, which has its own forms for strings, doubles,
 * booleans, optionals, vectors and maps and leaves other types to their operator<<. Containers
 * call put again for their elements, so nested ones unfold recursively.
 */
#pragma once
// Text forms of the model records for test output and debugging: the record's name and its field
// values in parentheses, "Compass(TopRight, 0.0)". Nothing the program writes uses them.
#include "quorvel/support/Numbers.hpp"

#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel::model::textform {

inline void put(std::ostream& os, const std::string& s) { os << s; }
inline void put(std::ostream& os, double d) { os << support::shortestDouble(d); }
// An int or a string literal does not end up here: the generic template matches it exactly and
// beats a conversion to bool.
inline void put(std::ostream& os, bool b) { os << (b ? "true" : "false"); }
// Declared before the bodies because argument-dependent lookup does not search this namespace for
// std types; without this, a vector of maps would not find the map overload.
template <class T> void put(std::ostream& os, const T& v);
template <class T> void put(std::ostream& os, const std::optional<T>& v);
template <class T> void put(std::ostream& os, const std::vector<T>& v);
template <class K, class V, class C> void put(std::ostream& os, const std::map<K, V, C>& m);

template <class T> void put(std::ostream& os, const T& v) { os << v; }
template <class T> void put(std::ostream& os, const std::optional<T>& v) {
    if (v) put(os, *v);
    else os << "None";
}
template <class T> void put(std::ostream& os, const std::vector<T>& v) {
    os << "[";
    for (std::size_t i = 0; i < v.size(); ++i) {
        if (i) os << ", ";
        put(os, v[i]);
    }
    os << "]";
}
template <class K, class V, class C> void put(std::ostream& os, const std::map<K, V, C>& m) {
    os << "{";
    bool first = true;
    for (const auto& [k, v] : m) {
        if (!first) os << ", ";
        first = false;
        put(os, k);
        os << " -> ";
        put(os, v);
    }
    os << "}";
}

// The comma fold runs left to right, so fields print in argument order; with no fields the result
// is "Name()".
template <class... Ts> std::ostream& record(std::ostream& os, std::string_view name, const Ts&... fields) {
    os << name << "(";
    bool first = true;
    ((os << (first ? "" : ", "), put(os, fields), first = false), ...);
    return os << ")";
}

} // namespace quorvel::model::textform
