#pragma once
// Downloaded icon markup is code from outside: check it is XML and keep only what IconAllowList allows,
// so that the body can be pasted into a map without reaching out, running anything or breaking the
// map's own markup.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quorvel::icons::IconMarkup {

// The root element of an icon document, read from the parsed document.
struct IconDocument {
    std::optional<std::string> viewBox; // the root's viewBox attribute, as the XML parser gives it
    std::string body;                   // what goes inside the map's own svg element, trimmed
    // How many elements the body draws through its references beyond those it writes out (at most
    // IconAllowList::maxReferencedCopies). A map that embeds or uses the icon many times multiplies it.
    std::uint64_t referencedCopies = 0;

    bool operator==(const IconDocument&) const = default;
};

// Parsed without network, DTD loading or entity expansion. Nothing when the document is not
// well-formed, namespace-well-formed XML; when its document type declares anything (entities,
// attribute defaults); when its root is not an svg element; when the body nests deeper than
// IconAllowList::maxNesting; or when the body's references would draw more than
// IconAllowList::maxReferencedCopies elements, or form a cycle.
//
// The body is the markup between the root's tags, byte for byte, when nothing in it is dropped and it
// needs no namespace declared by the root. Otherwise it is the kept markup written out again: each
// top-level element declares the namespace prefixes it uses (xlink:href, say), text and attribute
// values are escaped, CDATA sections become text, and comments are left out.
std::optional<IconDocument> read(std::string_view document);

} // namespace quorvel::icons::IconMarkup
