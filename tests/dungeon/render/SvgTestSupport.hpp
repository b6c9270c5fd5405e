#pragma once
// Helpers for the dungeon renderer's tests: well-formedness through libxml2 and rsvg-convert,
// and small builders for laid-out records.
#include "dungeon/layout/LayoutFixtures.hpp"
#include "quorvel/dungeon/layout/PictureExtent.hpp"
#include "quorvel/dungeon/layout/RenderedMap.hpp"

#include <libxml/parser.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include <unistd.h>

namespace quorvel::dungeon::testing {

// Parses without network, DTD loading or entity expansion; true when the text is well-formed XML.
inline bool isWellFormedXml(const std::string& text) {
    xmlDocPtr doc = xmlReadMemory(text.data(), static_cast<int>(text.size()), "map.svg", "UTF-8",
                                  XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (!doc) return false;
    xmlFreeDoc(doc);
    return true;
}

// The characters XML forbids, one of each kind: C0 controls other than tab, line feed and carriage
// return, and the two non-characters.
inline const std::vector<std::string> xmlForbiddenCharacters{"\x01", "\x08", "\x0B", "\x0C", "\x1F",
                                                             "\xEF\xBF\xBE", "\xEF\xBF\xBF"};

// The text with every X replaced by the character.
inline std::string withCharacter(const std::string& text, const std::string& character) {
    std::string out;
    for (char c : text) out += c == 'X' ? character : std::string(1, c);
    return out;
}

// True when rsvg-convert turns the SVG into a PNG.
inline bool rsvgAccepts(const std::string& svg) {
    const auto dir = std::filesystem::temp_directory_path();
    const std::string stem = (dir / ("quorvel-render-test-" + std::to_string(::getpid()))).string();
    {
        std::ofstream out(stem + ".svg", std::ios::binary);
        out << svg;
    }
    const std::string command = "rsvg-convert -o '" + stem + ".png' '" + stem + ".svg' 2>/dev/null";
    const bool ok = std::system(command.c_str()) == 0 && std::filesystem::file_size(stem + ".png") > 0;
    std::filesystem::remove(stem + ".svg");
    std::filesystem::remove(stem + ".png");
    return ok;
}

inline dungeon::RenderedRoom room(const std::string& name, double x, double y, double w, double h,
                                 model::RoomShape shape = model::RoomShape::Rectangular{}) {
    return dungeon::fixtures::placed(name, x, y, w, h, std::move(shape));
}

// An empty map with its picture settled; a test that adds to it settles it again where the picture
// matters (withPicture).
inline dungeon::RenderedMap emptyMap(double w = 400, double h = 300) {
    dungeon::RenderedMap m;
    m.x = 0;
    m.y = 0;
    m.width = w;
    m.height = h;
    m.background = model::BackgroundStyle::Plain;
    m.labelStyle = model::LabelStyle::Inline;
    return dungeon::withPicture(std::move(m));
}

inline std::size_t countOf(const std::string& text, const std::string& piece) {
    std::size_t n = 0;
    for (auto at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++n;
    return n;
}

} // namespace quorvel::dungeon::testing
