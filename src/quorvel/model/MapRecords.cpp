#include "quorvel/model/MapRecords.hpp"

#include "quorvel/model/Hashing.hpp"
#include "quorvel/model/TextForm.hpp"

namespace quorvel::dsl {

std::ostream& operator<<(std::ostream& os, const Compass& v) {
    return textform::record(os, "Compass", v.corner, v.angle);
}

std::ostream& operator<<(std::ostream& os, const MapScale& v) {
    return textform::record(os, "MapScale", v.value, v.unit, v.corner);
}

std::ostream& operator<<(std::ostream& os, const LayerSpec& v) {
    return textform::record(os, "LayerSpec", v.name, v.opacity);
}

std::ostream& operator<<(std::ostream& os, const FeatureSize& v) {
    return textform::record(os, "FeatureSize", v.width, v.height);
}

} // namespace quorvel::dsl

std::size_t std::hash<quorvel::dsl::FeatureSize>::operator()(const quorvel::dsl::FeatureSize& s) const noexcept {
    return quorvel::dsl::hashing::all(s.width, s.height);
}

std::size_t std::hash<quorvel::dsl::Compass>::operator()(const quorvel::dsl::Compass& v) const noexcept {
    return quorvel::dsl::hashing::all(v.corner, v.angle);
}

std::size_t std::hash<quorvel::dsl::MapScale>::operator()(const quorvel::dsl::MapScale& v) const noexcept {
    return quorvel::dsl::hashing::all(v.value, v.unit, v.corner);
}

std::size_t std::hash<quorvel::dsl::LayerSpec>::operator()(const quorvel::dsl::LayerSpec& v) const noexcept {
    return quorvel::dsl::hashing::all(v.name, v.opacity);
}
