#pragma once
// Where icons are downloaded from.
#include <string_view>

namespace quorvel::icons::IconService {

// The public Iconify API, which answers <base>/<set>/<name>.svg with the icon's SVG document.
inline constexpr std::string_view defaultBaseUrl = "https://api.iconify.design";

} // namespace quorvel::icons::IconService
