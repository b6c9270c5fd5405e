#include "quorvel/icons/IconAllowList.hpp"

#include <algorithm>
#include <array>
#include <span>
#include <utility>

namespace quorvel::icons::IconAllowList {

namespace {

using Names = std::span<const std::string_view>;

// Every table is sorted in plain byte order and has no repeats, so a reader can find a name quickly
// and the build checks the order (binary search depends on it).
constexpr bool sortedAndUnique(Names names) {
    for (std::size_t i = 1; i < names.size(); ++i)
        if (!(names[i - 1] < names[i])) return false;
    return true;
}

// SVG elements that are kept (case-sensitive, as SVG is).
constexpr std::string_view elementTable[] = {
    "a",                   // a link; its href only to an element of the icon
    "animate",             // animates one attribute of the animatable list
    "animateMotion",       // moves its element along a path
    "animateTransform",    // animates a transform
    "circle",              // shape
    "clipPath",            // clipping outline, by url(#id)
    "defs",                // holds what is drawn by reference
    "desc",                // description text, not drawn
    "ellipse",             // shape
    "feBlend",             // filter primitives: the cheap ones real icons use (shadows, glows,
    "feColorMatrix",       //   tints); feImage (which loads a picture), lighting, turbulence,
    "feComponentTransfer", //   morphology, convolution and displacement are left out
    "feComposite",
    "feDropShadow",
    "feFlood",
    "feFuncA",
    "feFuncB",
    "feFuncG",
    "feFuncR",
    "feGaussianBlur",
    "feMerge",
    "feMergeNode",
    "feOffset",
    "filter",              // a filter, by url(#id)
    "g",                   // group
    "line",                // shape
    "linearGradient",      // paint, by url(#id)
    "mask",                // mask, by url(#id)
    "mpath",               // the path of animateMotion, by reference
    "path",                // shape
    "pattern",             // paint, by url(#id)
    "polygon",             // shape
    "polyline",            // shape
    "radialGradient",      // paint, by url(#id)
    "rect",                // shape
    "set",                 // sets one attribute of the animatable list
    "stop",                // a colour of a gradient
    "svg",                 // a nested picture with its own view box
    "switch",              // draws the first child it can (an editor's fallback markup)
    "symbol",              // drawn by use
    "text",                // text
    "textPath",            // text along a path of the icon
    "title",               // tooltip text, not drawn
    "tspan",               // part of a text
    "use",                 // draws an element of the icon again
};
static_assert(sortedAndUnique(elementTable));
// Not kept, among others: script, handler, listener, foreignObject (HTML), style (CSS with @import and
// url()), image and feImage (load pictures), marker (drawn at every vertex, so its cost cannot be told
// from the markup), cursor, color-profile, font and glyph elements, metadata (rdf), tref, discard.

// Animations that need an attributeName from animatableTable.
constexpr std::string_view attributeAnimationTable[] = {"animate", "animateTransform", "set"};
static_assert(sortedAndUnique(attributeAnimationTable));

// Elements whose href draws the element it names, so that it counts towards maxReferencedCopies. The
// href of a and of an animation only names a link target or the animated element.
constexpr std::string_view hrefDrawsTable[] = {
    "filter", "linearGradient", "mpath", "pattern", "radialGradient", "textPath", "use",
};
static_assert(sortedAndUnique(hrefDrawsTable));

// Presentation properties: kept as attributes and as declarations of a style attribute (compared in
// lower case there, as CSS does).
constexpr std::string_view presentationTable[] = {
    "alignment-baseline",          // text
    "baseline-shift",              // text
    "clip-path",                   // url(#id) of a clipPath
    "clip-rule",                   // fill rule of a clip path
    "color",                       // currentColor, which most icon sets paint with
    "color-interpolation",         // colour space of gradients
    "color-interpolation-filters", // colour space of filters
    "color-rendering",             // quality hint
    "direction",                   // text
    "display",                     // none hides
    "dominant-baseline",           // text
    "fill",                        // paint: a colour or url(#id)
    "fill-opacity",
    "fill-rule",
    "filter",                      // url(#id) of a filter
    "flood-color",                 // feFlood, feDropShadow
    "flood-opacity",
    "font",                        // text
    "font-family",
    "font-kerning",
    "font-size",
    "font-size-adjust",
    "font-stretch",
    "font-style",
    "font-variant",
    "font-weight",
    "image-rendering",             // quality hint
    "isolation",                   // blending group
    "letter-spacing",              // text
    "line-height",                 // text (editors write it into style)
    "mask",                        // url(#id) of a mask
    "mask-type",                   // luminance or alpha mask
    "mix-blend-mode",              // blending
    "opacity",
    "overflow",                    // clipping of nested svg, symbol, pattern
    "paint-order",                 // stroke under fill
    "pointer-events",              // interaction hint
    "shape-rendering",             // quality hint
    "stop-color",                  // gradient stops
    "stop-opacity",
    "stroke",                      // paint: a colour or url(#id)
    "stroke-dasharray",
    "stroke-dashoffset",
    "stroke-linecap",
    "stroke-linejoin",
    "stroke-miterlimit",
    "stroke-opacity",
    "stroke-width",
    "text-anchor",                 // text
    "text-decoration",
    "text-rendering",              // quality hint
    "transform",                   // also a property in CSS
    "transform-box",
    "transform-origin",
    "unicode-bidi",                // text
    "vector-effect",               // non-scaling stroke
    "visibility",
    "white-space",                 // text
    "word-spacing",                // text
    "writing-mode",                // text
};
static_assert(sortedAndUnique(presentationTable));
// Not kept, among others: cursor (url() to a picture), marker, marker-start, marker-mid, marker-end
// (no marker element is kept), clip (rect() only), enable-background, behavior and -moz-binding.

// Other attributes in no namespace that are kept: geometry, structure, paint servers, filters and
// animation timing. href, id, class and style have rules of their own (judgeAttribute).
constexpr std::string_view attributeTable[] = {
    "accumulate",          // animation
    "additive",            // animation
    "amplitude",           // feFunc*
    "attributeName",       // animation: which attribute (see keepsElement)
    "attributeType",       // animation
    "begin",               // animation timing
    "by",                  // animation value
    "calcMode",            // animation
    "clipPathUnits",       // clipPath
    "cx",                  // geometry
    "cy",
    "d",                   // path data
    "dur",                 // animation timing
    "dx",                  // text shift, feOffset, feDropShadow
    "dy",
    "end",                 // animation timing
    "exponent",            // feFunc*
    "filterUnits",         // filter
    "fr",                  // radialGradient
    "from",                // animation value
    "fx",                  // radialGradient
    "fy",
    "gradientTransform",   // gradients
    "gradientUnits",
    "height",              // geometry
    "in",                  // filter input
    "in2",
    "intercept",           // feFunc*
    "k1",                  // feComposite
    "k2",
    "k3",
    "k4",
    "keyPoints",           // animation
    "keySplines",
    "keyTimes",
    "lengthAdjust",        // text
    "maskContentUnits",    // mask
    "maskUnits",
    "max",                 // animation timing
    "method",              // textPath
    "min",                 // animation timing
    "mode",                // feBlend
    "offset",              // gradient stop, feFunc*
    "operator",            // feComposite
    "path",                // animateMotion path data
    "pathLength",          // geometry
    "patternContentUnits", // pattern
    "patternTransform",
    "patternUnits",
    "points",              // polygon, polyline
    "preserveAspectRatio", // nested svg, symbol, pattern
    "primitiveUnits",      // filter
    "r",                   // geometry
    "refX",                // symbol
    "refY",
    "repeatCount",         // animation timing
    "repeatDur",
    "restart",
    "result",              // filter output name
    "rotate",              // text, animateMotion
    "rx",                  // geometry
    "ry",
    "slope",               // feFunc*
    "spacing",             // textPath
    "spreadMethod",        // gradients
    "startOffset",         // textPath
    "stdDeviation",        // feGaussianBlur, feDropShadow
    "tableValues",         // feFunc*
    "textLength",          // text
    "to",                  // animation value
    "type",                // animateTransform, feColorMatrix, feFunc*
    "values",              // animation values, feColorMatrix
    "viewBox",             // nested svg, symbol, pattern
    "width",               // geometry
    "x",
    "x1",
    "x2",
    "y",
    "y1",
    "y2",
};
static_assert(sortedAndUnique(attributeTable));
// Not kept, among others: every on... event handler, src and data (load a resource), xml:base (moves
// where references point), target, download, ping, requiredExtensions and data-... attributes.

// Attributes an animation may change, besides the presentation properties: geometry only. Never href
// or xlink:href (that would change what a use draws after it was counted), an event handler, id or style.
constexpr std::string_view animatableGeometryTable[] = {
    "cx", "cy", "d", "dx", "dy", "fr", "fx", "fy", "gradientTransform", "height", "offset",
    "patternTransform", "points", "r", "rx", "ry", "stdDeviation", "viewBox", "width", "x", "x1", "x2",
    "y", "y1", "y2",
};
static_assert(sortedAndUnique(animatableGeometryTable));

// Functions allowed in a value, in lower case: colours and transforms. url() is allowed too, only as
// url(#id). Every other function is refused: image-set(), cross-fade(), element(), src(), expression()
// and the like can load or run something.
constexpr std::string_view functionTable[] = {
    "hsl", "hsla", "matrix", "rgb", "rgba", "rotate", "scale", "scalex", "scaley", "skew", "skewx",
    "skewy", "translate", "translatex", "translatey",
};
static_assert(sortedAndUnique(functionTable));

AttributeVerdict kept(std::vector<std::string> drawn = {}) { return {true, std::nullopt, std::move(drawn)}; }

bool contains(Names table, std::string_view name) { return std::binary_search(table.begin(), table.end(), name); }

char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string lowerAscii(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) c = lowerAscii(c);
    return lower;
}

bool isNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

bool isCssSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

std::string_view trimCss(std::string_view text) {
    while (!text.empty() && isCssSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isCssSpace(text.back())) text.remove_suffix(1);
    return text;
}

// The id a reference "#id" names, or nothing when the text is anything else.
std::optional<std::string_view> fragmentId(std::string_view text) {
    if (text.size() < 2 || text.front() != '#') return std::nullopt;
    text.remove_prefix(1);
    if (!isReferencableId(text)) return std::nullopt;
    return text;
}

// The id of the inside of url( ... ): "#id", optionally quoted, optionally between blanks.
std::optional<std::string_view> urlId(std::string_view inside) {
    inside = trimCss(inside);
    if (inside.size() >= 2 && (inside.front() == '"' || inside.front() == '\'')) {
        if (inside.back() != inside.front()) return std::nullopt;
        inside = inside.substr(1, inside.size() - 2);
    }
    return fragmentId(inside);
}

// The ids a value draws through url(#id), or nothing when the value breaks a value rule.
std::optional<std::vector<std::string>> valueReferences(std::string_view value, const Ids& ids) {
    // A backslash is a CSS escape that could spell url(, expression or @import past every check below;
    // a comment could hide a boundary.
    if (value.find('\\') != std::string_view::npos || value.find("/*") != std::string_view::npos)
        return std::nullopt;
    std::vector<std::string> drawn;
    std::size_t at = 0;
    while ((at = value.find('(', at)) != std::string_view::npos) {
        std::size_t start = at;
        while (start > 0 && isNameChar(value[start - 1])) --start;
        const std::string function = lowerAscii(value.substr(start, at - start));
        if (function == "url") {
            const std::size_t close = value.find(')', at);
            if (close == std::string_view::npos) return std::nullopt;
            auto id = urlId(value.substr(at + 1, close - at - 1));
            if (!id || !ids.contains(*id)) return std::nullopt;
            drawn.emplace_back(*id);
            at = close + 1;
            continue;
        }
        if (!contains(functionTable, function)) return std::nullopt;
        ++at;
    }
    return drawn;
}

// One declaration of a style attribute: kept when the property is a presentation property and the
// value passes the value rules.
std::optional<std::vector<std::string>> declarationReferences(std::string_view declaration, const Ids& ids) {
    const std::size_t colon = declaration.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    const std::string_view property = trimCss(declaration.substr(0, colon));
    const std::string_view value = trimCss(declaration.substr(colon + 1));
    if (property.empty() || value.empty()) return std::nullopt;
    if (!std::all_of(property.begin(), property.end(), isNameChar)) return std::nullopt;
    if (!contains(presentationTable, lowerAscii(property))) return std::nullopt;
    // No at-rule (@import), no IE expression(), no blocks or control characters, so that a CSS parser
    // splits the declarations exactly where we did.
    if (value.find('@') != std::string_view::npos || lowerAscii(value).find("expression") != std::string::npos)
        return std::nullopt;
    for (char c : value)
        if (c == '{' || c == '}' || c == '[' || c == ']' || (static_cast<unsigned char>(c) < 0x20 && c != '\t'))
            return std::nullopt;
    return valueReferences(value, ids);
}

// The declarations of a style attribute, split at ";" outside strings and parentheses. A declaration
// whose string is not closed on its line (where CSS would end it) is given as empty and so dropped.
struct Piece {
    std::string_view text;
    bool broken = false;
};

std::vector<Piece> declarationsOf(std::string_view style) {
    std::vector<Piece> pieces;
    std::size_t start = 0;
    char quote = 0;
    int depth = 0;
    bool broken = false;
    for (std::size_t i = 0; i < style.size(); ++i) {
        const char c = style[i];
        if (quote) {
            if (c == quote) quote = 0;
            else if (c == '\n' || c == '\r' || c == '\f') quote = 0, broken = true;
            continue;
        }
        if (c == '"' || c == '\'') quote = c;
        else if (c == '(') ++depth;
        else if (c == ')' && depth > 0) --depth;
        else if (c == ';' && depth == 0) {
            pieces.push_back({style.substr(start, i - start), broken});
            start = i + 1;
            broken = false;
        }
    }
    pieces.push_back({style.substr(start), broken || quote != 0 || depth != 0});
    return pieces;
}

AttributeVerdict judgeStyle(std::string_view style, const Ids& ids) {
    AttributeVerdict verdict;
    std::string kept;
    bool dropped = false;
    for (const Piece& piece : declarationsOf(style)) {
        const std::string_view text = trimCss(piece.text);
        if (text.empty() && !piece.broken) continue;
        auto drawn = piece.broken ? std::nullopt : declarationReferences(text, ids);
        if (!drawn) {
            dropped = true;
            continue;
        }
        if (!kept.empty()) kept += ';';
        kept += text;
        verdict.drawn.insert(verdict.drawn.end(), drawn->begin(), drawn->end());
    }
    if (kept.empty()) return {};
    verdict.keep = true;
    if (dropped) verdict.replacement = std::move(kept);
    return verdict;
}

AttributeVerdict judgeHref(std::string_view element, std::string_view value, const Ids& ids) {
    auto id = fragmentId(value);
    if (!id || !ids.contains(*id)) return {};
    if (!contains(hrefDrawsTable, element)) return kept();
    return kept({std::string(*id)});
}

} // namespace

bool keepsElement(std::string_view name, std::optional<std::string_view> attributeName) {
    if (!contains(elementTable, name)) return false;
    if (!contains(attributeAnimationTable, name)) return true;
    return attributeName && (contains(presentationTable, *attributeName) ||
                             contains(animatableGeometryTable, *attributeName));
}

bool keepsNamespace(std::string_view uri) { return uri == svgNamespace || uri == xlinkNamespace; }

bool isReferencableId(std::string_view id) {
    // Letters, digits and "_-.:" only: what icon editors write. Anything a URL parser would escape or
    // unescape ("%", blanks, non-ASCII) could make a reference reach another element than the one
    // counted.
    return !id.empty() && std::all_of(id.begin(), id.end(), [](char c) { return isNameChar(c) || c == '.' || c == ':'; });
}

AttributeVerdict judgeAttribute(std::string_view element, AttributeSpace space, std::string_view name,
                                std::string_view value, const Ids& ids) {
    switch (space) {
    case AttributeSpace::Other: return {};
    case AttributeSpace::Xml: return name == "space" || name == "lang" ? kept() : AttributeVerdict{};
    case AttributeSpace::Xlink: return name == "href" ? judgeHref(element, value, ids) : AttributeVerdict{};
    case AttributeSpace::None: break;
    }
    if (name == "href") return judgeHref(element, value, ids);
    // Names, never read as a value or a reference.
    if (name == "id" || name == "class") return kept();
    if (name == "style") return judgeStyle(value, ids);
    if (!contains(presentationTable, name) && !contains(attributeTable, name)) return {};
    auto drawn = valueReferences(value, ids);
    if (!drawn) return {};
    return kept(std::move(*drawn));
}

} // namespace quorvel::icons::IconAllowList
