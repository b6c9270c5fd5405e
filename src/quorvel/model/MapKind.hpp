#pragma once
// The header of a description, read before any parser runs: the kind word that picks the road
// (hexcrawl or dungeon) and the map's own title.
#include <optional>
#include <string>
#include <string_view>

namespace quorvel::model {

namespace MapKind {

inline constexpr std::string_view Dungeon = "dungeon";
inline constexpr std::string_view Building = "building";
inline constexpr std::string_view Hexcrawl = "hexcrawl";  // the only kind word that decides a road
inline constexpr std::string_view defaultName = "quorvel-map";

// The first trimmed line that is not blank, not a "#" comment and not a well-formed import line.
std::optional<std::string> headerLine(std::string_view text);
// The second word of a header whose first word is exactly "map", as written.
std::optional<std::string> kind(std::string_view text);
// The rest of a "map <kind> <rest>" header, unquoted; none when there is none or it is empty.
std::optional<std::string> title(std::string_view text);

} // namespace MapKind

namespace DeclBlocks {

// Trims, then drops one leading and then one trailing double quote, each where present; no second
// trim.
std::string unquote(std::string_view value);

} // namespace DeclBlocks

} // namespace quorvel::model
