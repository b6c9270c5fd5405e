/*
 * Feeds generated SVG text to withinParserBounds and checks on which side of two limits it falls:
 * attributes in one tag and namespace declarations in the whole document. Two helpers build tags
 * with an exact count, so each limit is tried at its value and one past it. The last test sends
 * such texts through IconSvgParser::parse, which must give no icon once either limit is passed.
 */
#include "quorvel/icons/MarkupBounds.hpp"

#include "quorvel/icons/IconSvgParser.hpp"

#include <gtest/gtest.h>

using namespace quorvel::icons;
using MarkupBounds::maxAttributesPerTag;
using MarkupBounds::maxNamespaceDeclarations;
using MarkupBounds::withinParserBounds;

namespace {

// Left open, so every case closes it with "</svg>". It already uses up one namespace declaration.
const std::string root = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24">)";

// A path start tag with this many attributes.
std::string pathWith(std::size_t attributes) {
    std::string tag = "<path";
    // The names differ because XML allows an attribute name only once per tag: pathWith(2) gives
    // <path a0="" a1=""/>.
    for (std::size_t i = 0; i < attributes; ++i) tag += " a" + std::to_string(i) + "=\"\"";
    return tag + "/>";
}

// A root that declares the SVG namespace and prefixes more, beside its view box.
std::string rootDeclaring(std::size_t prefixes) {
    std::string tag = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24")";
    // The default namespace counts as well, so n prefixes make n + 1 declarations. That is why the
    // case at the limit asks for one prefix less than the maximum.
    for (std::size_t i = 0; i < prefixes; ++i) tag += " xmlns:p" + std::to_string(i) + "=\"u:" + std::to_string(i) + "\"";
    return tag + ">";
}

} // namespace

TEST(MarkupBounds, AttributesAndDeclarationsUpToTheBound) {
    const struct {
        const char* what;
        std::string text;
        bool within;
    } cases[] = {
        {"a tag with the most attributes", root + pathWith(maxAttributesPerTag) + "</svg>", true},
        {"a tag with one more", root + pathWith(maxAttributesPerTag + 1) + "</svg>", false},
        {"the most declarations", rootDeclaring(maxNamespaceDeclarations - 1) + "<g/></svg>", true},
        {"one more declaration, on another tag",
         rootDeclaring(maxNamespaceDeclarations - 1) + "<g xmlns:q=\"u:q\"/></svg>", false},
        {"spaces around the equals sign", root + "<g xmlns:q = \"u:q\"/></svg>", true},
        // Only markup counts: "=" in values, text, comments, CDATA and instructions do not.
        {"signs inside values and text",
         root + "<g a=\"" + std::string(1000, '=') + "\" b='x=\"y\"'>" + std::string(1000, '=') + "</g></svg>", true},
        {"a tag inside a comment", root + "<!-- " + pathWith(1000) + " -->" + "</svg>", true},
        // Its text begins with ">" and opens a quote: read as markup, the quote would hide the tag after.
        {"a comment opened by \"<!-->\"",
         root + "<!--><g a='-->" + pathWith(maxAttributesPerTag + 1) + "'/></svg>", false},
        {"a tag inside a comment opened by \"<!-->\"", root + "<!-->" + pathWith(1000) + "--></svg>", true},
        {"a tag inside CDATA", root + "<g><![CDATA[" + pathWith(1000) + "]]></g></svg>", true},
        {"a tag inside an instruction", "<?x " + pathWith(1000) + "?>" + root + "</svg>", true},
        {"a document type with an empty subset", "<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\" \"a>b\" [ \n]>" +
                                                     root + "</svg>", true},
        {"a document type with a subset", "<!DOCTYPE svg [<!-- x -->]>" + root + "</svg>", false},
        {"a comment left open", root + "<!-- " + pathWith(1000) + "</svg>", false},
        {"a value left open", root + "<g a=\"" + pathWith(1000) + "</svg>", false},
        {"a tag left open", root + "<g a=\"1\" <g/></svg>", false},
        {"EBCDIC", "\x4c\x6f\xa7\x94", false},
    };
    // The cases with 1000 attributes only tell something while maxAttributesPerTag stays below
    // 1000; raise them along with the limit.
    for (const auto& c : cases) EXPECT_EQ(withinParserBounds(c.text), c.within) << c.what;
}

TEST(IconSvgParser, IconBeyondTheParserBoundsIsNoIcon) {
    EXPECT_TRUE(IconSvgParser::parse(root + pathWith(maxAttributesPerTag) + "</svg>"));
    EXPECT_EQ(IconSvgParser::parse(root + pathWith(maxAttributesPerTag + 1) + "</svg>"), std::nullopt);
    // As many prefixes as the limit allows, plus the default namespace, is one declaration too
    // many.
    EXPECT_EQ(IconSvgParser::parse(rootDeclaring(maxNamespaceDeclarations) + "<g/></svg>"), std::nullopt);
}
