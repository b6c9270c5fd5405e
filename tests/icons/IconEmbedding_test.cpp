// Downloaded icons as the maps embed them: whatever the icon document holds, the picture is
// namespace-well-formed XML that reaches nothing outside itself, and rsvg-convert draws it.
#include "quorvel/icons/IconAllowList.hpp"
#include "quorvel/icons/IconFetcher.hpp"
#include "quorvel/icons/IconIds.hpp"
#include "quorvel/icons/IconLimits.hpp"
#include "quorvel/icons/IconSvgParser.hpp"
#include "quorvel/icons/PictureIcons.hpp"
#include "quorvel/run/DrawMap.hpp"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

using ::testing::HasSubstr;

using namespace quorvel;

namespace {

// Answers every icon with the download given, checked as the curl fetcher checks it.
class DownloadFetcher final : public icons::IconFetcher {
public:
    explicit DownloadFetcher(std::string document) : document_(std::move(document)) {}
    std::optional<icons::FetchedIcon> fetch(const std::string&, const std::string&) override {
        return icons::IconSvgParser::parse(document_);
    }

private:
    std::string document_;
};

std::string lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// Why the picture is not namespace-well-formed XML, or what in it points outside the picture; empty
// when all is well. Parsed with no network, no DTD and no entities.
std::vector<std::string> faultsOf(const std::string& svg) {
    std::unique_ptr<xmlParserCtxt, decltype(&xmlFreeParserCtxt)> context(xmlNewParserCtxt(), &xmlFreeParserCtxt);
    std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)> doc(
        xmlCtxtReadMemory(context.get(), svg.data(), static_cast<int>(svg.size()), nullptr, "UTF-8",
                          XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING),
        &xmlFreeDoc);
    if (!doc || !context->wellFormed) return {"not well-formed"};
    if (!context->nsWellFormed) return {"not namespace-well-formed"};
    std::vector<std::string> faults;
    std::vector<xmlNode*> pending{xmlDocGetRootElement(doc.get())};
    while (!pending.empty()) {
        xmlNode* node = pending.back();
        pending.pop_back();
        if (node->type == XML_PI_NODE) faults.push_back("processing instruction");
        if (node->type != XML_ELEMENT_NODE) continue;
        if (node->ns && std::string(reinterpret_cast<const char*>(node->ns->href)) != "http://www.w3.org/2000/svg")
            faults.push_back(std::string("foreign element ") + reinterpret_cast<const char*>(node->name));
        for (xmlAttr* a = node->properties; a; a = a->next) {
            const std::string name = reinterpret_cast<const char*>(a->name);
            std::unique_ptr<xmlChar, decltype(xmlFree)> raw(xmlNodeListGetString(doc.get(), a->children, 1), xmlFree);
            const std::string value = raw ? reinterpret_cast<const char*>(raw.get()) : "";
            if (name == "href" && !value.starts_with("#")) faults.push_back("href=" + value);
            if (lower(name).starts_with("on") || name == "src" || name == "data") faults.push_back(name + "=" + value);
            const std::string folded = lower(value);
            for (auto at = folded.find("url("); at != std::string::npos; at = folded.find("url(", at + 1)) {
                auto inside = folded.find_first_not_of(" \t\n'\"", at + 4);
                if (inside == std::string::npos || folded[inside] != '#') faults.push_back(name + "=" + value);
            }
            if (value.find('\\') != std::string::npos) faults.push_back(name + "=" + value);
        }
        for (xmlNode* child = node->children; child; child = child->next) pending.push_back(child);
    }
    return faults;
}

// The ids the picture gives more than one element. A renderer resolves such an id to one of them, so
// the others' references go astray (the same icon drawn twice repeats identical elements, which is
// harmless).
std::vector<std::string> repeatedIds(const std::string& svg) {
    std::vector<std::string> repeated;
    std::set<std::string> seen;
    const std::string mark = " id=\"";
    for (auto at = svg.find(mark); at != std::string::npos; at = svg.find(mark, at + 1)) {
        const auto start = at + mark.size();
        const std::string id = svg.substr(start, svg.find('"', start) - start);
        if (!seen.insert(id).second) repeated.push_back(id);
    }
    return repeated;
}

// True when rsvg-convert makes a PNG of the picture. Beside it lies sub/victim.svg, which a reference
// to "sub/victim.svg" would reach.
bool rsvgDraws(const std::string& svg) {
    char pattern[] = "/tmp/quorvel-icon-embedding-XXXXXX";
    const char* made = ::mkdtemp(pattern);
    if (!made) return false;
    const std::filesystem::path folder(made);
    std::filesystem::create_directories(folder / "sub");
    std::ofstream(folder / "sub" / "victim.svg", std::ios::binary)
        << "<svg xmlns=\"http://www.w3.org/2000/svg\"><rect id=\"p\" width=\"9\" height=\"9\"/></svg>";
    std::ofstream(folder / "map.svg", std::ios::binary) << svg;
    const std::string command = "rsvg-convert -o '" + (folder / "map.png").string() + "' '" +
                                (folder / "map.svg").string() + "' 2>/dev/null";
    const bool ok = std::system(command.c_str()) == 0 && std::filesystem::exists(folder / "map.png") &&
                    std::filesystem::file_size(folder / "map.png") > 0;
    std::filesystem::remove_all(folder);
    return ok;
}

const std::string dungeonDescription = "import sets/game as g\n"
                            "map dungeon \"Icons\"\n"
                            "room hall 4x4 pos: 0,0\n"
                            "  g.star: 2x2\n"
                            "  g.moon: 1x1 1,3\n";

const std::string hexcrawlDescription = "import sets/game as g\n"
                             "map hexcrawl \"Icons\"\n"
                             "hex 0,0\n"
                             "  terrain: plains\n"
                             "  g.star: 1\n"
                             "hex 1,0\n"
                             "  terrain: forest\n"
                             "  g.moon: 1\n";

std::string useChain(int levels, int uses, const std::string& href = "xlink:href") {
    std::string chain = "<defs><path id=\"l0\" d=\"M0 0h1\"/>";
    for (int level = 1; level <= levels; ++level) {
        chain += "<g id=\"l" + std::to_string(level) + "\">";
        for (int i = 0; i < uses; ++i) chain += "<use " + href + "=\"#l" + std::to_string(level - 1) + "\"/>";
        chain += "</g>";
    }
    return chain + "</defs><use " + href + "=\"#l" + std::to_string(levels) + "\"/>";
}

std::string nested(std::size_t depth) {
    std::string body;
    for (std::size_t i = 1; i < depth; ++i) body += "<g>";
    body += "<rect width=\"9\" height=\"9\"/>";
    for (std::size_t i = 1; i < depth; ++i) body += "</g>";
    return body;
}

const std::string xlinkRoot = "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
                              "width=\"1em\" height=\"1em\" viewBox=\"0 0 24 24\">";

} // namespace

TEST(IconEmbedding, EveryPictureIsWellFormedAndSelfContained) {
    const struct {
        const char* what;
        std::string document;
        bool drawn; // whether the icon is accepted (otherwise the map draws its placeholder)
    } downloads[] = {
        {"a use with the xlink prefix of the icon's root",
         xlinkRoot + "<defs><path id=\"a\" d=\"M2 2h20v20H2z\"/></defs><use xlink:href=\"#a\" fill=\"red\"/>"
                     "<g><use xlink:href=\"#a\" x=\"1\"/></g></svg>",
         true},
        {"a tag end inside an attribute of the root",
         R"(<svg xmlns="http://www.w3.org/2000/svg" a=">" b="]]>" viewBox="0 0 24 24"><path d="M2 2h20v20H2z"/></svg>)",
         true},
        {"references to a file beside the picture",
         xlinkRoot + "<?xml-stylesheet href=\"sub/x.css\"?><marker id=\"m\"><rect width=\"9\" height=\"9\"/></marker>"
                     "<path d=\"M2 2h20\" stroke=\"black\" fill=\"url(sub/victim.svg#p)\" filter=\"url(sub/victim.svg#f)\" "
                     "mask=\"url(sub/victim.svg#m)\" clip-path=\"url(sub/victim.svg#c)\" marker-start=\"url(sub/victim.svg#m)\" "
                     "marker-mid=\"url(#m)\" style=\"marker-end:url(sub/victim.svg#m);fill:url(sub/victim.svg#p)\"/>"
                     "<use xlink:href=\"sub/victim.svg#p\"/><use href=\"sub/victim.svg#p\"/><image href=\"sub/victim.svg\"/>"
                     "<rect width=\"4\" height=\"4\"><set attributeName=\"fill\" to=\"url(sub/victim.svg#p)\"/>"
                     "<set attributeName=\"onclick\" to=\"alert(1)\"/></rect>"
                     "<use><set attributeName=\"href\" to=\"sub/victim.svg#p\"/></use>"
                     "<rect src=\"sub/victim.svg\" data=\"sub/victim.svg\" width=\"1\" height=\"1\"/>"
                     "<handler>alert(1)</handler><foreignObject><iframe xmlns=\"http://www.w3.org/1999/xhtml\" "
                     "src=\"sub/victim.svg\"/></foreignObject></svg>",
         true},
        {"an Inkscape document",
         "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:svg=\"http://www.w3.org/2000/svg\" "
         "xmlns:inkscape=\"http://www.inkscape.org/namespaces/inkscape\" "
         "xmlns:sodipodi=\"http://sodipodi.sourceforge.net/DTD/sodipodi-0.dtd\" "
         "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\" viewBox=\"0 0 24 24\">"
         "<sodipodi:namedview pagecolor=\"#fff\" inkscape:zoom=\"2\"/><metadata><rdf:RDF/></metadata>"
         "<svg:g inkscape:label=\"Layer 1\" inkscape:groupmode=\"layer\"><svg:path sodipodi:nodetypes=\"cc\" "
         "d=\"M2 2h20\" style=\"fill:none;stroke:#000;-inkscape-stroke:none\"/></svg:g></svg>",
         true},
        {"ten levels of nine uses", xlinkRoot + useChain(10, 9) + "</svg>", false},
        {"ten levels of nine plain uses", xlinkRoot + useChain(10, 9, "href") + "</svg>", false},
        {"three levels of three uses", xlinkRoot + useChain(3, 3) + "</svg>", true},
        {"groups nested as deep as allowed", xlinkRoot + nested(icons::IconAllowList::maxNesting) + "</svg>", true},
        // Deep enough for the icon's own document, too deep once the map holds it.
        {"groups nested 250 levels deep", xlinkRoot + nested(250) + "</svg>", false},
    };
    for (const auto& download : downloads) {
        const auto icon = icons::IconSvgParser::parse(download.document);
        EXPECT_EQ(icon.has_value(), download.drawn) << download.what;
        DownloadFetcher fetcher(download.document);
        for (const std::string& description : {dungeonDescription, hexcrawlDescription}) {
            const auto svg = run::drawMap(description, fetcher);
            ASSERT_TRUE(svg) << svg.error();
            if (icon) {
                const auto own = icons::forPicture("game", "star", *icon);
                ASSERT_TRUE(own) << download.what;
                EXPECT_THAT(*svg, HasSubstr(own->icon.body)) << download.what;
            }
            EXPECT_EQ(faultsOf(*svg), std::vector<std::string>()) << download.what << "\n" << *svg;
            EXPECT_TRUE(rsvgDraws(*svg)) << download.what << "\n" << *svg;
        }
    }
}

TEST(IconEmbedding, FaultCheckSeesTheFaults) {
    const std::string head = "<svg xmlns=\"http://www.w3.org/2000/svg\">";
    EXPECT_EQ(faultsOf(head + "<use xlink:href=\"#a\"/></svg>"), std::vector<std::string>{"not namespace-well-formed"});
    EXPECT_EQ(faultsOf(head + "<g a=\"></svg>"), std::vector<std::string>{"not well-formed"});
    EXPECT_EQ(faultsOf(head + "<path fill=\"url( 'x.svg#p')\"/></svg>"), std::vector<std::string>{"fill=url( 'x.svg#p')"});
    EXPECT_EQ(faultsOf(head + "<use href=\"x.svg#p\"/><?pi?></svg>").size(), 2u);
    EXPECT_TRUE(faultsOf(head + "<path fill=\"url(#p)\"/><use href=\"#p\"/></svg>").empty());
    EXPECT_EQ(repeatedIds(head + "<g id=\"a\"/><path id=\"b\"/><path id=\"a\"/></svg>"), std::vector<std::string>{"a"});
    EXPECT_FALSE(rsvgDraws("<svg"));
    EXPECT_TRUE(rsvgDraws(head + "<rect width=\"2\" height=\"2\"/></svg>"));
}

namespace {

// Answers each icon name with its own download; names it does not know are missing.
class NamedFetcher final : public icons::IconFetcher {
public:
    explicit NamedFetcher(std::map<std::string, std::string> documents) : documents_(std::move(documents)) {}
    std::optional<icons::FetchedIcon> fetch(const std::string&, const std::string& name) override {
        const auto it = documents_.find(name);
        if (it == documents_.end()) return std::nullopt;
        return icons::IconSvgParser::parse(it->second);
    }

private:
    std::map<std::string, std::string> documents_;
};

std::string iconDocument(const std::string& body) {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 24 24\">" + body + "</svg>";
}

std::string uses(int count, const std::string& id) {
    std::string text;
    for (int i = 0; i < count; ++i) text += "<use href=\"#" + id + "\"/>";
    return text;
}

// A dungeon room and a hexcrawl that draw each listed icon name at a place of its own.
std::string dungeonOf(const std::vector<std::string>& names) {
    std::string text = "import sets/game as g\nmap dungeon \"Icons\"\nroom hall 16x16 pos: 0,0\n";
    for (std::size_t i = 0; i < names.size(); ++i)
        text += "  g." + names[i] + ": 1x1 " + std::to_string(i % 16) + "," + std::to_string(i / 16) + "\n";
    return text;
}

std::string hexcrawlOf(const std::vector<std::string>& names) {
    std::string text = "import sets/game as g\nmap hexcrawl \"Icons\"\n";
    for (std::size_t i = 0; i < names.size(); ++i)
        text += "hex " + std::to_string(i % 16) + "," + std::to_string(i / 16) + "\n  terrain: plains\n  g." + names[i] +
                ": 1\n";
    return text;
}

std::size_t occurrences(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

// The picture as it would be with every icon's ids as the icon wrote them.
std::string withoutOwnIds(std::string svg, const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        const std::string prefix = icons::IconIds::prefixFor("game", name);
        for (auto at = svg.find(prefix); at != std::string::npos; at = svg.find(prefix, at)) svg.erase(at, prefix.size());
    }
    return svg;
}

} // namespace

TEST(IconEmbedding, IconsOfOnePictureNeverShareIds) {
    // "big" holds a group x of 4000 uses; "many" uses its own small x 4000 times. Sharing one id
    // space, the later icon's uses would each draw the earlier one's group: 16 million copies.
    const std::string big = iconDocument("<defs><path id=\"p\" d=\"M0 0h24v24H0z\"/><g id=\"x\">" + uses(4000, "p") +
                                         "</g></defs><rect width=\"24\" height=\"24\"/>");
    const std::string many = iconDocument("<defs><path id=\"x\" d=\"M0 0h2v2H0z\"/></defs>" + uses(4000, "x"));
    // Two icons of one set whose gradients are both "a": each keeps its own colour.
    const std::string red = iconDocument(
        "<defs><linearGradient id=\"a\"><stop stop-color=\"red\"/></linearGradient></defs>"
        "<rect width=\"24\" height=\"24\" fill=\"url(#a)\"/>");
    const std::string blue = iconDocument(
        "<defs><linearGradient id=\"a\"><stop stop-color=\"blue\"/></linearGradient></defs>"
        "<rect width=\"24\" height=\"24\" style=\"fill:url(#a)\"/>");
    // An icon may name its elements as the map names its own.
    const std::string door = iconDocument("<path id=\"door-open\" d=\"M0 0h24v24H0z\"/><use href=\"#feat-ladder\"/>");
    ASSERT_TRUE(icons::IconSvgParser::parse(big) && icons::IconSvgParser::parse(many));
    NamedFetcher fetcher({{"big", big}, {"many", many}, {"red", red}, {"blue", blue}, {"door", door}});
    const std::vector<std::string> names{"big", "many", "red", "blue", "door"};
    for (const std::string& description : {dungeonOf(names), hexcrawlOf(names)}) {
        const auto svg = run::drawMap(description, fetcher);
        ASSERT_TRUE(svg) << svg.error();
        EXPECT_EQ(faultsOf(*svg), std::vector<std::string>());
        EXPECT_EQ(repeatedIds(*svg), std::vector<std::string>());
        EXPECT_TRUE(rsvgDraws(*svg));
        const std::string redA = icons::IconIds::prefixFor("game", "red") + "a";
        const std::string blueA = icons::IconIds::prefixFor("game", "blue") + "a";
        EXPECT_EQ(occurrences(*svg, "id=\"" + redA + "\""), 1u);
        EXPECT_EQ(occurrences(*svg, "fill=\"url(#" + redA + ")\""), 1u);
        EXPECT_EQ(occurrences(*svg, "id=\"" + blueA + "\""), 1u);
        EXPECT_EQ(occurrences(*svg, "style=\"fill:url(#" + blueA + ")\""), 1u);
        // The icon's "door-open" is its own, and its use of the map's ladder reaches nothing.
        EXPECT_EQ(occurrences(*svg, "href=\"#feat-ladder\""), 0u);
        // Every icon is drawn: no placeholder.
        EXPECT_EQ(occurrences(*svg, "stroke-dasharray=\"3,2\""), 0u);
        // The fixture is real: with the icons' ids as written, rsvg-convert refuses the picture.
        EXPECT_FALSE(rsvgDraws(withoutOwnIds(*svg, names)));
    }
}

TEST(IconEmbedding, OnePictureDrawsNoMoreIconCopiesThanItsBudget) {
    // 4000 copies is within what one icon may draw; 125 uses of it are over a million elements.
    const std::string heavy = iconDocument("<defs><path id=\"x\" d=\"M0 0h2v2H0z\"/></defs>" + uses(4000, "x"));
    const std::string light = iconDocument("<defs><path id=\"x\" d=\"M0 0h2v2H0z\"/></defs>" + uses(3, "x"));
    NamedFetcher fetcher({{"heavy", heavy}, {"light", light}});
    const std::vector<std::string> heavies(125, "heavy"), lights(125, "light");
    const auto heavyIcon = icons::forPicture("game", "heavy", *icons::IconSvgParser::parse(heavy));
    ASSERT_TRUE(heavyIcon);
    const std::uint64_t inlineCost = 1 + heavyIcon->written + heavyIcon->referenced;
    const struct {
        const char* what;
        std::string description;
        std::size_t drawn; // heavy icons drawn; the others are placeholders
    } cases[] = {
        // The dungeon writes the body out at each use, so uses are drawn until the budget is spent.
        {"dungeon", dungeonOf(heavies), static_cast<std::size_t>(icons::maxIconCopiesPerPicture / inlineCost)},
        // The hexcrawl draws one symbol at every use: the budget cannot cover all of them, so none.
        {"hexcrawl", hexcrawlOf(heavies), 0},
    };
    for (const auto& c : cases) {
        const auto svg = run::drawMap(c.description, fetcher);
        ASSERT_TRUE(svg) << svg.error();
        EXPECT_EQ(faultsOf(*svg), std::vector<std::string>()) << c.what;
        EXPECT_TRUE(rsvgDraws(*svg)) << c.what;
        EXPECT_EQ(occurrences(*svg, ">heavy</text>"), 125 - c.drawn) << c.what;
    }
    // An ordinary icon is drawn at every use.
    for (const std::string& description : {dungeonOf(lights), hexcrawlOf(lights)}) {
        const auto svg = run::drawMap(description, fetcher);
        ASSERT_TRUE(svg) << svg.error();
        EXPECT_EQ(occurrences(*svg, ">light</text>"), 0u);
        EXPECT_TRUE(rsvgDraws(*svg));
    }
}

TEST(IconEmbedding, OnePictureHoldsNoMoreIconMarkupThanItsBudget) {
    // One path of nearly the largest size an icon may have.
    std::string steps;
    while (steps.size() < icons::maxIconBytes - 200) steps += " h1v1";
    const std::string large = iconDocument("<path d=\"M0 0" + steps + "\"/>");
    const auto icon = icons::forPicture("game", "large", *icons::IconSvgParser::parse(large));
    ASSERT_TRUE(icon);
    const std::size_t fit = static_cast<std::size_t>(icons::maxIconBytesPerPicture / icon->icon.body.size());
    std::vector<std::string> distinct;
    std::map<std::string, std::string> documents;
    for (std::size_t i = 0; i < fit + 8; ++i) {
        distinct.push_back("large" + std::to_string(i));
        documents[distinct.back()] = large;
    }
    NamedFetcher fetcher(documents);
    const struct {
        const char* what;
        std::string description;
        std::size_t drawn;
    } cases[] = {
        // The dungeon writes the body at each use: the uses the budget covers are drawn.
        {"dungeon, one icon used often", dungeonOf(std::vector<std::string>(fit + 8, "large0")), fit},
        // The hexcrawl writes each icon once, as a symbol: one icon used often is no cost, many are.
        {"hexcrawl, one icon used often", hexcrawlOf(std::vector<std::string>(fit + 8, "large0")), 1},
        {"hexcrawl, many icons", hexcrawlOf(distinct), fit},
    };
    for (const auto& c : cases) {
        const auto svg = run::drawMap(c.description, fetcher);
        ASSERT_TRUE(svg) << svg.error();
        EXPECT_EQ(occurrences(*svg, "d=\"M0 0 h1v1"), c.drawn) << c.what;
        EXPECT_LT(svg->size(), icons::maxIconBytesPerPicture + (std::size_t{1} << 20)) << c.what;
    }
}
