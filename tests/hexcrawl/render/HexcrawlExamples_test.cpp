// Hexcrawl descriptions from text to picture: the bundled examples and a few written here.
#include "quorvel/hexcrawl/parse/HexDslParser.hpp"
#include "quorvel/hexcrawl/render/HexSvgRenderer.hpp"

#include "hexcrawl/render/HexRenderTestSupport.hpp"
#include "dungeon/render/SvgTestSupport.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using ::testing::HasSubstr;

namespace quorvel::hexcrawl {

using namespace model;
namespace {

// Binary mode hands the bytes to the parser unchanged on every platform. A file that can't be
// opened yields an empty string rather than an error.
std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Parses and renders in one call. A description that doesn't parse comes back as a message in the
// same string as the picture would, so callers first check that the result starts with "<?xml".
std::string draw(const std::string& text, icons::IconFetcher& fetcher = icons::IconFetcher::none()) {
    auto parsed = hexcrawl::HexDslParser::parse(text);
    if (!parsed) return "parse error at line " + std::to_string(parsed.error().line) + ": " + parsed.error().message;
    return hextest::renderMap(*parsed, fetcher);
}

TEST(HexcrawlExamples, EveryBundledHexcrawlExampleDraws) {
    int drawn = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(QUORVEL_SOURCE_DIR) / "examples")) {
        const std::string file = entry.path().filename().string();
        // rfind with position 0 can only match at the very start, so this is a prefix test that
        // doesn't search the rest of the name.
        if (file.rfind("hexcrawl-", 0) != 0 || entry.path().extension() != ".txt") continue;
        const std::string text = readFile(entry.path());
        const std::string svg = draw(text);
        // A parse error shows up here, and its text is printed, cut to 200 characters so that a
        // wrong picture doesn't flood the log. ASSERT ends the whole test, so examples after the
        // first failing one aren't tried.
        ASSERT_EQ(svg.rfind("<?xml", 0), 0u) << file << ": " << svg.substr(0, 200);
        EXPECT_TRUE(dungeon::testing::isWellFormedXml(svg)) << file;
        EXPECT_TRUE(dungeon::testing::rsvgAccepts(svg)) << file;
        EXPECT_EQ(svg, draw(text)) << "the same description must give the same picture";
        ++drawn;
    }
    // Without this the test would pass on a directory where no name matches.
    EXPECT_GT(drawn, 0);
}

TEST(HexcrawlExamples, SharpSphereMapsWithLayersAndIconsAreWellFormed) {
    hextest::RecordingFetcher fetcher;
    // Only the tower is known to the fetcher. gi.missing stays unknown on purpose, to reach the
    // fallback checked below.
    fetcher.known[{"lorc", "tower"}] = {"0 0 512 512", "<path d=\"M0 0h512v512z\"/>"};
    const std::string svg = draw("import game-icons/lorc as gi\n"
                                 "map hexcrawl \"Isle & <Sea>\"\n  blur: off\n  topology: globe\n  turn: 90\n"
                                 "  coords: on\n  compass: bl 30\n  scale: 5 km tr\n"
                                 "zone (0,0) (9,4)\n  axis: qr\n  terrain: ocean\n"
                                 "zone (2,1) (6,3)\n  axis: qr\n  terrain: grassland\n  label: \"Green \x01<Isle>\"\n"
                                 "hex 6,3\n  terrain: hills\n  gi.tower: 2\n  gi.missing:\n"
                                 "layer Night\n  opacity: 50%\n  hex 3,2\n    terrain: mists\n    label: Fog\n"
                                 "road: (2,2) (6,2)\n  color: rgb(10, 20, 30)\n  name: Coast & Road\n",
                                 fetcher);
    ASSERT_EQ(svg.rfind("<?xml", 0), 0u) << svg;
    EXPECT_TRUE(dungeon::testing::isWellFormedXml(svg));
    EXPECT_TRUE(dungeon::testing::rsvgAccepts(svg));
    EXPECT_THAT(svg, HasSubstr("data-layer=\"Night\" opacity=\"0.50\""));
    EXPECT_THAT(svg, HasSubstr("<symbol id=\"poi-lorc-tower\""));
    // An icon that can't be fetched is drawn as its name in text.
    EXPECT_THAT(svg, HasSubstr(">missing</text>"));
    EXPECT_THAT(svg, HasSubstr("stroke=\"rgb(10, 20, 30)\""));
    // The control character \x01 isn't allowed in XML 1.0, so it becomes U+FFFD, the three bytes
    // EF BF BD, while the angle brackets are escaped.
    EXPECT_THAT(svg, HasSubstr("Green \xEF\xBF\xBD&lt;Isle&gt;"));
}

TEST(HexcrawlExamples, ALaterHidePathsZoneRemovesTheRoadUnderIt) {
    const std::string before = draw("map hexcrawl\nroad: (0,0) (4,0)\nzone (2,0) (3,0)\n  axis: qr\n  hide-paths: on\n");
    const std::string after = draw("map hexcrawl\nzone (2,0) (3,0)\n  axis: qr\n  hide-paths: on\nroad: (0,0) (4,0)\n");
    // Hex centres in a row lie 30 * sqrt(3) = 51.96 apart, so the road ends at hex 1, just before
    // the hidden hexes 2 and 3.
    EXPECT_THAT(before, HasSubstr("<path d=\"M0.0,0.0 L52.0,0.0\" stroke=\"#8b6f47\"")) << before;
    EXPECT_EQ(hextest::count(before, "stroke-dasharray=\"6,3\""), 1u);
    EXPECT_EQ(hextest::count(after, "stroke-dasharray=\"6,3\""), 1u);
    // Here the road comes after the zone and isn't cut: it runs on to hex 4, at 4 * 51.96 = 207.8.
    EXPECT_THAT(after, HasSubstr("L207.8,0.0\" stroke=\"#8b6f47\"")) << after;
}

} // namespace
} // namespace quorvel::hexcrawl
