/*
 * Hashes a feature size by mixing width and height in order.
 */
#include "quorvel/dsl/MapRecords.hpp"

#include "quorvel/dsl/Hashing.hpp"

std::size_t std::hash<quorvel::dsl::FeatureSize>::operator()(const quorvel::dsl::FeatureSize& s) const noexcept {
    return quorvel::dsl::hashing::all(s.width, s.height);
}
