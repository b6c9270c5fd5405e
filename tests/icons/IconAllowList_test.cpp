/*
 * Checks which elements, attributes, style declarations, ids and namespaces of an icon are kept.
 * Elements are judged by name, and animations also by the attribute they change. Attributes are
 * judged against the ids present in the icon, so a caller has to collect those first. A verdict
 * carries three things, all compared here: whether the attribute stays, a replacement value if
 * part of it was removed, and the ids it draws.
 */
#include "quorvel/icons/IconAllowList.hpp"

#include <gtest/gtest.h>

using namespace quorvel::icons;
using IconAllowList::AttributeSpace;
using IconAllowList::AttributeVerdict;

namespace {

// The ids that references may point to in these tests; "missing" is left out on purpose. The last
// one covers the punctuation an id may contain.
const IconAllowList::Ids ids = {"a", "g1", "clip-0_1.x:y"};

// Kept unchanged: no replacement value, and drawn lists the referenced ids in the order they
// appear.
AttributeVerdict keep(std::vector<std::string> drawn = {}) { return {true, std::nullopt, std::move(drawn)}; }
AttributeVerdict replace(std::string style, std::vector<std::string> drawn = {}) {
    return {true, std::move(style), std::move(drawn)};
}
// A default verdict means the attribute goes, with no replacement and no drawn ids.
const AttributeVerdict drop{};

} // namespace

TEST(IconAllowList, KeepsTheElementsIconsDrawWith) {
    for (const char* name : {"path", "g", "defs", "symbol", "use", "linearGradient", "radialGradient", "stop", "pattern",
                             "clipPath", "mask", "title", "desc", "text", "tspan", "textPath", "svg", "filter",
                             "feGaussianBlur", "animateMotion", "mpath"})
        EXPECT_TRUE(IconAllowList::keepsElement(name, std::nullopt)) << name;
    // Names are compared with their case, so "Path" is refused although "path" is kept. Whatever
    // is not on the list is dropped, including the empty name.
    for (const char* name : {"script", "SCRIPT", "style", "foreignObject", "image", "feImage", "marker", "handler",
                             "listener", "metadata", "cursor", "tref", "iframe", "Path", ""})
        EXPECT_FALSE(IconAllowList::keepsElement(name, std::nullopt)) << name;
}

// An animation changes its attribute while the icon is shown, after the static values have been
// judged. It must therefore not reach attributes such as href or style, whose values need
// checking.
TEST(IconAllowList, AnimationsOnlyOfAllowedAttributes) {
    for (const char* element : {"animate", "set", "animateTransform"}) {
        for (const char* attribute : {"fill", "stroke-dashoffset", "opacity", "transform", "d", "x", "r"})
            EXPECT_TRUE(IconAllowList::keepsElement(element, attribute)) << element << " " << attribute;
        for (const char* attribute : {"href", "xlink:href", "onclick", "onbegin", "id", "style", "class", "FILL", ""})
            EXPECT_FALSE(IconAllowList::keepsElement(element, attribute)) << element << " " << attribute;
        // An animation that does not name its attribute is refused, whereas the ordinary elements
        // above are kept with nullopt.
        EXPECT_FALSE(IconAllowList::keepsElement(element, std::nullopt)) << element;
    }
}

// An href must be exactly "#" plus a known id, so even a space before or after it drops the
// attribute. The url() form is looser: case, quotes and inner spaces may vary, and a fallback
// colour may follow. One bad reference drops the whole attribute, as "url(#a) url(x#a)" shows.
// Backslashes and comments are refused in such values because they can spell url in disguise,
// while id and class are not read as CSS.
TEST(IconAllowList, ReferencesOnlyToElementsOfTheIcon) {
    const struct {
        const char* element;
        AttributeSpace space;
        const char* name;
        const char* value;
        AttributeVerdict verdict;
    } cases[] = {
        {"use", AttributeSpace::None, "href", "#a", keep({"a"})},
        {"use", AttributeSpace::Xlink, "href", "#clip-0_1.x:y", keep({"clip-0_1.x:y"})},
        {"linearGradient", AttributeSpace::Xlink, "href", "#g1", keep({"g1"})},
        {"a", AttributeSpace::None, "href", "#a", keep()},       // a link draws nothing
        {"animate", AttributeSpace::None, "href", "#a", keep()}, // nor does the target of an animation
        {"use", AttributeSpace::None, "href", "#missing", drop},
        {"use", AttributeSpace::None, "href", " #a", drop},
        {"use", AttributeSpace::None, "href", "#a ", drop},
        {"use", AttributeSpace::None, "href", "x.svg#a", drop},
        {"use", AttributeSpace::None, "href", "#", drop},
        {"use", AttributeSpace::None, "href", "", drop},
        {"use", AttributeSpace::None, "href", "data:image/svg+xml,<svg/>", drop},
        {"use", AttributeSpace::None, "href", "#xpointer(id('a'))", drop},
        {"use", AttributeSpace::Xlink, "title", "t", drop},
        {"path", AttributeSpace::None, "fill", "url(#a)", keep({"a"})},
        {"path", AttributeSpace::None, "fill", "URL( \"#a\" ) red", keep({"a"})},
        {"path", AttributeSpace::None, "fill", "url('#a')", keep({"a"})},
        {"path", AttributeSpace::None, "fill", "url(#a", drop},
        {"path", AttributeSpace::None, "fill", "url('#a\")", drop},
        {"path", AttributeSpace::None, "fill", "url(#missing)", drop},
        {"path", AttributeSpace::None, "fill", "url(x.svg#a)", drop},
        {"path", AttributeSpace::None, "fill", "url(#a) url(x#a)", drop},
        {"path", AttributeSpace::None, "fill", "url (#a)", drop},
        {"path", AttributeSpace::None, "fill", "\\75 rl(x.svg)", drop},
        {"path", AttributeSpace::None, "fill", "u/**/rl(x.svg)", drop},
        {"path", AttributeSpace::None, "mask", "image-set('x.png' 1x)", drop},
        {"path", AttributeSpace::None, "fill", "rgb(1, 2, 3)", keep()},
        {"path", AttributeSpace::None, "transform", "translate(1 2) skewX(3) matrix(1 0 0 1 0 0)", keep()},
        {"path", AttributeSpace::None, "clip-path", "circle(5px)", drop},
        {"path", AttributeSpace::None, "d", "M0 0 L1 1z", keep()},
        {"path", AttributeSpace::None, "id", "any (thing) \\ at all", keep()},
        {"path", AttributeSpace::None, "class", "url(x)", keep()},
        {"path", AttributeSpace::None, "onclick", "x()", drop},
        {"path", AttributeSpace::None, "src", "x.png", drop},
        {"path", AttributeSpace::None, "data", "x.svg", drop},
        {"path", AttributeSpace::None, "cursor", "pointer", drop},
        {"path", AttributeSpace::None, "marker-end", "url(#a)", drop},
        {"path", AttributeSpace::None, "data-name", "Layer 1", drop},
        {"path", AttributeSpace::Xml, "space", "preserve", keep()},
        {"path", AttributeSpace::Xml, "base", "http://x.example/", drop},
        {"path", AttributeSpace::Other, "label", "x", drop},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IconAllowList::judgeAttribute(c.element, c.space, c.name, c.value, ids), c.verdict)
            << c.element << " " << c.name << "=" << c.value;
}

// Unlike other attributes, a style loses only its bad declarations. If none is lost the text stays
// exactly as written, spaces included; otherwise the remaining declarations are joined with ";"
// and empty ones vanish. So "fill:red;;cursor:url(x.cur);;stroke:blue" becomes
// "fill:red;stroke:blue". If nothing remains, the attribute is dropped.
TEST(IconAllowList, StyleKeepsTheSafeDeclarations) {
    // A semicolon inside quotes or parentheses does not end a declaration, which is why "x;y" and
    // rgb(1,2;3) stay whole. An unclosed quote therefore takes the rest with it: in
    // "font-family:'unclosed;stroke:blue" the stroke is lost as well.
    const struct {
        const char* style;
        AttributeVerdict verdict;
    } cases[] = {
        {"fill:red;stroke:#000", keep()},
        {" fill : red ; ", keep()},
        {"FILL:Red", keep()},
        {"fill:url(#a);stroke:url(#g1)", keep({"a", "g1"})},
        {"font-family:'Open Sans', \"x;y\";fill:red", keep()},
        {"fill:url(x.svg#p);stroke:red", replace("stroke:red")},
        {"fill:red;;cursor:url(x.cur);;stroke:blue", replace("fill:red;stroke:blue")},
        {"fill:\\75 rl(x.svg);stroke:red", replace("stroke:red")},
        {"fill:red;@import 'x.css'", replace("fill:red")},
        {"fill:red;stroke:expression(alert(1))", replace("fill:red")},
        {"fill:red;stroke:eXpReSsIoN", replace("fill:red")},
        {"fill:red;stroke:{;}", replace("fill:red")},
        {"fill:red;-inkscape-stroke:none;marker-end:url(#a)", replace("fill:red")},
        {"fill:red;stroke", replace("fill:red")},
        {"fill:red;stroke:", replace("fill:red")},
        {"fill:red;font-family:'unclosed;stroke:blue", replace("fill:red")},
        {"fill:red;font-family:'a\n;cursor:pointer;'", replace("fill:red")},
        {"fill:red;stroke:rgb(1,2;3)", keep()}, // one declaration, as CSS reads it
        {"fill:red;stroke:u/**/rl(x)", replace("fill:red")},
        {"fill:url(x.svg)", drop},
        {"cursor:url(x.cur)", drop},
        {"", drop},
        {";", drop},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IconAllowList::judgeAttribute("path", AttributeSpace::None, "style", c.style, ids), c.verdict) << c.style;
}

// An id has to survive unchanged inside "#id" and "url(#id)". Quotes, parentheses and backslashes
// would end or alter the url, and "a%41" could be decoded to "aA", so these are refused, as are
// spaces and non-ASCII letters.
TEST(IconAllowList, ReferencableIds) {
    for (const char* id : {"a", "SVGID_1_", "paint0_linear_12_34", "a.b:c-d"})
        EXPECT_TRUE(IconAllowList::isReferencableId(id)) << id;
    for (const char* id : {"", "a b", "a%41", "a'b", "a\"b", "a(b", "a)b", "a\\b", "a#b", "a;b", "\xc3\xa9", "a\tb"})
        EXPECT_FALSE(IconAllowList::isReferencableId(id)) << id;
}

// The URI is compared as a whole: a trailing slash after the SVG namespace already makes it a
// different one.
TEST(IconAllowList, NamespacesKept) {
    EXPECT_TRUE(IconAllowList::keepsNamespace("http://www.w3.org/2000/svg"));
    EXPECT_TRUE(IconAllowList::keepsNamespace("http://www.w3.org/1999/xlink"));
    for (const char* uri : {"", "http://www.inkscape.org/namespaces/inkscape", "http://www.w3.org/1999/xhtml",
                            "http://www.w3.org/2000/svg/"})
        EXPECT_FALSE(IconAllowList::keepsNamespace(uri)) << uri;
}
