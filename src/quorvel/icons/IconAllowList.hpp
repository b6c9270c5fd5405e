#pragma once
// What of a downloaded icon is embedded in a map: everything here is kept, everything else is dropped.
// The lists themselves, each name with the reason it is there, are in IconAllowList.cpp.
//
// In short:
// - Elements: shapes, paths, text, groups, defs, symbol, use, gradients and their stops, patterns,
//   clipPath, mask, filters (without feImage), title, desc, nested svg, switch, a link, and animations
//   of an allowed attribute. An element that is not on the list goes with everything inside it.
// - Namespaces: SVG elements (or elements in no namespace, which the map places in SVG's); attributes
//   in no namespace, xlink:href, xml:space and xml:lang. Declarations of the SVG and xlink namespaces
//   are kept; every other namespace (sodipodi:, inkscape:, rdf metadata ...) goes.
// - References: href and xlink:href only as "#id", every url(...) only as url(#id), where id names an
//   element of the icon itself; otherwise the attribute (or the style declaration) goes. An icon that
//   would copy more than maxReferencedCopies elements through its references, or whose references
//   form a cycle, is refused, and so is one nested deeper than maxNesting.
// - Values: no backslash (a CSS escape could spell a hidden url(), expression or @import), no CSS
//   comment, and no function but the colour and transform functions and a local url().
// - style: kept declaration by declaration, when the property is a presentation property and the
//   value passes the value rules and holds no "@" (no @import) and no "expression".
// - No processing instruction, no comment or CDATA section survives a rewritten body.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel::icons::IconAllowList {

inline constexpr std::string_view svgNamespace = "http://www.w3.org/2000/svg";
inline constexpr std::string_view xlinkNamespace = "http://www.w3.org/1999/xlink";
inline constexpr std::string_view xmlNamespace = "http://www.w3.org/XML/1998/namespace";

// How many elements an icon may draw through its references (use, gradient and pattern templates,
// url() paint, clip paths, masks, filters) beyond the elements it writes out. A few levels of uses of
// uses multiply: ten levels of nine is more than three thousand million copies, which makes
// rsvg-convert refuse the whole picture; real icons copy a few dozen.
inline constexpr std::uint64_t maxReferencedCopies = 4096;

// How deeply the body's elements may nest (a top-level element is at depth 1). The map puts the body
// a few levels down in its own markup, and rsvg-convert refuses any document deeper than 256 levels;
// real icons nest a dozen at most.
inline constexpr std::size_t maxNesting = 64;

// The ids of an icon's elements.
using Ids = std::set<std::string, std::less<>>;

// Is an element of this (SVG or no-namespace) local name kept? animate, set and animateTransform are
// kept only when attributeName (the value given, if any) names an attribute they may animate:
// never a reference (href, xlink:href) or an event handler.
bool keepsElement(std::string_view name, std::optional<std::string_view> attributeName);

// Is a namespace declaration with this URI kept on an element of the body?
bool keepsNamespace(std::string_view uri);

// Can this text be the id of a url(#id) or "#id" reference? (No white space, quotes, parentheses,
// backslash or "#".)
bool isReferencableId(std::string_view id);

// The namespace an attribute is in.
enum class AttributeSpace { None, Xlink, Xml, Other };

// What happens to one attribute of a kept element.
struct AttributeVerdict {
    bool keep = false;
    std::optional<std::string> replacement;   // a style attribute with some declarations taken out
    std::vector<std::string> drawn;           // ids whose elements it draws (use, templates, url() paint)

    bool operator==(const AttributeVerdict&) const = default;
};

// The verdict on attribute (space, name) = value of the element `element`; ids are the icon's ids.
AttributeVerdict judgeAttribute(std::string_view element, AttributeSpace space, std::string_view name,
                                std::string_view value, const Ids& ids);

} // namespace quorvel::icons::IconAllowList
