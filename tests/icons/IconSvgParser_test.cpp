#include "quorvel/icons/IconSvgParser.hpp"

#include <gtest/gtest.h>

using namespace quorvel::icons;

namespace {

struct Case {
    const char* what;
    std::string text;
    std::optional<FetchedIcon> expected;
};

const std::string root = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24">)";

} // namespace

TEST(IconSvgParser, FindsViewBoxAndBody) {
    const Case cases[] = {
        {"root tag then a line break", "<svg viewBox=\"0 0 512 512\">\n<path d=\"M0 0h512\"/>\n</svg>\n",
         FetchedIcon{"0 0 512 512", "<path d=\"M0 0h512\"/>"}},
        {"xml declaration before the root", "<?xml version=\"1.0\"?>\r\n" + root + "<path d='M1 1'/></svg>",
         FetchedIcon{"0 0 24 24", "<path d='M1 1'/>"}},
        {"nested svg runs to the last end tag",
         root + "<svg viewBox=\"0 0 1 1\"><rect width=\"1\"/></svg><circle r=\"2\"/></svg>",
         FetchedIcon{"0 0 24 24", "<svg viewBox=\"0 0 1 1\"><rect width=\"1\"/></svg><circle r=\"2\"/>"}},
        {"view box kept as written", "<svg viewBox=\" 0,0 1.5e1 -2 \"><g/></svg>",
         FetchedIcon{" 0,0 1.5e1 -2 ", "<g/>"}},
        {"empty view box", "<svg viewBox=\"\"><path d=\"M0 0\"/></svg>", std::nullopt},
        {"no view box", "<svg><path d=\"M0 0\"/></svg>", std::nullopt},
        {"view box not four numbers", "<svg viewBox=\"0 0 24\"><path/></svg>", std::nullopt},
        {"view box with markup", "<svg viewBox=\"0 0 24 24&amp;\"><path/></svg>", std::nullopt},
        {"no svg element", "viewBox=\"0 0 1 1\" <path/>", std::nullopt},
        {"empty body", "<svg viewBox=\"0 0 1 1\">\n \t</svg>", std::nullopt},
        {"error page", "Not Found", std::nullopt},
        {"a NUL hides the rest from the XML check", root + "<path/></svg>" + std::string(1, '\0') + "</svg>",
         std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(IconSvgParser::parse(c.text), c.expected) << c.what;
}

TEST(IconSvgParser, BodyWithNothingToDropIsKeptByteForByte) {
    std::string body = "<g  fill = 'red' ><!-- c --><path d=\"M0 0\"\n/>&amp;&#65;<a href=\"#x\">t</a></g>\n<use xlink:href=\"#x\"/>";
    std::string text = R"(<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" viewBox="0 0 24 24">)" +
                       std::string("\n") + body + "\n</svg>";
    EXPECT_EQ(IconSvgParser::parse(text), (FetchedIcon{"0 0 24 24", body}));
}

TEST(IconSvgParser, MarkupThatDoesNotParseIsNoIcon) {
    const char* bodies[] = {
        "<path d=\"M0 0\">",               // unclosed
        "<path d=\"M0 0\"/><b></c>",       // mismatched
        "<path d=\"&nbsp;\"/>",            // undeclared entity
        "<path/>&xxe;",                    // entity with no DTD to define it
        "<path d=\"a\" d=\"b\"/>",         // repeated attribute
    };
    for (const char* body : bodies) EXPECT_EQ(IconSvgParser::parse(root + body + "</svg>"), std::nullopt) << body;
}

TEST(IconSvgParser, DocumentTypeIsNeverLoadedOrExpanded) {
    // The prologue is outside the root element, so its entities are unknown inside it.
    std::string text = "<?xml version=\"1.0\"?><!DOCTYPE svg [<!ENTITY xxe SYSTEM \"file:///etc/passwd\">"
                       "<!ENTITY big \"aaaaaaaaaa\">]>" +
                       root + "<text>&xxe;&big;</text></svg>";
    EXPECT_EQ(IconSvgParser::parse(text), std::nullopt);
}

TEST(IconSvgParser, DropsWhatCouldRunOrReachOut) {
    const struct {
        const char* body;
        const char* cleaned;
    } cases[] = {
        {"<path d=\"M0 0\"/><script>alert(1)</script>", "<path d=\"M0 0\"/>"},
        {"<g><SCRIPT href=\"x.js\"/><path/></g>", "<g><path/></g>"},
        {"<style>path{fill:url(http://x/)}</style><path/>", "<path/>"},
        {"<foreignObject><div xmlns=\"http://www.w3.org/1999/xhtml\">x</div></foreignObject><path/>", "<path/>"},
        {"<path onload=\"alert(1)\" ONCLICK=\"x\" d=\"M0 0\"/>", "<path d=\"M0 0\"/>"},
        {"<image href=\"http://tracker.example/p.png\"/><use href=\"#a\"/>", "<image/><use href=\"#a\"/>"},
        {"<use xlink:href=\"javascript:alert(1)\" xmlns:xlink=\"http://www.w3.org/1999/xlink\"/>",
         "<use xmlns:xlink=\"http://www.w3.org/1999/xlink\"/>"},
        {"<a href=\" #local\"><path/></a>", "<a href=\" #local\"><path/></a>"},
        {"<path d=\"&lt;\"/><script/>", "<path d=\"&lt;\"/>"},
    };
    for (const auto& c : cases) {
        auto icon = IconSvgParser::parse(root + c.body + "</svg>");
        ASSERT_TRUE(icon) << c.body;
        EXPECT_EQ(icon->body, c.cleaned) << c.body;
        EXPECT_EQ(icon->viewBox, "0 0 24 24");
    }
}

TEST(IconSvgParser, NothingLeftAfterDroppingIsNoIcon) {
    EXPECT_EQ(IconSvgParser::parse(root + "<script>x</script>\n</svg>"), std::nullopt);
}

TEST(IconSvgParser, DeepNestingDoesNotCrash) {
    std::string body;
    for (int i = 0; i < 100000; ++i) body += "<g>";
    body += "<script/>";
    for (int i = 0; i < 100000; ++i) body += "</g>";
    // Deeper than the XML parser's own limit: refused, never a stack overflow.
    EXPECT_EQ(IconSvgParser::parse(root + body + "</svg>"), std::nullopt);
}
