#pragma once
// A cheap look at icon markup before the XML parser reads it. libxml2 compares every attribute of a
// start tag with the ones before it, and looks a prefix up through every namespace declared around
// it: a megabyte icon made of one tag with 100000 attributes, or of many elements under thousands of
// declarations, costs it many seconds. This scan reads the text once and refuses such markup first.
#include <cstddef>
#include <string_view>

namespace quorvel::icons::MarkupBounds {

// Attributes (namespace declarations included) one start tag may hold. Drawing programs write a few
// dozen on their busiest element; at this many the parser's comparisons stay a few milliseconds for
// a whole icon of them.
inline constexpr std::size_t maxAttributesPerTag = 256;

// Namespace declarations in the whole document. Real icons declare a handful (SVG, xlink, an
// editor's own few); every element's prefix may be looked up through all of them.
inline constexpr std::size_t maxNamespaceDeclarations = 64;

// False when some start tag holds more than maxAttributesPerTag attributes, the document declares more
// than maxNamespaceDeclarations namespaces, or the text is no markup the parser would take anyway:
// a comment, CDATA section, processing instruction, tag or quoted value left open; a "<" inside a
// tag; a document type with anything in its internal subset; or first bytes that make the parser
// convert the text from another encoding. Text the parser would take within the bounds passes.
bool withinParserBounds(std::string_view text);

} // namespace quorvel::icons::MarkupBounds
