/*
 * Calls IconSvgParser::parse on whole SVG texts and compares what comes back, a view box with a
 * body or nothing at all, with the exact bytes expected. Many tests put a body between a shared
 * root tag and an end tag, so only the body varies. A refusal is a plain nullopt with no reason
 * attached, so the label or body printed with a failure tells which rule broke. The last test
 * sends each result through wrap and parses it a second time.
 */
#include "quorvel/icons/IconSvgParser.hpp"

#include "quorvel/icons/IconAllowList.hpp"

#include <gtest/gtest.h>

using namespace quorvel::icons;

namespace {

struct Case {
    const char* what;
    // Held as std::string so that the row with a NUL keeps its full length; as a C string it would
    // end at that byte and the text behind it would not reach parse.
    std::string text;
    std::optional<FetchedIcon> expected;
};

// Start tag only: each use adds a body and the end tag. It declares just the default SVG
// namespace, so a body under it must declare any other prefix itself, apart from the built-in xml,
// or the whole document is refused.
const std::string root = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24">)";

} // namespace

TEST(IconSvgParser, FindsViewBoxAndBody) {
    // Expected bodies lack the blanks next to the root's tags, so a body of only blanks counts as
    // empty. The view box must hold four numbers: " 0,0 1.5e1 -2 " passes and keeps its outer
    // blanks, "0 0 24" is one short. A raw tab or line break comes back as a space because XML
    // normalises attribute values; a tab written as a character reference is exempt from that
    // step, stays a real tab and is refused.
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
        {"view box with a form feed", "<svg viewBox=\"0 0 24\f24\"><path/></svg>", std::nullopt},
        {"view box over two lines", "<svg viewBox=\"0 0\n24 24\"><path/></svg>", FetchedIcon{"0 0 24 24", "<path/>"}},
        // The XML parser reads a tab or a line break in an attribute as a space, and so would the map.
        {"view box with tabs", "<svg viewBox=\"0\t0 ,24\t24\t\"><path/></svg>", FetchedIcon{"0 0 ,24 24 ", "<path/>"}},
        {"view box with a tab reference", "<svg viewBox=\"0&#9;0 24 24\"><path/></svg>", std::nullopt},
        {"view box with a line feed reference", "<svg viewBox=\"0 0&#10;24 24\"><path/></svg>", std::nullopt},
        {"no svg element", "viewBox=\"0 0 1 1\" <path/>", std::nullopt},
        {"empty body", "<svg viewBox=\"0 0 1 1\">\n \t</svg>", std::nullopt},
        {"error page", "Not Found", std::nullopt},
        {"a tag end inside an attribute of the root",
         R"(<svg xmlns="http://www.w3.org/2000/svg" a=">" b="]]>" viewBox="0 0 8 8"><path d="M1 1"/></svg>)",
         FetchedIcon{"0 0 8 8", "<path d=\"M1 1\"/>"}},
        {"blanks before the tags end", "<svg viewBox=\"0 0 1 1\"   \n >\n<path/></svg  \n>", FetchedIcon{"0 0 1 1", "<path/>"}},
        {"a view box written before the root is not the root's",
         "<!-- viewBox=\"0 0 9 9\" <svg> -->\n<svg viewBox=\"0 0 8 8\"><path/></svg>", FetchedIcon{"0 0 8 8", "<path/>"}},
        {"a view box on an inner element is not the root's", "<svg><svg viewBox=\"0 0 8 8\"/></svg>", std::nullopt},
        {"an end tag inside a comment after the root", "<svg viewBox=\"0 0 8 8\"><path/></svg><!-- </svg> -->",
         FetchedIcon{"0 0 8 8", "<path/>"}},
        {"a root that is not svg", "<html viewBox=\"0 0 8 8\"><svg viewBox=\"0 0 8 8\"><path/></svg></html>", std::nullopt},
        {"a root in another namespace", "<svg xmlns=\"urn:x\" viewBox=\"0 0 8 8\"><path/></svg>", std::nullopt},
        {"a root without a body", "<svg viewBox=\"0 0 8 8\"/>", std::nullopt},
        {"a prefixed root", "<s:svg xmlns:s=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 8 8\"><s:path/></s:svg>",
         FetchedIcon{"0 0 8 8", "<s:path xmlns:s=\"http://www.w3.org/2000/svg\"/>"}},
        {"an encoding declaration is not obeyed: the text is UTF-8",
         "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><svg viewBox=\"0 0 8 8\"><text>\u00e9</text></svg>",
         FetchedIcon{"0 0 8 8", "<text>\u00e9</text>"}},
        {"a NUL hides the rest from the XML check", root + "<path/></svg>" + std::string(1, '\0') + "</svg>",
         std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(IconSvgParser::parse(c.text), c.expected) << c.what;
}

namespace {

// Like root, but with the xlink prefix declared. A body that uses xlink:href without its own
// declaration parses only under this root, and loses that declaration once it is taken out of it.
const std::string xlinkRoot = R"(<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" viewBox="0 0 24 24">)";

// The document the disk cache builds again from a stored icon, to check it as a download.
std::string wrap(const FetchedIcon& icon) {
    // This root declares no xlink prefix, so a stored body must carry the declarations it uses.
    // The view box is inserted without escaping, which relies on parse having refused one that
    // holds markup.
    return R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox=")" + icon.viewBox + "\">" + icon.body + "</svg>";
}

} // namespace

TEST(IconSvgParser, BodyWithNothingToDropIsKeptByteForByte) {
    // These bodies hold details that writing them again from a parsed tree would lose, such as the
    // comment, or could change, such as single quotes and doubled blanks. Equal bytes show that
    // the source text itself is returned when nothing is dropped. References like url(#c) and
    // url('#g') may stay because the body holds elements with those ids.
    const std::string bodies[] = {
        "<g  fill = 'red' id=\"x\"><!-- c --><path d=\"M0 0\"\n/>&amp;&#65;<a href=\"#x\">t</a></g>\n"
        "<use xlink:href=\"#x\" xmlns:xlink=\"http://www.w3.org/1999/xlink\"/>",
        "<path fill=\"currentColor\" d=\"M12 2L2 22h20z\"/>",
        "<defs><linearGradient id=\"g\" x1=\"0\" x2=\"1\"><stop offset=\"0\" stop-color=\"#fff\"/>"
        "<stop offset=\"1\" style=\"stop-color:rgb(0, 0, 0);stop-opacity:1\"/></linearGradient>"
        "<clipPath id=\"c\"><rect width=\"24\" height=\"12\"/></clipPath></defs>"
        "<g clip-path=\"url(#c)\" transform=\"rotate(45 12 12)\"><circle r=\"9\" fill=\"url('#g')\"/></g>",
        "<text x=\"1\" y=\"2\" xml:space=\"preserve\"><![CDATA[a < b]]> \xc3\xa9</text>",
        // An animation of a presentation attribute, as animated icon sets draw their strokes.
        "<path stroke-dasharray=\"64\" stroke-dashoffset=\"64\" d=\"M4 4h16\"><animate fill=\"freeze\" "
        "attributeName=\"stroke-dashoffset\" dur=\"0.6s\" values=\"64;0\"/></path>",
    };
    for (const std::string& body : bodies) {
        const std::string text = xlinkRoot + "\n" + body + "\n</svg>";
        EXPECT_EQ(IconSvgParser::parse(text), (FetchedIcon{"0 0 24 24", body})) << body;
    }
}

TEST(IconSvgParser, MarkupThatDoesNotParseIsNoIcon) {
    // XML predefines just lt, gt, amp, apos and quot, which is why the HTML name &nbsp; is
    // undeclared here. One such fault costs the whole icon, not only the element it is in.
    const char* bodies[] = {
        "<path d=\"M0 0\">",               // unclosed
        "<path d=\"M0 0\"/><b></c>",       // mismatched
        "<path d=\"&nbsp;\"/>",            // undeclared entity
        "<path/>&xxe;",                    // entity with no DTD to define it
        "<path d=\"a\" d=\"b\"/>",         // repeated attribute
        "<x:path/>",                       // undeclared prefix
    };
    for (const char* body : bodies) EXPECT_EQ(IconSvgParser::parse(root + body + "</svg>"), std::nullopt) << body;
}

TEST(IconSvgParser, DocumentTypeIsNeverLoadedOrExpanded) {
    const std::string declaringEntities = "<?xml version=\"1.0\"?><!DOCTYPE svg [<!ENTITY xxe SYSTEM \"file:///etc/passwd\">"
                                          "<!ENTITY big \"aaaaaaaaaa\">]>";
    EXPECT_EQ(IconSvgParser::parse(declaringEntities + root + "<text>&xxe;&big;</text></svg>"), std::nullopt);
    // Even unused, declared entities refuse the document.
    EXPECT_EQ(IconSvgParser::parse(declaringEntities + root + "<path/></svg>"), std::nullopt);
    // An attribute default would add a namespace declaration that the body as written lacks.
    EXPECT_EQ(IconSvgParser::parse("<!DOCTYPE svg [<!ATTLIST g xmlns:xlink CDATA \"http://www.w3.org/1999/xlink\">]>" + root +
                                   "<g id=\"a\"><use xlink:href=\"#a\"/></g></svg>"),
              std::nullopt);
    // The outside DTD is not loaded, so the entities it would define are unknown.
    const std::string outside = "<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\" "
                                "\"http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd\">\n";
    // When a document names an external DTD that is not read, XML does not count an undeclared
    // entity as a well-formedness error, so this refusal is a different case from the &nbsp; row
    // of the test above. An attribute value and element text are tried separately.
    EXPECT_EQ(IconSvgParser::parse(outside + root + "<path d=\"M0&nbsp;0\"/></svg>"), std::nullopt);
    EXPECT_EQ(IconSvgParser::parse(outside + root + "<text>a&nbsp;b</text></svg>"), std::nullopt);
    // A document type that declares nothing is harmless.
    EXPECT_EQ(IconSvgParser::parse(outside + root + "<path d=\"M0 0\"/></svg>"), (FetchedIcon{"0 0 24 24", "<path d=\"M0 0\"/>"}));
}

// Each body is well formed and leaves at least one element, so parse must return an icon. What
// goes is a whole element such as script, one attribute such as onload, or one declaration inside
// style. Case does not matter, as SCRIPT, ONCLICK and URL( show. A local reference survives if its
// target is in the icon: href="#a" stays beside a g element with that id, while
// fill="url(#missing)" goes.
TEST(IconSvgParser, DropsWhatCouldRunOrReachOut) {
    // Style values are split at semicolons outside quotes, so 'a;b' stays whole. From
    // fill:url(sub/victim.svg#p);stroke:red only stroke:red is left, and when no declaration is
    // left the attribute goes too. The form \75 rl( is a CSS spelling of url( and is dropped like
    // it. A line break inside a quoted string costs the whole style value in its row. Markers go
    // even when their target exists: marker-mid="url(#m)" disappears together with the marker
    // element m.
    const struct {
        const char* body;
        // Exact text after dropping, so a lost neighbour or a changed blank fails too. An element
        // left without children is written as a self-closing tag, as in the text element that held
        // just a tref.
        const char* cleaned;
    } cases[] = {
        {"<path d=\"M0 0\"/><script>alert(1)</script>", "<path d=\"M0 0\"/>"},
        {"<g><SCRIPT href=\"x.js\"/><path/></g>", "<g><path/></g>"},
        {"<style>path{fill:url(http://x/)}</style><path/>", "<path/>"},
        {"<foreignObject><div xmlns=\"http://www.w3.org/1999/xhtml\">x</div></foreignObject><path/>", "<path/>"},
        {"<path onload=\"alert(1)\" ONCLICK=\"x\" d=\"M0 0\"/>", "<path d=\"M0 0\"/>"},
        {"<image href=\"http://tracker.example/p.png\"/><use href=\"#a\"/><g id=\"a\"/>", "<use href=\"#a\"/><g id=\"a\"/>"},
        {"<use xlink:href=\"javascript:alert(1)\" xmlns:xlink=\"http://www.w3.org/1999/xlink\"/>",
         "<use xmlns:xlink=\"http://www.w3.org/1999/xlink\"/>"},
        // A reference is "#" and an id of the icon, nothing around it.
        {"<a href=\" #local\"><path id=\"local\"/></a>", "<a><path id=\"local\"/></a>"},
        {"<path d=\"&lt;\"/><script/>", "<path d=\"&lt;\"/>"},

        // url() to anything but an element of the icon, in every attribute that takes one ...
        {"<path fill=\"url(file:///tmp/sub/victim.svg#p)\" d=\"M0 0\"/>", "<path d=\"M0 0\"/>"},
        {"<path filter=\"url(sub/victim.svg#f)\" stroke=\"red\"/>", "<path stroke=\"red\"/>"},
        {"<g mask=\"url(http://x.example/m.svg#m)\"/>", "<g/>"},
        {"<g clip-path=\"url(  'sub/victim.svg#c'  )\"/>", "<g/>"},
        {"<path stroke=\"URL(sub/victim.svg#p) red\"/>", "<path/>"},
        {"<path marker-start=\"url(sub/victim.svg#m)\" marker-mid=\"url(#m)\" marker-end=\"url(#m)\"/>"
         "<marker id=\"m\"><path/></marker>",
         "<path/>"},
        {"<path fill=\"url(#missing)\"/>", "<path/>"},
        {"<path cursor=\"url(sub/c.cur)\"/>", "<path/>"},
        // ... in a style attribute, declaration by declaration ...
        {"<path style=\"fill:url(sub/victim.svg#p);stroke:red\"/>", "<path style=\"stroke:red\"/>"},
        {"<path style=\"fill:URL(sub/victim.svg#p)\"/>", "<path/>"},
        {"<path style=\"fill:\\75 rl(sub/victim.svg#p);stroke:red\"/>", "<path style=\"stroke:red\"/>"},
        {"<path style=\"@import 'sub/x.css';fill:red\"/>", "<path style=\"fill:red\"/>"},
        {"<path style=\"width:expression(alert(1));fill:red;fill-opacity:EXPRESSION(x)\"/>", "<path style=\"fill:red\"/>"},
        {"<path style=\"fill:image-set('sub/x.png' 1x); stroke : blue ;\"/>", "<path style=\"stroke : blue\"/>"},
        {"<path style=\"marker-end:url(#m);behavior:url(x.htc);-moz-binding:url(x.xml#b)\"/>", "<path/>"},
        {"<path style=\"font-family:'a;b';fill:u/**/rl(x)\"/>", "<path style=\"font-family:'a;b'\"/>"},
        {"<path style=\"font-family:'a&#10;;cursor:pointer;'\"/>", "<path/>"},
        // ... and in animation values.
        {"<rect><animate attributeName=\"fill\" values=\"red;url(sub/victim.svg#p)\"/></rect>",
         "<rect><animate attributeName=\"fill\"/></rect>"},

        // Processing instructions, comments once the body is written again.
        {"<?xml-stylesheet href=\"sub/x.css\" type=\"text/css\"?><!-- c --><path/>", "<path/>"},
        // Animations of a reference or a handler, or of nothing named.
        {"<use href=\"#a\"><set attributeName=\"href\" to=\"sub/victim.svg#x\"/></use><g id=\"a\"/>",
         "<use href=\"#a\"/><g id=\"a\"/>"},
        {"<use><animate attributeName=\"xlink:href\" values=\"sub/victim.svg#x\"/></use>", "<use/>"},
        {"<rect><set attributeName=\"onclick\" to=\"alert(1)\"/><set to=\"red\"/>"
         "<animateTransform attributeName=\"transform\" type=\"rotate\" from=\"0\" to=\"90\"/></rect>",
         "<rect><animateTransform attributeName=\"transform\" type=\"rotate\" from=\"0\" to=\"90\"/></rect>"},
        // Attributes that load something, elements that handle events, outside namespaces.
        {"<rect src=\"sub/x.png\" data=\"sub/y.svg\" width=\"1\"/>", "<rect width=\"1\"/>"},
        {"<handler type=\"application/ecmascript\">alert(1)</handler><listener event=\"click\"/><path/>", "<path/>"},
        {"<sodipodi:namedview xmlns:sodipodi=\"http://sodipodi.sourceforge.net/DTD/sodipodi-0.dtd\" pagecolor=\"#fff\"/>"
         "<path xmlns:inkscape=\"http://www.inkscape.org/namespaces/inkscape\" inkscape:label=\"x\" d=\"M0 0\"/>",
         "<path d=\"M0 0\"/>"},
        {"<metadata><rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"/></metadata><path/>", "<path/>"},
        {"<html:iframe xmlns:html=\"http://www.w3.org/1999/xhtml\" src=\"sub/x.html\"/><path/>", "<path/>"},
        {"<filter id=\"f\"><feImage href=\"sub/victim.svg\"/><feGaussianBlur stdDeviation=\"1\"/></filter>",
         "<filter id=\"f\"><feGaussianBlur stdDeviation=\"1\"/></filter>"},
        {"<g xml:base=\"sub/\" xml:space=\"preserve\"><use href=\"#a\"/></g><path id=\"a\"/>",
         "<g xml:space=\"preserve\"><use href=\"#a\"/></g><path id=\"a\"/>"},
        {"<a href=\"javascript:alert(1)\"><use href=\"sub/victim.svg#a\"/></a><text><tref href=\"#a\"/></text>",
         "<a><use/></a><text/>"},
    };
    for (const auto& c : cases) {
        auto icon = IconSvgParser::parse(root + c.body + "</svg>");
        // ASSERT because the lines below read through the optional, which is undefined when it is
        // empty; the price is that later rows do not run.
        ASSERT_TRUE(icon) << c.body;
        EXPECT_EQ(icon->body, c.cleaned) << c.body;
        EXPECT_EQ(icon->viewBox, "0 0 24 24");
    }
}

TEST(IconSvgParser, NothingLeftAfterDroppingIsNoIcon) {
    EXPECT_EQ(IconSvgParser::parse(root + "<script>x</script>\n</svg>"), std::nullopt);
    // A comment survives in a body that is kept as written, but here the processing instruction
    // forces the body to be written again, which leaves comments out, so nothing remains.
    EXPECT_EQ(IconSvgParser::parse(root + "<!-- c --><?pi x?></svg>"), std::nullopt);
}

TEST(IconSvgParser, DeepNestingDoesNotCrash) {
    // The finished body is about 700 KB. The script at the very bottom is something to drop, so
    // accepting this depth would also mean cleaning a tree 100000 levels deep.
    std::string body;
    for (int i = 0; i < 100000; ++i) body += "<g>";
    body += "<script/>";
    for (int i = 0; i < 100000; ++i) body += "</g>";
    // Deeper than the XML parser's own limit: refused, never a stack overflow.
    EXPECT_EQ(IconSvgParser::parse(root + body + "</svg>"), std::nullopt);
}

TEST(IconSvgParser, NestingBeyondTheBoundIsNoIcon) {
    // depth counts the path too, since both loops start at 1: nested(1) is the bare path and
    // nested(3) is two g elements around it. The SVG root is not counted.
    auto nested = [](std::size_t depth) {
        std::string body;
        for (std::size_t i = 1; i < depth; ++i) body += "<g>";
        body += "<path/>";
        for (std::size_t i = 1; i < depth; ++i) body += "</g>";
        return body;
    };
    // The bound is inclusive: a body of exactly maxNesting levels comes back unchanged, one level
    // more is refused.
    const std::string deepest = nested(IconAllowList::maxNesting);
    EXPECT_EQ(IconSvgParser::parse(root + deepest + "</svg>"), (FetchedIcon{"0 0 24 24", deepest}));
    EXPECT_EQ(IconSvgParser::parse(root + nested(IconAllowList::maxNesting + 1) + "</svg>"), std::nullopt);
    // What is dropped does not count.
    EXPECT_TRUE(IconSvgParser::parse(root + "<path/><metadata>" + nested(200) + "</metadata></svg>"));
}

TEST(IconSvgParser, PrefixDeclaredOnTheRootIsDeclaredWhereTheBodyUsesIt) {
    // A body is stored without its root, so a prefix declared there has to be declared again
    // inside it. The declaration goes in front of the other attributes of the top-level element
    // that needs it: in the first row use gets it and defs, which has no xlink attribute, does
    // not. In the last row the g element's own declaration covers just what is inside g, so the
    // use beside it gets one.
    const struct {
        const char* body;
        const char* embedded;
    } cases[] = {
        {"<defs><path id=\"a\" d=\"M0 0h4\"/></defs><use xlink:href=\"#a\"/>",
         "<defs><path id=\"a\" d=\"M0 0h4\"/></defs><use xmlns:xlink=\"http://www.w3.org/1999/xlink\" xlink:href=\"#a\"/>"},
        // Declared once, on the top-level element that holds the uses.
        {"<g><use xlink:href=\"#a\"/><use xlink:href=\"#a\"/></g><path id=\"a\"/>",
         "<g xmlns:xlink=\"http://www.w3.org/1999/xlink\"><use xlink:href=\"#a\"/><use xlink:href=\"#a\"/></g><path id=\"a\"/>"},
        // Where the body declares it itself, nothing is added.
        {"<g xmlns:xlink=\"http://www.w3.org/1999/xlink\"><use xlink:href=\"#a\"/></g><use xlink:href=\"#a\"/><path id=\"a\"/>",
         "<g xmlns:xlink=\"http://www.w3.org/1999/xlink\"><use xlink:href=\"#a\"/></g>"
         "<use xmlns:xlink=\"http://www.w3.org/1999/xlink\" xlink:href=\"#a\"/><path id=\"a\"/>"},
    };
    for (const auto& c : cases) {
        auto icon = IconSvgParser::parse(xlinkRoot + c.body + "</svg>");
        ASSERT_TRUE(icon) << c.body;
        EXPECT_EQ(icon->body, c.embedded) << c.body;
    }
}

TEST(IconSvgParser, ReferencesThatExpandTooFarAreNoIcon) {
    // Ten levels of nine uses of the level below: thousands of millions of copies from 1.8 KB.
    std::string chain = "<defs><path id=\"l0\" d=\"M0 0h1\"/>";
    // A level uses the one below nine times, so l1 draws 9 paths, l2 draws 81 and l10 draws 9 to
    // the power of 10, which is 3486784401.
    for (int level = 1; level <= 10; ++level) {
        chain += "<g id=\"l" + std::to_string(level) + "\">";
        for (int i = 0; i < 9; ++i) chain += "<use href=\"#l" + std::to_string(level - 1) + "\"/>";
        chain += "</g>";
    }
    // Content of defs is not drawn by itself; this one use of l10 sets off the whole expansion, so
    // counting the elements as written would not reveal its size.
    chain += "</defs><use href=\"#l10\"/>";
    EXPECT_EQ(IconSvgParser::parse(root + chain + "</svg>"), std::nullopt);

    // Three levels of nine stay well under the bound.
    std::string small = "<defs><path id=\"l0\" d=\"M0 0h1\"/>";
    // The same construction with three levels draws 9 * 9 * 9 = 729 paths, and the body must come
    // back unchanged.
    for (int level = 1; level <= 3; ++level) {
        small += "<g id=\"l" + std::to_string(level) + "\">";
        for (int i = 0; i < 9; ++i) small += "<use href=\"#l" + std::to_string(level - 1) + "\"/>";
        small += "</g>";
    }
    small += "</defs><use href=\"#l3\"/>";
    EXPECT_EQ(IconSvgParser::parse(root + small + "</svg>"), (FetchedIcon{"0 0 24 24", small}));

    // Each reference names an id that exists in its body, so no target is missing; the loop is
    // what makes these fail. Loops count through href, xlink:href and a paint such as fill, and
    // the last row mixes both href spellings in one loop, which is why xlinkRoot is used below.
    const char* cycles[] = {
        "<g id=\"a\"><use href=\"#a\"/></g>",                                        // a use inside what it draws
        "<use id=\"a\" href=\"#b\"/><use id=\"b\" href=\"#a\"/>",                     // two uses of each other
        "<pattern id=\"p\" width=\"1\" height=\"1\"><rect fill=\"url(#p)\"/></pattern>", // paint of itself
        "<linearGradient id=\"g\" href=\"#h\"/><linearGradient id=\"h\" xlink:href=\"#g\"/>",
    };
    for (const char* body : cycles) EXPECT_EQ(IconSvgParser::parse(xlinkRoot + body + "</svg>"), std::nullopt) << body;
}

TEST(IconSvgParser, AnIconSurvivesBeingStoredAndCheckedAgain) {
    // A cleaned body must have nothing left to drop, since the second parse would take a leftover
    // out and change the body. A prefix declaration lost with the root would make the wrapped text
    // unparsable. The tabs in the third view box are already spaces in the first result, so the
    // second parse reads the same value.
    const std::string texts[] = {
        xlinkRoot + "<defs><path id=\"a\" d=\"M0 0h4\"/></defs><use xlink:href=\"#a\"/></svg>",
        xlinkRoot + "<path d=\"M0 0\" style=\"fill:url(x.svg#p);stroke:red\" onclick=\"x\"/><!-- c --></svg>",
        "<svg viewBox=\"0\t0 ,24\t24\t\"><text>&lt;a&gt; &amp; <![CDATA[<b> ]]> \xc3\xa9 &#x1F600;</text><script/></svg>",
        "<s:svg xmlns:s=\"http://www.w3.org/2000/svg\" viewBox=\" 0,0 1.5e1 -2 \"><s:g><s:path/></s:g></s:svg>",
        root + "<g xmlns=\"\"><path/></g><text x=\"&#9;&#10;&#13;&quot;\">\r\n</text><style/></svg>",
    };
    for (const std::string& text : texts) {
        auto icon = IconSvgParser::parse(text);
        ASSERT_TRUE(icon) << text;
        EXPECT_EQ(IconSvgParser::parse(wrap(*icon)), icon) << text;
    }
}
