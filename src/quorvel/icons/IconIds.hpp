#pragma once
// Every icon in a picture gets ids of its own. All icons of one map share the picture's id space, and
// a renderer resolves a repeated id to its first element: two icons that both name a gradient "a"
// would paint with the first one's, an icon could reach the map's own symbols, and one icon could
// make another's references draw its own (and many more) elements.
#include <optional>
#include <string>
#include <string_view>

namespace quorvel::icons::IconIds {

// The prefix of the ids of icon (set, name): "qi", 16 hexadecimal digits of the 64-bit FNV-1a hash
// of set, a NUL character and name, then "-". The map's own ids never begin with "qi".
std::string prefixFor(std::string_view set, std::string_view name);

// The body (markup inside an icon's root, as IconSvgParser gives it) with every id attribute
// prefixed, and every local reference rewritten to match: href and xlink:href "#id", url(#id) in
// attribute values and style declarations, and the "id." of animation begin and end times.
// A body without an id attribute is given back byte for byte; nothing when the body is not
// well-formed markup.
std::optional<std::string> withOwnIds(std::string_view body, std::string_view prefix);

} // namespace quorvel::icons::IconIds
