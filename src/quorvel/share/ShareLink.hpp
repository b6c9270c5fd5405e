#pragma once
// The editor link: the whole description travels compressed in the link's fragment.
#include <string>
#include <string_view>

namespace quorvel::share::ShareLink {

// A neutral placeholder naming no real site; users give theirs with --base-url.
inline constexpr std::string_view defaultBaseUrl = "https://quorvel.example/";
inline constexpr std::string_view editorPath = "editor.html#map/";

// base + "/" where missing + "editor.html#map/" + (slug of the title + "/" when not empty) + the
// compressed description.
std::string editorUrl(std::string_view text, std::string_view base);

// Lower-case ASCII words of the title joined by single hyphens; possibly empty.
std::string slug(std::string_view title);

} // namespace quorvel::share::ShareLink
