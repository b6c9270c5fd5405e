/*
 * Fixes the sizes, colours, fonts and opacities of the map picture. The hex width, the tile sizes
 * and the terrain blur follow from hexSize, while margins, band width and border blur are fixed
 * numbers, so changing hexSize alone shifts the proportions between them.
 */
#pragma once
// Values the drawing steps of the hexcrawl renderer share.
#include <cmath>
#include <string_view>

namespace quorvel::hexcrawl::HexSvgRenderer::constants {

inline constexpr double hexSize = 30.0;
// About 51.96. It is const rather than constexpr because std::sqrt is not portably usable in
// constant expressions.
inline const double hexWidth = std::sqrt(3.0) * hexSize;
inline constexpr int labelSize = 9;
inline constexpr std::string_view labelFont = "Palatino Linotype, Book Antiqua, Palatino, Georgia, serif";
inline constexpr std::string_view textColor = "#1a1a1a";
inline constexpr std::string_view paper = "#faf3e4";
// Casing beyond each side of the border, in line widths. borders() has the resulting 3.0 and the
// 1.2 below written out, so they must change together.
inline constexpr double casingFactor = 0.9;
inline constexpr double borderWidth = 1.2;
inline constexpr int haloWidth = 3;
inline constexpr std::string_view casingColor = "#f3ead6";
inline constexpr std::string_view countryFont = "Copperplate, Cinzel, Trajan Pro, Georgia, serif";
inline constexpr std::string_view haloColor = "#fff";
inline constexpr double largestLabel = 64.0;
inline constexpr int labelSpanThreshold = 3;
inline constexpr double pathLabelOffset = 8.0;
inline constexpr double roadJitter = 2.5;
inline constexpr double riverJitter = 7.0;
inline constexpr double iconUnit = 30.0;
inline constexpr int riverSamples = 8;
inline constexpr double riverFullFraction = 0.3;
inline constexpr double riverBaseWidth = 3.0;
inline constexpr int riverFullSegments = 20;
inline constexpr double casingOpacity = 0.55;
inline constexpr double decorationSize = 27.6;
// 630 high and about 363.73 wide, which is seven grid tile heights by seven hex widths.
inline constexpr double decorationTileHeight = 21 * hexSize;
inline const double decorationTileWidth = 7 * std::sqrt(3.0) * hexSize;
inline constexpr int smallRegion = 6;
inline constexpr std::string_view gridOpacity = "0.33";
inline constexpr std::string_view gridWidth = "0.45";
inline constexpr std::string_view gridColor = "#4a3a20";
inline constexpr double gridTileHeight = 3 * hexSize;
inline constexpr std::size_t tileThreshold = 4000;
inline constexpr std::string_view clipId = "mapClip";
// The same value as casingColor but set separately, so changing one leaves the other as it is.
inline constexpr std::string_view background = "#f3ead6";
inline constexpr double decorationOpacity = 0.18;
inline constexpr double bandWidth = 12.0;
inline constexpr double bandOpacity = 0.55;
inline constexpr double terrainBlur = 0.1 * hexSize;
inline constexpr double borderBlur = 5.0;
inline constexpr double furnitureMargin = 50.0;
inline constexpr double viewMargin = 40.0;

} // namespace quorvel::hexcrawl::HexSvgRenderer::constants
