/*
 * Pins the SVG text for what stands on a single hex: its icons and its label. hexIcons looks up
 * each icon in an IconTable and draws either a ring with a reference to the symbol or a dashed box
 * with the name. hexLabel sizes and places the text. The two must agree on positions, because an
 * icon and a label on the same hex move apart to make room for each other.
 */
#include "quorvel/hexcrawl/render/HexSvgRendererDetail.hpp"

#include "hexcrawl/render/HexRenderTestSupport.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::HasSubstr;

using namespace quorvel::hexcrawl;
using namespace quorvel::hexcrawl::hextest;
namespace R = quorvel::hexcrawl::HexSvgRenderer;

namespace {

// Built on the first call and shared by the tests as a constant. It knows only game/tower, so any
// other icon takes the path for missing ones.
const R::IconTable& towerTable() {
    static const R::IconTable table({{"game", "tower", {"0 0 512 512", "<path d=\"M0 0\"/>"}, ""}});
    return table;
}

} // namespace

TEST(HexSvgRendererIcons, SymbolIdsReplaceOddCharacters) {
    EXPECT_EQ(R::poiId("maps.one", "tower"), "poi-maps_one-tower");
    // Characters outside ASCII give one underscore per UTF-16 unit, not per byte: the two-byte
    // letter becomes one and the four-byte picture two, hence three after the c.
    EXPECT_EQ(R::poiId("a b", "c\xc3\xa9\xf0\x9f\x8f\xb0"), "poi-a_b-c___");
    EXPECT_EQ(R::poiSymbol(towerTable().entries()[0]),
              "<symbol id=\"poi-game-tower\" viewBox=\"0 0 512 512\" color=\"#1a1a1a\"><path d=\"M0 0\"/></symbol>");
}

// A size of 2 by 1 is 60 by 30 units, centred on the hex. The ring's radius is 4.5 more than half
// the longer side, and it comes first so that the icon is painted over it.
TEST(HexSvgRendererIcons, AFetchedIconIsARingAndAUse) {
    Hex h = hex(0, 0);
    h.icons = {{"game", "tower", {2, 1}}};
    EXPECT_EQ(R::hexIcons(h, towerTable()),
              "<circle cx=\"0.0\" cy=\"0.0\" r=\"34.5\" fill=\"#faf3e4\" stroke=\"#8b6f47\" stroke-width=\"1.2\"/>\r\n"
              "<use href=\"#poi-game-tower\" x=\"-30.0\" y=\"-15.0\" width=\"60.0\" height=\"30.0\"/>");
}

TEST(HexSvgRendererIcons, AMissingIconIsADashedBoxWithItsName) {
    Hex h = hex(1, 0);
    // The name is not in the table and holds a character that must be escaped in the text element.
    h.icons = {{"game", "a<b", {1, 1}}};
    EXPECT_EQ(R::hexIcons(h, towerTable()),
              "<rect x=\"37.0\" y=\"-15.0\" width=\"30.0\" height=\"30.0\" fill=\"none\" stroke=\"#999\" "
              "stroke-width=\"0.8\" stroke-dasharray=\"3,2\"/>\r\n"
              "<text x=\"52.0\" y=\"0.0\" text-anchor=\"middle\" dominant-baseline=\"middle\" fill=\"#999\" "
              "font-size=\"6\" font-family=\"Palatino Linotype, Book Antiqua, Palatino, Georgia, serif\">a&lt;b</text>");
}

TEST(HexSvgRendererIcons, SeveralIconsShareOnePointAndMoveUpForALabel) {
    Hex h = hex(0, 0);
    h.icons = {{"game", "tower", {}}, {"game", "inn", {}}};
    const std::string both = R::hexIcons(h, towerTable());
    // The search for y="0.0" also matches inside cy="0.0", so the ring counts twice and the text
    // of the missing inn once, which makes 3.
    EXPECT_EQ(count(both, "cy=\"0.0\"") + count(both, "y=\"0.0\""), 3u);
    EXPECT_LT(both.find("poi-game-tower"), both.find(">inn<"));
    h.label = "Keep";
    // With a label the icon rises by 8 and the label sinks by 16; without one both would sit at 0.
    EXPECT_THAT(R::hexIcons(h, towerTable()), HasSubstr("cy=\"-8.0\""));
    EXPECT_THAT(R::hexLabel(h, 1.0), HasSubstr("y=\"16.0\""));
    EXPECT_EQ(R::hexIcons(hex(0, 0), towerTable()), "");
}

TEST(HexSvgRendererLabels, PlainLabels) {
    Hex h = hex(0, 0);
    h.label = "Bree & Co";
    EXPECT_EQ(R::hexLabel(h, 1.0),
              "<text x=\"0.0\" y=\"0.0\" text-anchor=\"middle\" dominant-baseline=\"middle\" fill=\"#1a1a1a\" "
              "stroke=\"#fff\" stroke-width=\"3\" stroke-linejoin=\"round\" paint-order=\"stroke\" font-weight=\"bold\" "
              "font-size=\"9\" font-family=\"Palatino Linotype, Book Antiqua, Palatino, Georgia, serif\">Bree &amp; "
              "Co</text>");
    // The scale multiplies font and halo alike: 9 * 1.5 = 13.5 and 3 * 1.5 = 4.5.
    const std::string big = R::hexLabel(h, 1.5);
    EXPECT_THAT(big, HasSubstr("font-size=\"13.5\""));
    EXPECT_THAT(big, HasSubstr("stroke-width=\"4.5\""));
    EXPECT_EQ(R::hexLabel(hex(0, 0), 1.0), "");
}

// Sizes stay within 9 and 64. A span of 9 gives 27, three per hex, but 200 letters over a span of
// 4 fall back to 9 instead of 12. An empty text must not upset the calculation, and for the huge
// span three times the value no longer fits in 32 bits.
TEST(HexSvgRendererLabels, LabelSizesGrowWithTheSpanWithinBounds) {
    EXPECT_EQ(R::labelFontSize("Anything at all", 3), 9);
    EXPECT_EQ(R::labelFontSize("A Very Long Name", 100), 64);
    EXPECT_EQ(R::labelFontSize(std::string(200, 'x'), 4), 9);
    EXPECT_EQ(R::labelFontSize("Mere", 9), 27);
    EXPECT_EQ(R::labelFontSize("", 9), 27);
    EXPECT_EQ(R::labelFontSize("Mere", 2000000000), 64);
}

TEST(HexSvgRendererLabels, RegionLabelsAreSpacedAndHaloedByTheirSize) {
    Hex h = hex(0, 0);
    h.label = "Mere";
    h.labelSpan = 9;
    // Both extras follow the font size of 27: the letter spacing is a tenth of it, 2.7, and the
    // halo 0.15 of it, 4.05, printed as 4.1.
    EXPECT_EQ(R::hexLabel(h, 1.0),
              "<text class=\"region-label\" x=\"0.0\" y=\"0.0\" text-anchor=\"middle\" dominant-baseline=\"middle\" "
              "fill=\"#1a1a1a\" stroke=\"#fff\" stroke-width=\"4.1\" stroke-linejoin=\"round\" paint-order=\"stroke\" "
              "font-weight=\"bold\" font-size=\"27\" font-family=\"Palatino Linotype, Book Antiqua, Palatino, Georgia, "
              "serif\" letter-spacing=\"2.7\">Mere</text>");
    h.icons = {{"game", "tower", {}}};
    // below the icon, further by 0.6 of the size
    EXPECT_THAT(R::hexLabel(h, 1.0), HasSubstr("y=\"32.2\""));
}
