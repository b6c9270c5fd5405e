#pragma once
// Records shared by both map kinds: compass rose, scale bar, layers and feature/icon sizes.
#include "quorvel/model/ModelEnums.hpp"

#include <cstddef>
#include <functional>
#include <iosfwd>
#include <string>

namespace quorvel::model {

// Where the compass rose stands and how far it is turned (degrees).
struct Compass {
    Corner corner = Corner::TopRight;
    double angle = 0.0;

    bool operator==(const Compass&) const = default;
};

// A scale bar: what one grid square (one hex) measures, in `unit` as written.
struct MapScale {
    double value = 0.0;
    std::string unit;
    Corner corner = Corner::TopLeft;

    bool operator==(const MapScale&) const = default;
};

// A named layer; opacity is a fraction.
struct LayerSpec {
    std::string name;
    double opacity = 1.0;

    bool operator==(const LayerSpec&) const = default;
};

// Width and height of a feature or icon, in squares.
struct FeatureSize {
    int width = 1;
    int height = 1;

    // The size used when a placement names none: 1 by 1.
    static const FeatureSize unit;

    bool operator==(const FeatureSize&) const = default;
};
inline const FeatureSize FeatureSize::unit{1, 1};

std::ostream& operator<<(std::ostream& os, const Compass& v);
std::ostream& operator<<(std::ostream& os, const MapScale& v);
std::ostream& operator<<(std::ostream& os, const LayerSpec& v);
std::ostream& operator<<(std::ostream& os, const FeatureSize& v);

} // namespace quorvel::model

template <> struct std::hash<quorvel::model::FeatureSize> {
    std::size_t operator()(const quorvel::model::FeatureSize& s) const noexcept;
};

template <> struct std::hash<quorvel::model::Compass> {
    std::size_t operator()(const quorvel::model::Compass& v) const noexcept;
};
template <> struct std::hash<quorvel::model::MapScale> {
    std::size_t operator()(const quorvel::model::MapScale& v) const noexcept;
};
template <> struct std::hash<quorvel::model::LayerSpec> {
    std::size_t operator()(const quorvel::model::LayerSpec& v) const noexcept;
};
