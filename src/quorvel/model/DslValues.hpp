#pragma once
// Value readers shared by the dungeon and hexcrawl parsers: scale bars, compass roses, opacities,
// switches, backgrounds, label styles, feature sizes and placements. None reports an error: each gives
// no value (or a default) and its caller words the message.
#include <optional>
#include <string_view>
#include <utility>

#include "quorvel/model/MapRecords.hpp"
#include "quorvel/model/ModelEnums.hpp"

namespace quorvel::model::DslValues {

// A number (digits, optional fraction), a unit and an optional corner word: "5 ft", "10m br".
std::optional<MapScale> parseScale(std::string_view text);
// Nothing, a corner word, an angle, or a corner word and an angle (one trailing degree sign allowed).
std::optional<Compass> parseCompass(std::string_view text);
// "top-left"/"tl", "top-right"/"tr", "bottom-left"/"bl", "bottom-right"/"br", in any letter case.
std::optional<Corner> parseCornerWord(std::string_view word);
// A finite number, or a number followed by "%", clamped to 0..1.
std::optional<double> parseOpacity(std::string_view text);
// "true", "on", "yes" / "false", "off", "no", in any letter case.
std::optional<bool> parseSwitch(std::string_view text);
// "plain", "hatch", "shadow-edge".
std::optional<BackgroundStyle> parseBackground(std::string_view text);
// "legend", "inline", "none".
std::optional<LabelStyle> parseLabelStyle(std::string_view text);
// "2x3", "2", or 1 by 1 where a side does not read. Never fails; no range applies.
FeatureSize parseFeatureSize(std::string_view text);
// A size and a position in either order ("2x2 n", "3,4 2x1"), or one placement word. Never fails.
std::pair<FeatureSize, FeaturePosition> parsePlacement(std::string_view text);
// One word: a side word, a cell "c,r", or a size. Never fails.
std::pair<FeatureSize, FeaturePosition> parsePlacementWord(std::string_view word);

} // namespace quorvel::model::DslValues
