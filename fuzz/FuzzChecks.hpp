#pragma once
// The checks the fuzz targets make, shared with the regression test that replays kept inputs in the
// normal build. Each check gives nothing when the input was handled soundly (a parse error counts as
// sound), or a description of the fault.
#include "quorvel/dungeon/parse/DslParser.hpp"
#include "quorvel/hexcrawl/parse/HexDslParser.hpp"
#include "quorvel/hexcrawl/render/HexSvgRenderer.hpp"
#include "quorvel/icons/IconFetcher.hpp"
#include "quorvel/icons/IconSvgParser.hpp"
#include "quorvel/icons/PictureIcons.hpp"
#include "quorvel/run/DrawMap.hpp"
#include "quorvel/support/Text.hpp"

#include <libxml/parser.h>
#include <libxml/xmlreader.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel::fuzz {

// Raw bytes as the run decodes a description file: malformed UTF-8 becomes U+FFFD.
inline std::string decodeInput(const std::uint8_t* data, std::size_t size) {
    return support::decodeUtf8Lossy(std::string_view(reinterpret_cast<const char*>(data), size));
}

// Well-formed XML by libxml2, with no network, no DTD loading and no entity expansion; with namespaces,
// every prefix must be declared too, as browsers require of SVG. Read as a stream, so a large picture
// costs no tree.
inline bool isWellFormedXml(std::string_view text, bool namespaces = true) {
    if (text.size() > static_cast<std::size_t>(INT32_MAX)) return false;
    // libxml2 stops reading at a NUL, which XML never allows anyway.
    if (text.find('\0') != std::string_view::npos) return false;
    std::unique_ptr<xmlTextReader, decltype(&xmlFreeTextReader)> reader(
        xmlReaderForMemory(text.data(), static_cast<int>(text.size()), nullptr, "UTF-8",
                           XML_PARSE_NONET | XML_PARSE_HUGE),
        &xmlFreeTextReader);
    if (!reader) return false;
    // Errors come here rather than to standard error; namespace errors are reported as plain errors.
    struct Seen {
        bool error = false;
        bool namespaceError = false;
    } seen;
    xmlTextReaderSetStructuredErrorHandler(
        reader.get(),
        [](void* arg, xmlErrorPtr error) {
            auto* s = static_cast<Seen*>(arg);
            if (error->level < XML_ERR_ERROR) return;
            (error->domain == XML_FROM_NAMESPACE ? s->namespaceError : s->error) = true;
        },
        &seen);
    bool sawElement = false;
    int status = 0;
    while ((status = xmlTextReaderRead(reader.get())) == 1)
        if (xmlTextReaderNodeType(reader.get()) == XML_READER_TYPE_ELEMENT) sawElement = true;
    return status == 0 && sawElement && !seen.error && !(namespaces && seen.namespaceError);
}

// Answers from memory: a small icon for names whose first character is a letter from "a" to "m" (one of
// three shapes, so markup with text, entities and nesting reaches the renderers), none for the others.
class MemoryIconFetcher final : public icons::IconFetcher {
public:
    std::optional<icons::FetchedIcon> fetch(const std::string& set, const std::string& name) override {
        if (name.empty() || name[0] < 'a' || name[0] > 'm') return std::nullopt;
        switch ((set.size() + name.size()) % 3) {
        case 0: return icons::FetchedIcon{"0 0 24 24", R"(<path d="M2 2h20v20H2z"/>)"};
        case 1:
            return icons::FetchedIcon{"0 0 512 512",
                                      R"(<g fill="#000"><circle cx="256" cy="256" r="200"/>)"
                                      R"(<text x="1" y="2">a &amp; b &lt;c&gt;</text></g>)"};
        default: return icons::FetchedIcon{"-1.5 -1.5 3e1 3E1", R"(<rect width="10" height="10" rx="1"/>)"};
        }
    }
};

inline std::optional<std::string> checkDungeonParse(std::string_view text) {
    auto result = dungeon::DslParser::parse(text);
    if (!result && result.error().message.empty()) return "a dungeon parse error without a message";
    return std::nullopt;
}

inline std::optional<std::string> checkHexParse(std::string_view text) {
    auto result = hexcrawl::HexDslParser::parse(text);
    if (!result && result.error().message.empty()) return "a hexcrawl parse error without a message";
    return std::nullopt;
}

// An icon that is accepted must be embeddable: its body inside an svg element is well-formed, with every
// prefix it uses declared, and checking that document again (as the disk cache does) gives the same icon.
inline std::optional<std::string> checkIconParse(std::string_view bytes) {
    auto icon = icons::IconSvgParser::parse(bytes);
    if (!icon) return std::nullopt;
    if (icon->viewBox.empty() || icon->body.empty()) return "an accepted icon without view box or body";
    const std::string element = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox=")" + icon->viewBox + "\">" +
                                icon->body + "</svg>";
    if (!isWellFormedXml(element)) return "an accepted icon whose markup is not well-formed: " + element;
    if (icons::IconSvgParser::parse(bytes) != icon) return "the icon parser gave two answers for one text";
    if (icons::IconSvgParser::parse(element) != icon) return "an accepted icon that changes when checked again: " + element;
    // Every accepted icon can go into a picture with ids of its own, and stays well-formed there.
    const auto placed = icons::forPicture("set", "name", *icon);
    if (!placed) return "an accepted icon that cannot be placed in a picture: " + element;
    const std::string placedElement = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox=")" +
                                      placed->icon.viewBox + "\">" + placed->icon.body + "</svg>";
    if (!isWellFormedXml(placedElement)) return "an icon whose ids made it ill-formed: " + placedElement;
    return std::nullopt;
}

// The whole run from text to SVG: every picture is well-formed XML, and the same text gives the same bytes.
inline std::optional<std::string> checkRun(const std::string& text) {
    MemoryIconFetcher fetcher;
    auto first = run::drawMap(text, fetcher);
    if (!first) {
        if (first.error().empty()) return "a run that failed without a message";
        return std::nullopt;
    }
    if (!isWellFormedXml(*first)) return "an SVG picture that is not well-formed XML";
    auto second = run::drawMap(text, fetcher);
    if (!second || *second != *first) return "the run gave two pictures for one text";
    return std::nullopt;
}

// A hexcrawl body from text to SVG, also with every layer but the first drawn apart at half opacity and
// the first hidden: each picture is well-formed XML, and one map gives one picture.
inline std::optional<std::string> checkHexRender(const std::string& body) {
    // Every input takes the hexcrawl road, so the time goes into its bodies.
    auto parsed = hexcrawl::HexDslParser::parse("map hexcrawl\n" + body);
    if (!parsed) return std::nullopt;
    MemoryIconFetcher fetcher;
    const std::string plain = hexcrawl::HexSvgRenderer::render(*parsed, fetcher, std::nullopt, {});
    if (!isWellFormedXml(plain)) return "a hexcrawl picture that is not well-formed XML";
    if (hexcrawl::HexSvgRenderer::render(*parsed, fetcher, std::nullopt, {}) != plain)
        return "the renderer gave two pictures for one map";
    const std::vector<std::string> names = hexcrawl::HexSvgRenderer::layerNames(*parsed);
    hexcrawl::HexSvgRenderer::LayerSet visible;
    std::map<std::string, double> opacity;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) visible.insert(names[i]);
        opacity[names[i]] = 0.5;
    }
    const std::string layered = hexcrawl::HexSvgRenderer::render(*parsed, fetcher, visible, opacity);
    if (!isWellFormedXml(layered)) return "a layered hexcrawl picture that is not well-formed XML";
    return std::nullopt;
}

} // namespace quorvel::fuzz
