#pragma once
// Pixel positions of room features inside a laid-out room.
#include "quorvel/model/MapRecords.hpp"
#include "quorvel/model/ModelEnums.hpp"
#include "quorvel/dungeon/layout/RenderedMap.hpp"

#include <utility>

namespace quorvel::dungeon::FeatureGeometry {

inline constexpr double slotDepth = 6.0;   // depth of a window slot
inline constexpr double slotLength = 30.0; // length of a wall slot along its wall
inline constexpr double wallGap = 4.0;     // between a wall and a feature anchored against it

struct SlotRect {
    double x = 0.0;
    double y = 0.0;
    double w = 0.0;
    double h = 0.0;

    bool operator==(const SlotRect&) const = default;
};

// Top-left corner of a feature's 30 px cell: the square At names, else the cell centred in the room.
std::pair<double, double> cellOrigin(const RenderedRoom& room, const model::FeaturePosition& position);

// Top-left corner of a feature box of the given size in squares.
std::pair<double, double> featureAnchor(const RenderedRoom& room, const model::FeatureSize& size,
                                        const model::FeaturePosition& position);

// A slot slotLength long and depth deep against the inside of a wall, centred on t along it and
// pushed inward by the wall's inset there.
SlotRect wallSlot(const RenderedRoom& room, model::WallSide side, double t, double depth);

// The rotation that belongs to a wall side: North 0, East 90, South 180, West 270.
int sideAngle(model::WallSide side);

} // namespace quorvel::dungeon::FeatureGeometry
