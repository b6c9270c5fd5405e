/*
 * Checks the rewriting of an SVG so that references given as plain href are also given as
 * xlink:href. withXlinkHrefs returns the changed copy, or nothing when there is no reference to
 * add or the document cannot be rewritten reliably; the original is then to be used. The copies
 * are compared byte for byte, so the position of the new attribute, the escaping and the closing
 * line break are all fixed here.
 */
#include "quorvel/run/InkscapeSvg.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <string>

using ::testing::HasSubstr;

using quorvel::run::InkscapeSvg::withXlinkHrefs;

namespace {

// The copy starts with exactly one declaration, whether the source had none, as in most cases, or
// already brought this one along.
const std::string declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

} // namespace

TEST(InkscapeSvg, EveryPlainHrefIsAlsoGivenAsXlinkHref) {
    // The new attribute comes after the existing ones. Its prefix is one already bound to the
    // XLink namespace where the element stands, such as "xl"; only when there is none does the
    // root get a new xmlns:xlink.
    const struct {
        const char* what;
        std::string svg;
        std::string copy;  // after the XML declaration the copy always starts with
    } cases[] = {
        {"a <use> gets xlink:href, the root the declaration",
         "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4\"><use href=\"#a\" x=\"1\"/></svg>",
         "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"4\">"
         "<use href=\"#a\" x=\"1\" xlink:href=\"#a\"/></svg>\n"},
        {"an existing xlink:href is kept and not doubled; text, comments and other elements stay",
         declaration +
             "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\">\n"
             "<!-- doors -->\n<g id=\"g\"><use href=\"#a\" xlink:href=\"#b\"/><text>A &amp; B</text></g>\n"
             "<use href=\"#c\"/><rect width=\"1\"/></svg>",
         "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\">\n"
         "<!-- doors -->\n<g id=\"g\"><use href=\"#a\" xlink:href=\"#b\"/><text>A &amp; B</text></g>\n"
         "<use href=\"#c\" xlink:href=\"#c\"/><rect width=\"1\"/></svg>\n"},
        {"a declaration with another prefix in scope is used",
         "<svg xmlns=\"http://www.w3.org/2000/svg\"><g xmlns:xl=\"http://www.w3.org/1999/xlink\">"
         "<use href=\"#a\"/></g></svg>",
         "<svg xmlns=\"http://www.w3.org/2000/svg\"><g xmlns:xl=\"http://www.w3.org/1999/xlink\">"
         "<use href=\"#a\" xl:href=\"#a\"/></g></svg>\n"},
        {"other elements with a reference get it too; quotes and ampersands stay escaped",
         "<svg xmlns=\"http://www.w3.org/2000/svg\"><linearGradient id=\"l\" href=\"#k\"/>"
         "<use href=\"#a&amp;&quot;b\"/></svg>",
         "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\">"
         "<linearGradient id=\"l\" href=\"#k\" xlink:href=\"#k\"/>"
         "<use href=\"#a&amp;&quot;b\" xlink:href=\"#a&amp;&quot;b\"/></svg>\n"},
    };
    for (const auto& c : cases) {
        auto copy = withXlinkHrefs(c.svg);
        ASSERT_TRUE(copy) << c.what;
        EXPECT_EQ(*copy, declaration + c.copy) << c.what;
    }
}

TEST(InkscapeSvg, NothingToAddOrNothingSafeToRewriteDrawsTheOriginal) {
    // In the last two cases the name xlink already means something else. If the root binds it, it
    // cannot be declared there again; if a closer element does, a declaration on the root would be
    // hidden from the reference inside it.
    const struct {
        const char* what;
        std::string svg;
    } cases[] = {
        {"no reference", "<svg xmlns=\"http://www.w3.org/2000/svg\"><rect width=\"1\"/></svg>"},
        {"every reference already has xlink:href",
         "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\">"
         "<use xlink:href=\"#a\"/><use href=\"#b\" xlink:href=\"#b\"/></svg>"},
        {"ill-formed", "<svg xmlns=\"http://www.w3.org/2000/svg\"><use href=\"#a\"></svg>"},
        {"unclosed root", "<svg><use href=\"#a\"/>"},
        {"a NUL byte", std::string("<svg><use href=\"#a\"/>\0</svg>", 26)},
        {"entities declared",
         "<!DOCTYPE svg [<!ENTITY e \"#a\">]><svg xmlns=\"http://www.w3.org/2000/svg\"><use href=\"&e;\"/></svg>"},
        {"the root binds the prefix xlink to something else",
         "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"urn:other\"><use href=\"#a\"/></svg>"},
        {"a closer element binds the prefix xlink to something else",
         "<svg xmlns=\"http://www.w3.org/2000/svg\"><g xmlns:xlink=\"urn:other\"><use href=\"#a\"/></g></svg>"},
    };
    for (const auto& c : cases) EXPECT_EQ(withXlinkHrefs(c.svg), std::nullopt) << c.what;
}

TEST(InkscapeSvg, DeepAndLargeDocumentsAreRewritten) {
    // Deeper than libxml2's default nesting limit, and one attribute longer than its default text limit.
    std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\">";
    // 300 nested groups exceed the library's default depth of 256, and the path data below,
    // 11534336 letters, exceeds its default of 10000000. A parser left at those defaults would
    // reject the document and no copy would come back.
    for (int i = 0; i < 300; ++i) svg += "<g>";
    svg += "<use href=\"#a\"/>";
    for (int i = 0; i < 300; ++i) svg += "</g>";
    svg += "<path d=\"M0 0" + std::string(11 * 1024 * 1024, 'L') + "\"/></svg>";
    auto copy = withXlinkHrefs(svg);
    ASSERT_TRUE(copy);
    EXPECT_THAT(*copy, HasSubstr("<use href=\"#a\" xlink:href=\"#a\"/>"));
    // The rewriting only adds text, so a copy no longer than its source would have lost something,
    // such as part of the huge attribute.
    EXPECT_GT(copy->size(), svg.size());
}
