#pragma once
// The limits of the hexcrawl language, in one table: a short text must not expand without bound, so
// counts and sizes beyond these are refused, each with a message of its own. (The drawn area, the
// same for both languages, is the furniture's maxDrawnCoordinate.)
#include <cstdint>

namespace quorvel::model::HexcrawlLimits {

// Line-width and text-size factors.
inline constexpr double minFactor = 0.01;
inline constexpr double maxFactor = 100.0;
// Cells a zone may examine: the corners' box, and the box its span walks.
inline constexpr std::int64_t maxZoneArea = 100000;
// Steps of one road, river or path.
inline constexpr std::int64_t maxRouteLength = 20000;
// Hexes and route steps of the whole description, so a short text cannot expand without bound.
inline constexpr std::int64_t maxTotalHexes = 1000000;
inline constexpr std::int64_t maxTotalRouteSteps = 1000000;
// Bytes of names, labels and icons copied into those hexes and steps.
inline constexpr std::int64_t maxRecordText = 64LL * 1024 * 1024;
// Cells all zones together may examine, a polygon's box counting once per corner: the time bound
// of zone filling.
inline constexpr std::int64_t maxZoneCellTests = 100000000;
// Country and layer blocks inside one another.
inline constexpr int maxBlockDepth = 64;

} // namespace quorvel::model::HexcrawlLimits
