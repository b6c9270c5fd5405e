#pragma once
// The layout engine's constants in pixels, shared with the dungeon renderer.

namespace quorvel::dungeon::LayoutConstants {

// Added on every side of rooms and extras when the map bounds are computed.
inline constexpr double MapMargin = 20.0;
// Clearance between neighbouring rooms when no gap is given.
inline constexpr double DefaultGap = 60.0;
// Pixels per grid square.
inline constexpr double CellSize = 30.0;
// Half a grid square: how far a room's edge lies from its centre per square of its size.
inline constexpr double HalfCell = CellSize / 2;

} // namespace quorvel::dungeon::LayoutConstants
