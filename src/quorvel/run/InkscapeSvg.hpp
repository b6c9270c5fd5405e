#pragma once
// The copy of a picture that Inkscape is given to draw. Inkscape 1.2 follows a reference only when it is
// written as xlink:href and ignores the plain href the picture uses, so every door, window, stair and
// decoration drawn with <use> would be missing from its PNG. The picture written to files and standard
// output stays as it is; only Inkscape draws from this copy.
#include <optional>
#include <string>
#include <string_view>

namespace quorvel::run::InkscapeSvg {

inline constexpr std::string_view xlinkNamespace = "http://www.w3.org/1999/xlink";

// The SVG with every plain href (on <use> and on any other element) also given as xlink:href, the
// xlink namespace declared on the root when nothing in scope declares it already. Nothing when no
// element needs it, or when the text is not XML this can safely rewrite: then the original is drawn.
std::optional<std::string> withXlinkHrefs(std::string_view svg);

} // namespace quorvel::run::InkscapeSvg
