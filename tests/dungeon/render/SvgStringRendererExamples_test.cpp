// Every bundled example, from text to picture: well-formed SVG that rsvg-convert draws.
#include "quorvel/dungeon/parse/DslParser.hpp"
#include "quorvel/dungeon/generate/DungeonGenerator.hpp"
#include "quorvel/dungeon/layout/LayoutEngine.hpp"
#include "quorvel/dungeon/render/SvgStringRenderer.hpp"

#include "dungeon/render/SvgTestSupport.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace quorvel::dungeon {
namespace {

using namespace testing;

// Binary mode keeps the bytes as they are on disk, line endings included. A file that can't be
// opened gives an empty string, not an exception.
std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs the whole chain: parse, add generated rooms, lay out, render. A parse failure comes back as
// plain text in place of the SVG, so the XML check fails and its message shows the parser's
// complaint.
std::string draw(const std::string& text) {
    auto parsed = dungeon::DslParser::parse(text);
    if (!parsed) return "parse error: " + parsed.error().message;
    const model::DungeonMap map = dungeon::DungeonGenerator::withGeneratedRooms(std::move(*parsed));
    return SvgStringRenderer::render(dungeon::LayoutEngine::layout(map), icons::IconFetcher::none());
}

TEST(SvgExamples, EveryBundledDungeonExampleDraws) {
    int drawn = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(QUORVEL_SOURCE_DIR) / "examples")) {
        if (entry.path().extension() != ".txt") continue;
        const std::string text = readFile(entry.path());
        // The match is on the whole text, so a file that mentions these words anywhere is skipped,
        // not just one that opens with them.
        if (text.find("map hexcrawl") != std::string::npos) continue;
        const std::string svg = draw(text);
        EXPECT_TRUE(isWellFormedXml(svg)) << entry.path() << "\n" << svg.substr(0, 200);
        EXPECT_TRUE(rsvgAccepts(svg)) << entry.path();
        // The second call starts again from parsing, so a difference in generation, layout or
        // rendering would show here.
        EXPECT_EQ(svg, draw(text)) << "the same description must give the same picture";
        ++drawn;
    }
    // Without this the test would pass when the loop had found nothing to draw.
    EXPECT_GT(drawn, 0);
}

TEST(SvgExamples, GeneratedDungeonDraws) {
    // The seed is fixed in the text, so a failure can be repeated.
    const std::string svg = draw("map dungeon\ngenerate dungeon rooms: 12 seed: 7\n");
    EXPECT_TRUE(isWellFormedXml(svg)) << svg.substr(0, 200);
    EXPECT_TRUE(rsvgAccepts(svg));
}

} // namespace
} // namespace quorvel::dungeon
