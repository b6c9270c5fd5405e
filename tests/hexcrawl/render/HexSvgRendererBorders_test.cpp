/*
 * Checks the SVG text for country borders and country names. A side becomes a border when the
 * countries on its two sides differ, and it is then drawn three times: as a coloured band, a
 * casing and the border line. The tests compare exact output for one hex, then count path moves to
 * see which sides were chosen, and finally check how style factors change widths and label sizes.
 */
#include "quorvel/hexcrawl/render/HexSvgRendererDetail.hpp"

#include "hexcrawl/render/HexRenderTestSupport.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::HasSubstr;
using ::testing::Not;

using namespace quorvel::hexcrawl;
using namespace quorvel::hexcrawl::hextest;
namespace R = quorvel::hexcrawl::HexSvgRenderer;

namespace {

// Builds the grid from the same hexes as the map, so lookups of neighbours and the drawn map
// agree.
std::string bordersOf(const HexcrawlMap& map) {
    const HexGrid grid(map.hexes);
    return R::borders(map, grid);
}

} // namespace

TEST(HexSvgRendererBorders, NoCountriesNoBorders) {
    const HexcrawlMap map = mapOf({hex(0, 0), hex(1, 0)});
    EXPECT_EQ(bordersOf(map), "");
    EXPECT_TRUE(R::countryLabels(map).empty());
}

TEST(HexSvgRendererBorders, ASingleCountryHexIsBorderedAllRound) {
    const HexcrawlMap map = mapOf({inCountry(hex(0, 0), "Avalon")});
    // Six separate strokes, one per side, starting with the east side. The same path data serves
    // band, casing and border, and the comparison covers line breaks as well.
    const std::string p = "M26.0,-15.0L26.0,15.0M26.0,15.0L0.0,30.0M0.0,30.0L-26.0,15.0M-26.0,15.0L-26.0,-15.0"
                          "M-26.0,-15.0L0.0,-30.0M0.0,-30.0L26.0,-15.0";
    EXPECT_EQ(bordersOf(map), "<g class=\"border-bands\">\r\n<path class=\"border-band\" stroke=\"#ede7c3\" d=\"" + p +
                                  "\"/>\r\n</g>\n<path class=\"border-casing\" d=\"" + p + "\"/>\n<path class=\"border\" d=\"" +
                                  p + "\"/>");
    const auto labels = R::countryLabels(map);
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0],
              "<text class=\"country-label\" x=\"0.0\" y=\"0.0\" text-anchor=\"middle\" dominant-baseline=\"middle\" "
              "fill=\"#c0392b\" font-weight=\"bold\" font-size=\"14\" font-family=\"Copperplate, Cinzel, Trajan Pro, "
              "Georgia, serif\" letter-spacing=\"1.5\" stroke=\"#f3ead6\" stroke-width=\"3\" stroke-linejoin=\"round\" "
              "paint-order=\"stroke\">AVALON</text>");
}

// Two adjacent hexes have 10 outer sides and one shared side. In one country only the outer ones
// count, 10 strokes in three layers; in two countries the shared side makes it 11.
TEST(HexSvgRendererBorders, InnerSidesAreBordersOnlyBetweenDifferentCountries) {
    const HexcrawlMap same = mapOf({inCountry(hex(0, 0), "A"), inCountry(hex(1, 0), "A")});
    EXPECT_EQ(count(bordersOf(same), "M"), 3u * 10u);  // 10 outer sides, in band, casing and border
    const HexcrawlMap different = mapOf({inCountry(hex(1, 0), "B"), inCountry(hex(0, 0), "A")});
    const std::string b = bordersOf(different);
    EXPECT_EQ(count(b, "M"), 3u * 11u);
    // The shared side is found once, from (0, 0): its east side.
    EXPECT_EQ(count(b, "M26.0,-15.0L26.0,15.0"), 3u);
    // Plains against plains and plains against the background: two bands.
    EXPECT_EQ(count(b, "class=\"border-band\""), 2u);
    EXPECT_THAT(b, HasSubstr("stroke=\"#e8e4b0\""));
}

// A cleared hex counts as having no country: the side it shares with A is a border, but its own 5
// outer sides are not.
TEST(HexSvgRendererBorders, ClearedHexesHaveNoCountry) {
    Hex cleared = hex(1, 0);
    cleared.country = CountryAssign{CountryAssign::Clear{}};
    const HexcrawlMap map = mapOf({inCountry(hex(0, 0), "A"), cleared});
    const std::string b = bordersOf(map);
    EXPECT_EQ(count(b, "class=\"border\""), 1u);
    EXPECT_EQ(count(b, "M"), 3u * 6u);  // the cleared hex's map-edge sides are no borders
}

// The shared side takes the wider factor of its two countries, here A's 2.0, so it opens the
// styled path with a casing of 6 and a line of 2.4.
TEST(HexSvgRendererBorders, CountryStylesWidenTheirLines) {
    HexcrawlMap map = mapOf({inCountry(hex(0, 0), "A"), inCountry(hex(1, 0), "B")});
    map.countryStyles = {{"A", {2.0, 1.0}}};
    const std::string b = bordersOf(map);
    EXPECT_THAT(b, HasSubstr("<path class=\"border-casing\" style=\"stroke-width:6\" d=\"M26.0,-15.0L26.0,15.0"));
    EXPECT_THAT(b,
        HasSubstr("<path class=\"border\" style=\"stroke-width:2.4;stroke-dasharray:12,8\" d=\"M26.0,-15.0"));
    // B's edge sides keep 1.0; casings of both factors come before any border line.
    EXPECT_THAT(b, HasSubstr("<path class=\"border-casing\" d=\""));
    // The last casing must precede the first border line, or a casing would cover part of a line
    // already drawn.
    EXPECT_LT(b.rfind("border-casing"), b.find("class=\"border\""));

    HexcrawlMap thin = mapOf({inCountry(hex(0, 0), "Thin"), hex(1, 0)});
    thin.countryStyles = {{"Thin", {0.5, 1.0}}};
    // A factor below 1 writes no style at all, so it doesn't thin the lines.
    EXPECT_THAT(bordersOf(thin), Not(HasSubstr("style=")));
}

TEST(HexSvgRendererBorders, BandColoursMixBothSides) {
    // Each channel is the mean of both colours with the half dropped: e8 and 8f are 232 and 143,
    // which gives 187.5 and so bb.
    EXPECT_EQ(R::bandColor("#e8e4b0", "#8fae6b"), "#bbc98d");
    EXPECT_EQ(R::bandColor("#e8e4b0", "#f3ead6"), "#ede7c3");
}

// Tiberia's label sits at the mean of its hex centres, x = (0 + 103.9) / 2 = 52.0, although no hex
// lies there. The map's 2.0 and the country's 1.5 multiply to 3, which turns font size 14 into 42,
// spacing 1.5 into 4.5 and stroke 3 into 9.
TEST(HexSvgRendererBorders, LabelsAreUpperCasedEscapedAndScaled) {
    HexcrawlMap map = mapOf({inCountry(hex(0, 0), "Tiberia"), inCountry(hex(2, 0), "Tiberia"),
                             inCountry(hex(5, 5), "Salt & <Pepper>")});
    map.textSize = 2.0;
    map.countryStyles = {{"Tiberia", {1.0, 1.5}}};
    const auto labels = R::countryLabels(map);
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_THAT(labels[0], HasSubstr("x=\"52.0\" y=\"0.0\""));
    EXPECT_THAT(labels[0], HasSubstr("font-size=\"42\""));
    EXPECT_THAT(labels[0], HasSubstr("letter-spacing=\"4.5\""));
    EXPECT_THAT(labels[0], HasSubstr("stroke-width=\"9\""));
    EXPECT_THAT(labels[0], HasSubstr(">TIBERIA</text>"));
    // Upper-casing comes before escaping; the other way round would turn the entity into &AMP;,
    // which XML doesn't define.
    EXPECT_THAT(labels[1], HasSubstr(">SALT &amp; &lt;PEPPER&gt;</text>"));
}
