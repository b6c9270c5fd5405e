/*
 * Checks the text the renderer puts on and around rooms: labels, legend numbers, the legend box
 * and note boxes. The map's label style applies to rooms that set none of their own, and
 * legendNumbering supplies the numbers that roomLabels writes. Most tests run one drawing step
 * through drawn and compare exact SVG text, so positions, font sizes and attribute order all
 * count. Where the layout decides a place, the tests hand that place over and check that the
 * drawing follows it.
 */
#include "quorvel/dungeon/render/SvgStringRendererDetail.hpp"

#include "dungeon/render/DrawnStep.hpp"
#include "dungeon/render/SvgTestSupport.hpp"
#include "quorvel/dungeon/layout/NoteBoxes.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::HasSubstr;

namespace quorvel::dungeon {
namespace {

namespace S = SvgStringRenderer;
using namespace testing;
using model::LabelStyle;

// Shared by the expected texts. The paint order puts the white stroke behind the fill, so that the
// outline does not eat into the letters.
const std::string halo = "stroke=\"#fff\" stroke-width=\"3\" stroke-linejoin=\"round\" paint-order=\"stroke\"";
const std::string sans = "-apple-system, Segoe UI, Helvetica, Arial, sans-serif";

// A style of nullopt leaves the room to the map's own setting. The rooms are 120 px wide, so the
// tests place them 150 px apart.
dungeon::RenderedRoom labelled(const std::string& name, std::optional<LabelStyle> style, double x = 0) {
    auto r = room(name, x, 0, 120, 90);
    r.labelStyle = style;
    return r;
}

TEST(SvgLabels, EffectiveStylesAndLegendNumbers) {
    auto m = emptyMap();
    // Room D has no style and falls back to Hidden, so it gets no text; the other three override
    // the map.
    m.labelStyle = LabelStyle::Hidden;
    m.rooms = {labelled("A", LabelStyle::Legend), labelled("B", LabelStyle::Inline, 150), labelled("C", LabelStyle::Legend, 300),
               labelled("D", std::nullopt, 450)};
    // Only rooms in legend style are counted: A is 1 and C is 2, with B skipped in between.
    // Numbers sit near the top at y = 13, while the inline name sits at the middle, 90 / 2 + 3 =
    // 48.
    const std::string labels = drawn(S::roomLabels, m, S::legendNumbering(m));
    EXPECT_EQ(labels,
              "<text x=\"60\" y=\"13\" text-anchor=\"middle\" dominant-baseline=\"auto\" fill=\"#1a1a1a\" " + halo +
                  " font-size=\"9\" font-family=\"" + sans + "\" font-weight=\"bold\">1</text>\n"
                  "<text x=\"210\" y=\"48\" text-anchor=\"middle\" dominant-baseline=\"auto\" fill=\"#1a1a1a\" " + halo +
                  " font-size=\"9\" font-family=\"" + sans + "\">B</text>\n"
                  "<text x=\"360\" y=\"13\" text-anchor=\"middle\" dominant-baseline=\"auto\" fill=\"#1a1a1a\" " + halo +
                  " font-size=\"9\" font-family=\"" + sans + "\" font-weight=\"bold\">2</text>");
}

// The empty numbering is enough here, since the map has no room that would look up a number.
TEST(SvgLabels, CorridorsGetNoLabels) {
    auto m = emptyMap();
    dungeon::RenderedCorridor c;
    c.rects = {dungeon::CorridorRect{0, 0, 90, 30, true, false}};
    m.corridors = {c};
    EXPECT_EQ(drawn(S::roomLabels, m, S::LegendNumbering{}), "");
}

TEST(SvgLabels, WrappedLabel) {
    auto r = room("g", 0, 0, 120, 90);
    // Too long for one line at size 9, but it fits in two, so the size is not reduced. In wrapped
    // form each line is a tspan with its own position and the size is written as 9.0, while a
    // single line carries its position on the text element and the size as 9.
    r.label = "Great Hall of the Ancient Kings";
    EXPECT_EQ(drawn(S::roomLabel, r, 1, LabelStyle::Inline),
              "<text text-anchor=\"middle\" dominant-baseline=\"auto\" fill=\"#1a1a1a\" " + halo +
                  " font-size=\"9.0\" font-family=\"" + sans +
                  "\"><tspan x=\"60\" y=\"42.3\">Great Hall of the</tspan><tspan x=\"60\" y=\"52.7\">Ancient Kings</tspan></text>");
}

TEST(SvgLabels, LabelsShrinkThenOverflowAtTheSmallestSize) {
    // The room leaves 4 px free on each side, which gives the 52 by 22 used below. Each size tried
    // is nine tenths of the one before, 9, 8.1, 7.29 and 6.56, and none goes below 6.
    auto r = room("s", 0, 0, 60, 30);
    r.label = "Small Storage Room Beyond";
    // 52 px wide and 22 px high: 9.0, 8.1 and 7.3 need three lines or more; 6.6 fits two.
    EXPECT_THAT(drawn(S::roomLabel, r, 1, LabelStyle::Inline), HasSubstr("font-size=\"6.6\""));
    EXPECT_THAT(drawn(S::roomLabel, r, 1, LabelStyle::Inline), HasSubstr("<tspan x=\"30\" y=\"13.0\">Small Storage</tspan>"));
    r.label = "Supercalifragilisticexpialidocious cellar";
    // The long word fits at no size. It is not split but kept whole at 6.0, where it runs over the
    // sides of the room.
    const std::string tiny = drawn(S::roomLabel, r, 1, LabelStyle::Inline);
    EXPECT_THAT(tiny, HasSubstr("font-size=\"6.0\""));
    EXPECT_THAT(tiny, HasSubstr(">Supercalifragilisticexpialidocious</tspan>"));
    EXPECT_EQ(drawn(S::roomLabel, r, 1, LabelStyle::Hidden), "");
    r.label = "";
    // An empty label still draws one line, in the unwrapped form at full size.
    EXPECT_THAT(drawn(S::roomLabel, r, 1, LabelStyle::Inline), HasSubstr("font-size=\"9\""));
}

TEST(SvgLabels, LabelsSitWhereTheLayoutPutThem) {
    auto m = emptyMap();
    m.labelStyle = LabelStyle::Inline;
    auto r = room("L", 0, 0, 120, 90, model::RoomShape::Custom{});
    // An L with an arm along the top and a leg down the left. The middle of its box, (60, 45),
    // lies outside the outline, which is why the layout may name a better area.
    r.outline = {{0, 0}, {120, 0}, {120, 30}, {30, 30}, {30, 90}, {0, 90}};
    m.rooms = {r};
    // Without a place from the layout the label is centred in the room's box.
    EXPECT_THAT(drawn(S::roomLabels, m, S::LegendNumbering{}), HasSubstr("<text x=\"60\" y=\"48\""));
    // The area is the top arm, 30 px high, so the baseline moves to 15 + 3 = 18.
    m.rooms[0].labelArea = dungeon::LabelArea{0, 0, 120, 30};
    EXPECT_THAT(drawn(S::roomLabels, m, S::LegendNumbering{}), HasSubstr("<text x=\"60\" y=\"18\""));
    m.labelStyle = LabelStyle::Legend;
    // A legend number hangs from the top of the area instead of being centred in it, so the height
    // of the area does not matter.
    EXPECT_THAT(drawn(S::roomLabels, m, S::legendNumbering(m)), HasSubstr("<text x=\"60\" y=\"13\""));
}

TEST(SvgLabels, Legend) {
    auto m = emptyMap(300, 200);
    m.labelStyle = LabelStyle::Legend;
    m.rooms = {labelled("A", std::nullopt)};
    // The box starts 5 px below the map's height of 200. Its heading has the baseline 220 and the
    // first entry 234, so each entry takes 14 px.
    const std::string one = drawn(S::legend, m);
    EXPECT_EQ(one,
              "<rect class=\"legend-box\" x=\"-6\" y=\"205\" width=\"45\" height=\"35\" fill=\"white\" stroke=\"#333\" "
              "stroke-width=\"1\"/>\n<text x=\"0\" y=\"220\" fill=\"#1a1a1a\" " + halo + " font-size=\"10\" font-family=\"" +
                  sans + "\" font-weight=\"bold\">Legend</text>\n<text x=\"0\" y=\"234\" fill=\"#555\" " + halo +
                  " font-size=\"9\" font-family=\"Palatino Linotype, Book Antiqua, Palatino, Georgia, serif\" "
                  "font-style=\"italic\">1 - A</text>");
    m.rooms.clear();
    for (int i = 0; i < 12; ++i) m.rooms.push_back(labelled("r" + std::to_string(i), std::nullopt));
    m.rooms.back().label = "Treasure room";
    // Twelve entries add eleven rows to the box of one: 35 + 11 * 14 = 189. The width follows the
    // text and grows with the longer last entry.
    EXPECT_THAT(drawn(S::legend, m), HasSubstr("width=\"110\" height=\"189\""));
    // No room has a style of its own, so this one change leaves no entries, and then neither box
    // nor heading is drawn.
    m.labelStyle = LabelStyle::Inline;
    EXPECT_EQ(drawn(S::legend, m), "");
}

// The boxes are the layout's; the leader, the box and the text lines are drawn where it put them.
TEST(SvgLabels, NoteBoxes) {
    const auto r = room("R", 0, 0, 90, 60);
    // The notes go in with empty boxes, and stackedNotes returns them with their places filled in;
    // noteBox draws only from the box.
    const auto notes = dungeon::stackedNotes({dungeon::RenderedNote{r, model::WallSide::East, "Trap door", {}},
                                              dungeon::RenderedNote{r, model::WallSide::East, "Second", {}}});
    ASSERT_EQ(notes.size(), 2u);
    // The leader runs from the box at x = 120 back to the room's east wall at x = 90, at half the
    // room's height, y = 30. The text begins 6 px inside the box.
    EXPECT_EQ(S::noteBox(notes[0].box),
              "<line x1=\"120\" y1=\"30\" x2=\"90\" y2=\"30\" stroke=\"#333\" stroke-width=\"1\"/>\n"
              "<rect x=\"120\" y=\"17\" width=\"160\" height=\"25\" fill=\"white\" stroke=\"#333\" stroke-width=\"1\"/>\n"
              "<text x=\"126\" y=\"32\" fill=\"#333\" font-size=\"9\" font-family=\"Palatino Linotype, Book Antiqua, "
              "Palatino, Georgia, serif\">Trap door</text>");
    // Notes on the same side are stacked downwards with a gap of 10 px: 17 + 25 + 10 = 52.
    EXPECT_THAT(S::noteBox(notes[1].box), HasSubstr("<rect x=\"120\" y=\"52\" width=\"160\" height=\"25\""));
}

} // namespace
} // namespace quorvel::dungeon
