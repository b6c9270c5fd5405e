#pragma once
// The two number readings of the dungeon language, independent of the user's locale.
#include <cstdint>
#include <optional>
#include <string_view>

namespace quorvel::model::DslNumbers {

// A whole number: an optional "+" or "-", then one or more decimal digits (any Unicode decimal digit
// counts as its value), within the target range. Anything else, blanks included, is no number.
std::optional<std::int32_t> parseWholeInt(std::string_view text);
std::optional<std::int64_t> parseWholeLong(std::string_view text);

// A decimal number: leading and trailing characters up to U+0020 ignored, then an optional sign and
// NaN, Infinity, digits with an optional point, fraction and exponent, or a hexadecimal literal with a
// binary exponent; the digit forms may end in one of f, F, d, D. Digits beyond the double range give
// infinity (or zero when too small), as the nearest double.
std::optional<double> parseDecimal(std::string_view text);

// The same, but only finite values: NaN and infinities (written or reached by overflow) give nothing.
// Used wherever a number becomes geometry, an angle or an opacity.
std::optional<double> parseFiniteDecimal(std::string_view text);

} // namespace quorvel::model::DslNumbers
