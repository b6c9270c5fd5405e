/*
 * Turns squares and wall sides into map pixels, with each room's top-left corner as the origin.
 * Positions given in squares are scaled by CellSize, while positions on a side or in the middle
 * are derived from the room's pixel box. Wall slots also ask DiscGeometry for an inset, so they
 * can follow a wall that lies inside that box.
 */
#include "quorvel/dungeon/layout/FeatureGeometry.hpp"

#include "quorvel/dungeon/layout/DiscGeometry.hpp"
#include "quorvel/dungeon/layout/LayoutConstants.hpp"

namespace quorvel::dungeon::FeatureGeometry {

using model::FeaturePosition;
using model::WallSide;
using LayoutConstants::CellSize;

std::pair<double, double> cellOrigin(const RenderedRoom& room, const FeaturePosition& position) {
    if (const auto* at = position.getIf<FeaturePosition::At>())
        return {room.x + at->x * CellSize, room.y + at->y * CellSize};
    // In a room 60 px wide the offset is 15, so the centred cell straddles a grid line.
    return {room.x + (room.width - CellSize) / 2, room.y + (room.height - CellSize) / 2};
}

std::pair<double, double> featureAnchor(const RenderedRoom& room, const model::FeatureSize& size,
                                        const FeaturePosition& position) {
    const double w = room.width, h = room.height;
    const double fw = size.width * CellSize, fh = size.height * CellSize;
    if (const auto* at = position.getIf<FeaturePosition::At>())
        return {room.x + at->x * CellSize, room.y + at->y * CellSize};
    if (const auto* side = position.getIf<FeaturePosition::Side>()) {
        switch (side->side) {
        case WallSide::North: return {room.x + (w - fw) / 2, room.y + wallGap};
        // South and East subtract the feature's own size as well as the gap: in a room 150 px
        // high, a feature two squares high starts at 150 - 60 - 4 = 86.
        case WallSide::South: return {room.x + (w - fw) / 2, room.y + h - fh - wallGap};
        case WallSide::East: return {room.x + w - fw - wallGap, room.y + (h - fh) / 2};
        case WallSide::West: return {room.x + wallGap, room.y + (h - fh) / 2};
        }
    }
    return {room.x + (w - fw) / 2, room.y + (h - fh) / 2};
}

// t is a map coordinate, not an offset from the room's corner: for t = 100 the slot runs from 85
// to 115.
SlotRect wallSlot(const RenderedRoom& room, WallSide side, double t, double depth) {
    const double i = DiscGeometry::wallInset(room, side, t);
    const double half = slotLength / 2;
    switch (side) {
    case WallSide::North: return {t - half, room.y + i, slotLength, depth};
    case WallSide::South: return {t - half, room.y + room.height - depth - i, slotLength, depth};
    case WallSide::East: return {room.x + room.width - depth - i, t - half, depth, slotLength};
    case WallSide::West: return {room.x + i, t - half, depth, slotLength};
    }
    return {};
}

int sideAngle(WallSide side) {
    switch (side) {
    case WallSide::North: return 0;
    case WallSide::East: return 90;
    case WallSide::South: return 180;
    case WallSide::West: return 270;
    }
    return 0;
}

} // namespace quorvel::dungeon::FeatureGeometry
