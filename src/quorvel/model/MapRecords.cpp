/*
 * Gives the shared map records their debug text and their hashes. Each function lists its record's
 * fields by hand, in declared order, for textform::record or hashing::all. Equality is defaulted
 * in the header and picks up a new field by itself; these lists do not, so a field added to a
 * record must be added to both of its functions here.
 */
#include "quorvel/model/MapRecords.hpp"

#include "quorvel/model/Hashing.hpp"
#include "quorvel/model/TextForm.hpp"

namespace quorvel::model {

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
    // Both fields are ints and print plainly: a width of 2 and a height of 3 give "FeatureSize(2,
    // 3)".
    return textform::record(os, "FeatureSize", v.width, v.height);
}

} // namespace quorvel::model

std::size_t std::hash<quorvel::model::FeatureSize>::operator()(const quorvel::model::FeatureSize& s) const noexcept {
    return quorvel::model::hashing::all(s.width, s.height);
}

std::size_t std::hash<quorvel::model::Compass>::operator()(const quorvel::model::Compass& v) const noexcept {
    return quorvel::model::hashing::all(v.corner, v.angle);
}

std::size_t std::hash<quorvel::model::MapScale>::operator()(const quorvel::model::MapScale& v) const noexcept {
    return quorvel::model::hashing::all(v.value, v.unit, v.corner);
}

std::size_t std::hash<quorvel::model::LayerSpec>::operator()(const quorvel::model::LayerSpec& v) const noexcept {
    return quorvel::model::hashing::all(v.name, v.opacity);
}
