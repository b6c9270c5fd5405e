/*
 * Checks how a whole SVG document is put together around the drawing steps: the frame and
 * definitions, the background, one group per layer, and the furniture at the end. Most tests fill
 * a RenderedMap, call render and look for exact pieces of text or their order, while others call a
 * single helper. Line breaks count as part of the result, since the frame uses CRLF and the drawn
 * body is joined with plain line feeds. Further tests hold the writers to a plain join, the layer
 * choice to a filtered map, and the size estimate to the real length.
 */
#include "quorvel/dungeon/render/SvgStringRendererDetail.hpp"
#include "quorvel/dungeon/layout/LayerSelection.hpp"
#include "quorvel/furniture/SvgText.hpp"

#include "dungeon/render/SvgTestSupport.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

using ::testing::HasSubstr;
using ::testing::Not;

namespace quorvel::dungeon {
namespace {

namespace S = SvgStringRenderer;
using namespace testing;

// Answers every icon with a fixed body, and counts the questions.
class FixedFetcher : public icons::IconFetcher {
public:
    explicit FixedFetcher(icons::FetchedIcon icon) : icon_(std::move(icon)) {}
    // Both names are ignored, and the stored icon is copied out so that it can answer again.
    std::optional<icons::FetchedIcon> fetch(const std::string&, const std::string&) override {
        ++asked;
        return icon_;
    }
    // Public so that a test can check how often the renderer asked.
    int asked = 0;

private:
    icons::FetchedIcon icon_;
};

// Cuts out what stands between the background and the closing tag. The search starts at the end of
// the definitions because they contain white rectangles with the same ending. It needs a complete
// document with a plain background; after a hatched one the second rectangle would count as body.
std::string bodyOf(const std::string& svg) {
    const std::string bg = "fill=\"white\"/>\r\n";
    const auto start = svg.find(bg, svg.find("</defs>")) + bg.size();
    return svg.substr(start, svg.size() - start - std::string("\r\n</svg>").size());
}

TEST(SvgDocument, EmptyMapFrame) {
    const std::string svg = S::render(emptyMap(), icons::IconFetcher::none());
    const std::string head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                             "<svg xmlns=\"http://www.w3.org/2000/svg\"\r\n"
                             "     viewBox=\"-60 -60 520 420\"\r\n"
                             "     width=\"520\" height=\"420\">\r\n<defs>\r\n";
    EXPECT_EQ(svg.substr(0, head.size()), head);
    // Eight characters are the CRLF and the six of the closing tag, so nothing may follow it.
    EXPECT_EQ(svg.substr(svg.size() - 8), "\r\n</svg>");
    EXPECT_THAT(svg, HasSubstr("</defs>\r\n<rect x=\"-60\" y=\"-60\" width=\"520\" height=\"420\" fill=\"white\"/>\r\n"));
    // Ten content steps always joined, then the empty legend and note text.
    EXPECT_EQ(bodyOf(svg), std::string(11, '\n'));
    EXPECT_TRUE(isWellFormedXml(svg));
}

TEST(SvgDocument, DefsBlock) {
    const std::string& d = S::defs();
    // 41 breaks make 42 lines, with none after the last. Adding or removing a line in the block
    // changes this number.
    EXPECT_EQ(countOf(d, "\r\n"), 41u);
    EXPECT_EQ(d.substr(0, 8), "<defs>\r\n");
    EXPECT_EQ(d.substr(d.size() - 7), "</defs>");
    EXPECT_THAT(d, HasSubstr("\r\n    <rect x=\"0\"  y=\"12\" width=\"30\" height=\"6\" fill=\"white\"/>\r\n"));
    // This line and the next hold characters outside ASCII, which must reach the document as the
    // UTF-8 its XML header declares.
    EXPECT_THAT(d, HasSubstr("  <!-- \u2500\u2500 Door symbols (viewBox 0 0 30 30, open gap fills corridor width) \u2500\u2500 -->"));
    EXPECT_THAT(d, HasSubstr("(30\u00d76, designed to sit on a wall)"));
    // The blank line between two definitions is kept.
    EXPECT_THAT(d, HasSubstr("</pattern>\r\n\r\n  <!--"));
}

TEST(SvgDocument, Backgrounds) {
    const S::ViewBox b{-60, -60, 520, 420};
    const std::string rect = "<rect x=\"-60\" y=\"-60\" width=\"520\" height=\"420\" fill=\"";
    EXPECT_EQ(S::background(b, model::BackgroundStyle::Plain), rect + "white\"/>");
    EXPECT_EQ(S::background(b, model::BackgroundStyle::ShadowEdge), rect + "white\"/>");
    // The hatch is a second rectangle over the white one, which stays as the ground beneath the
    // pattern.
    EXPECT_EQ(S::background(b, model::BackgroundStyle::Hatch), rect + "white\"/>\r\n" + rect + "url(#hatch)\"/>");
}

TEST(SvgDocument, PicturesReachingBeyondTheDrawnAreaAreRefused) {
    auto m = emptyMap();
    const auto hall = room("hall", 0, 0, 90, 90);
    m.rooms.push_back(hall);
    EXPECT_EQ(S::tooFarToDraw(withPicture(m)), std::nullopt);
    // Each north note of one room stands 170 px right of the one before it.
    for (int i = 0; i < 49400; ++i) m.notes.push_back(dungeon::RenderedNote{hall, model::WallSide::North, "", {}});
    const auto far = withPicture(m);
    EXPECT_GT(S::viewBox(far).minX + S::viewBox(far).width, furniture::MapFurniture::maxDrawnCoordinate);
    EXPECT_EQ(S::tooFarToDraw(far), furniture::MapFurniture::tooFarMessage("a note"));
    m.notes.resize(49000);
    EXPECT_EQ(S::tooFarToDraw(withPicture(m)), std::nullopt);
    // A plan beyond the area is named as such, whatever its notes.
    m.width = 2 * furniture::MapFurniture::maxDrawnCoordinate;
    EXPECT_EQ(S::tooFarToDraw(withPicture(m)), furniture::MapFurniture::tooFarMessage("the plan"));
}

TEST(SvgDocument, MarginStripping) {
    // Blanks and tabs are removed only when a bar follows them at the start of a line, and the bar
    // goes with them. The bar in c|d has text before it and stays, the line after the lone
    // carriage return has no bar and keeps its blanks, and the last line is left empty.
    EXPECT_EQ(S::stripMargin("  |a\r\n\t|b\nc|d\r   x\r\n|"), "a\r\nb\nc|d\r   x\r\n");
    EXPECT_EQ(S::stripMargin(""), "");
}

TEST(SvgDocument, InsertedFragmentsAreNotStripped) {
    auto m = emptyMap();
    auto r = room("r", 0, 0, 60, 60);
    r.features.push_back(model::RoomFeature::Icon{"set", "name", model::FeatureSize{1, 1}, {}, 0});
    m.rooms.push_back(r);
    // The icon's body has a line that begins with blanks and a bar. Stripping the margin after the
    // icon was inserted would turn it into plain "kept", so the strip has to be done before.
    FixedFetcher fetcher(icons::FetchedIcon{"0 0 24 24", "<text>\n   |kept\n</text>"});
    const std::string svg = S::render(m, fetcher);
    EXPECT_THAT(svg, HasSubstr("<text>\n   |kept\n</text>"));
    EXPECT_EQ(fetcher.asked, 1);
}

TEST(SvgDocument, LayerGroups) {
    auto m = emptyMap();
    m.rooms.push_back(room("plain", 0, 0, 60, 60));
    auto a = room("a", 90, 0, 60, 60);
    a.layer = "A";
    m.rooms.push_back(a);
    // Empty is declared and has an opacity, but no element lies on it, so it must produce no
    // group.
    m.layers = {"Empty", "A"};
    m.layerOpacity = {{"A", 0.5}, {"Empty", 0.2}};
    const auto groups = S::layerList(m);
    ASSERT_EQ(groups.size(), 2u);
    // Elements without a layer form the first entry, which carries no name.
    EXPECT_FALSE(groups[0].first);
    EXPECT_EQ(groups[1].first, "A");
    const std::string svg = S::render(m, icons::IconFetcher::none());
    EXPECT_THAT(svg, HasSubstr("\n<g class=\"map-layer\" data-layer=\"A\" opacity=\"0.50\">\n"));
    EXPECT_THAT(svg, Not(HasSubstr("data-layer=\"Empty\"")));
    // What lies on no layer is written before the groups and therefore lies beneath them, as SVG
    // paints in document order.
    EXPECT_LT(svg.find("<rect x=\"0\" y=\"0\""), svg.find("map-layer"));

    // At full opacity the attribute is left out altogether.
    m.layerOpacity["A"] = 1.0;
    EXPECT_THAT(S::render(m, icons::IconFetcher::none()), HasSubstr("data-layer=\"A\">\n"));
}

TEST(SvgDocument, LayerNamesAreEscapedAndUndeclaredComeLast) {
    auto m = emptyMap();
    auto a = room("a", 0, 0, 60, 60);
    // Holds the four characters that must be escaped inside a quoted attribute, each once.
    a.layer = "x&<\">";
    auto b = room("b", 90, 0, 60, 60);
    b.layer = "B";
    m.rooms = {a, b};
    m.layers = {"B"};
    const auto groups = S::layerList(m);
    // Only two entries: with no room outside a layer there is no nameless group. B comes first
    // because it is declared, although its room is second in the list.
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].first, "B");
    EXPECT_THAT(S::render(m, icons::IconFetcher::none()), HasSubstr("data-layer=\"x&amp;&lt;&quot;&gt;\""));
}

// The pieces a PieceWriter is given, each either always kept or left out when empty, must come out
// as a join of the kept ones: the drawing steps write through it where they used to be joined.
TEST(SvgDocument, PieceWriterWritesWhatAJoinOfTheKeptPiecesGives) {
    struct Piece {
        std::string text;
        bool leftOutWhenEmpty;
    };
    // The cases place an empty piece at the start, in the middle and at the end, both kept and
    // left out. A kept empty piece still earns its separator: "" and "b" give a line break
    // followed by b.
    const std::vector<std::vector<Piece>> cases = {
        {},
        {{"", false}},
        {{"", true}},
        {{"a", false}},
        {{"", false}, {"b", false}},
        {{"", true}, {"b", false}},
        {{"a", false}, {"", true}, {"c", false}},
        {{"a", false}, {"", false}, {"c", false}},
        {{"", true}, {"", true}, {"c", true}},
        {{"a", true}, {"", true}},
        {{"a", false}, {"b", true}, {"", true}, {"", false}},
    };
    // Runs again with text already in the buffer, since a writer must separate its own pieces and
    // not add a break because the buffer is not empty.
    for (const std::string& before : {std::string(), std::string("earlier text")}) {
        for (std::size_t i = 0; i < cases.size(); ++i) {
            std::vector<std::string> kept;
            std::string out = before;
            {
                // The block ends both writers before out is read, so the comparison does not
                // depend on when their text reaches the string.
                S::BlockWriter block(out);
                S::PieceWriter writer(block, "\r\n");
                for (const Piece& piece : cases[i]) {
                    writer.next() << piece.text;
                    // Comes after the text is written, because it judges the piece just finished.
                    if (piece.leftOutWhenEmpty) writer.dropIfEmpty();
                    if (!piece.leftOutWhenEmpty || !piece.text.empty()) kept.push_back(piece.text);
                }
            }
            EXPECT_EQ(out, before + S::join(kept, "\r\n")) << "case " << i << " after '" << before << "'";
        }
    }
}

TEST(SvgDocument, NestedPieceWritersSeparateOnlyTheirOwnPieces) {
    std::string out;
    {
        S::BlockWriter block(out);
        S::PieceWriter outer(block);
        outer.next() << "head";
        {
            // The inner writer works inside one piece of the outer one, so "a,b" counts as a
            // single piece there and gets one line break on either side.
            S::PieceWriter inner(outer.next(), ",");
            inner.next() << "a";
            inner.next() << "";
            // Dropping the empty piece has to take back its comma too, or the result would be
            // "a,,b".
            inner.dropIfEmpty();
            inner.next() << "b";
        }
        outer.next() << "tail";
    }
    EXPECT_EQ(out, "head\na,b\ntail");
}

// Grid lines appended after other text start without a line break of their own, exactly as the
// grid's own text.
TEST(SvgDocument, AppendedBoxGridIsTheGridText) {
    const auto writtenGrid = [](double x, double y, double w, double h) {
        return S::written([&](furniture::SvgText::BlockWriter& out) { S::boxGrid(out, x, y, w, h); });
    };
    // Besides ordinary boxes there are some of one cell or less, with corners off the grid, with
    // no height and with a width that is not a number. For each, appending must add just what the
    // grid gives alone.
    const std::vector<std::array<double, 4>> boxes = {
        {0, 0, 60, 60}, {0, 0, 30, 30}, {0, 0, 10, 10}, {-45, 15, 120, 31}, {7.5, 3, 90, 0}, {0, 0, NAN, 30}};
    for (const auto& [x, y, w, h] : boxes) {
        std::string out = "<g>";
        S::boxGrid(out, x, y, w, h);
        EXPECT_EQ(out, "<g>" + writtenGrid(x, y, w, h)) << x << " " << y << " " << w << " " << h;
    }
    EXPECT_EQ(countOf(writtenGrid(0, 0, 90, 60), "\n"), 2u);  // three lines: two upright, one across
}

// Drawing a choice of layers is drawing the map cut down to them, the layer groups of what is left
// included; a map with nothing on a layer is drawn in no group.
TEST(SvgDocument, ChosenLayersDrawTheFilteredMap) {
    auto m = emptyMap(600, 300);
    m.rooms.push_back(room("plain", 0, 0, 60, 60));
    auto a = room("a", 90, 0, 60, 60);
    a.layer = "A";
    auto b = room("b", 180, 0, 90, 60);
    b.layer = "B";
    m.rooms.push_back(a);
    m.rooms.push_back(b);
    m.layers = {"A", "B"};
    m.layerOpacity = {{"B", 0.4}};
    // An empty set chooses no layer and leaves only the elements that lie on none, whereas nullopt
    // on the other side makes no choice, as that map is already cut down.
    for (const S::LayerSet& chosen : {S::LayerSet{}, S::LayerSet{"A"}, S::LayerSet{"B"}, S::LayerSet{"A", "B"}}) {
        for (bool annotate : {false, true}) {
            EXPECT_EQ(S::render(m, icons::IconFetcher::none(), chosen, annotate),
                      S::render(filterLayers(m, chosen), icons::IconFetcher::none(), std::nullopt, annotate));
        }
    }
    EXPECT_FALSE(S::hasLayeredElements(filterLayers(m, {})));
    EXPECT_TRUE(S::hasLayeredElements(m));
}

// A layer group is built without copying the map's lists first: it must still carry every setting
// of the map, as a copy of the map with its lists emptied would.
TEST(SvgDocument, LayerGroupsCarryTheMapSettings) {
    auto m = emptyMap(500, 250);
    // The settings from here to coords get values of their own because one left at its default
    // would compare equal even if a group had lost it. A setting added to the map needs a value
    // here as well.
    m.x = -30, m.y = 15;
    m.mapType = model::MapType::Building;
    m.labelStyle = model::LabelStyle::Hidden;
    m.background = model::BackgroundStyle::ShadowEdge;
    m.compass = model::Compass{model::Corner::BottomLeft, 45};
    m.scale = model::MapScale{10, "ft", model::Corner::TopRight};
    m.coords = true;
    m.rooms.push_back(room("plain", 0, 0, 60, 60));
    auto a = room("a", 90, 0, 60, 60);
    a.layer = "A";
    m.rooms.push_back(a);
    m.notes.push_back(dungeon::RenderedNote{a, model::WallSide::South, "a note", {}});
    m.layers = {"A"};
    m.layerOpacity = {{"A", 0.5}};

    // Takes the map by value, so emptying its lists leaves the caller's map alone. What remains
    // for the comparison are the settings; a new list of drawn elements would have to be cleared
    // here too.
    auto settingsOf = [](dungeon::RenderedMap map) {
        map.rooms.clear(), map.corridors.clear(), map.doors.clear(), map.walls.clear();
        map.stairways.clear(), map.freeCorridors.clear(), map.notes.clear(), map.layers.clear();
        map.layerOpacity.clear(), map.passages.clear();
        return map;
    };
    const auto groups = S::layerList(m);
    ASSERT_EQ(groups.size(), 2u);
    for (const auto& group : groups) EXPECT_EQ(settingsOf(group.second), settingsOf(m)) << group.first.value_or("-");
}

// The document's buffer is sized from the map before drawing: a grid of rooms joined by corridors
// and doors fits in it without being more than twice too large, and rooms or pieces of absurd sizes
// ask for no more than a bounded buffer.
TEST(SvgDocument, SizeEstimateHoldsOrdinaryMapsAndIsBounded) {
    auto m = emptyMap(2000, 2000);
    m.labelStyle = model::LabelStyle::Legend;
    for (int i = 0; i < 100; ++i) {
        // Ten rooms to a row, 180 px apart; the integer division gives the row. Room 37 is in
        // column 7 and row 3, at x = 1260 and y = 540.
        const double x = (i % 10) * 180.0, y = (i / 10) * 180.0;
        auto r = room("room" + std::to_string(i), x, y, 120, 90);
        r.label = "Room " + std::to_string(i);
        m.rooms.push_back(r);
        dungeon::RenderedCorridor c;
        // Fills the 60 px gap between the right side of the room at x + 120 and the next column at
        // x + 180.
        c.rects = {dungeon::CorridorRect{x + 120, y + 30, 60, 30, true, false}};
        m.corridors.push_back(c);
        dungeon::RenderedDoor d;
        // Halfway down the corridor, which runs from y + 30 to y + 60.
        d.at = {x + 120, y + 45};
        d.angle = 90;
        d.span = 30;
        m.doors.push_back(d);
    }
    const std::size_t size = S::render(m, icons::IconFetcher::none()).size();
    // At least the real size, so that the buffer need not grow while drawing an ordinary map.
    EXPECT_GE(S::estimatedSize(m), size);
    EXPECT_LE(S::estimatedSize(m), 2 * size);
    // NaN, the infinities and 1e300 fit no integer type, and converting them unchecked would be
    // undefined behaviour, so the estimate has to limit such sizes first.
    for (const double side : std::vector<double>{NAN, INFINITY, -INFINITY, 1e300, -90.0, 0.0}) {
        auto odd = emptyMap();
        odd.rooms.push_back(room("r", 0, 0, side, side));
        dungeon::RenderedCorridor c;
        c.rects = {dungeon::CorridorRect{0, 0, side, side, true, false}};
        odd.corridors.push_back(c);
        // 64 shifted by 20 is 67108864 bytes.
        EXPECT_LE(S::estimatedSize(odd), std::size_t{64} << 20) << side;
    }
}

TEST(SvgDocument, NoGroupWithoutLayeredElements) {
    auto m = emptyMap();
    m.rooms.push_back(room("a", 0, 0, 60, 60));
    // Declaring a layer is not enough for a group; some element has to lie on it.
    m.layers = {"A"};
    EXPECT_THAT(S::render(m, icons::IconFetcher::none()), Not(HasSubstr("map-layer")));
}

TEST(SvgDocument, AnnotateAddsDataAttributes) {
    // The attribute goes directly behind the element's name, ahead of those already there.
    EXPECT_EQ(S::insertAttribute("<rect x=\"1\"/>", "data-room=\"A\""), "<rect data-room=\"A\" x=\"1\"/>");

    auto m = emptyMap();
    auto r = room("A&B", 0, 0, 60, 60, model::RoomShape::Circular{});
    m.rooms.push_back(r);
    // d1 and d2 share their rooms and connection 3, so they are the two ends of one connection and
    // are told apart as from and to, in list order. The third door has no rooms and is named by
    // its own index.
    dungeon::RenderedDoor d1, d2, free;
    d1.fromRoom = d2.fromRoom = "a";
    d1.toRoom = d2.toRoom = "b";
    d1.connectionIndex = d2.connectionIndex = 3;
    d1.span = d2.span = free.span = 30;
    free.freeDoorIndex = 2;
    m.doors = {d1, d2, free};
    const std::string svg = S::render(m, icons::IconFetcher::none(), std::nullopt, true);
    EXPECT_THAT(svg, HasSubstr("<ellipse data-room=\"A&amp;B\" cx=\"30\""));
    EXPECT_THAT(svg, HasSubstr("<use data-door=\"a-b:from\" href=\"#door-open\""));
    EXPECT_THAT(svg, HasSubstr("<use data-door=\"a-b:to\" href=\"#door-open\""));
    EXPECT_THAT(svg, HasSubstr("<use data-door=\"free-2\" href"));
    // This wide search works because the map has no layers, whose groups carry a data attribute
    // even without annotation.
    EXPECT_THAT(S::render(m, icons::IconFetcher::none()), Not(HasSubstr("data-")));
}

TEST(SvgDocument, CellRange) {
    // Start and length in pixels: 20 to 140 touches cells 0 to 4 of 30 px each. In the next case
    // 30 to 90 ends exactly where cell 3 begins, so that cell is not included.
    EXPECT_EQ(S::cellRange(20, 120), (std::vector<std::int32_t>{0, 1, 2, 3, 4}));
    EXPECT_EQ(S::cellRange(30, 60), (std::vector<std::int32_t>{1, 2}));
    EXPECT_TRUE(S::cellRange(30, 0).empty());
    // Not a number must give no cells, as no cell index can be made from it.
    EXPECT_TRUE(S::cellRange(std::nan(""), 30).empty());
}

TEST(SvgDocument, GridCoordinatesKeepClearOfTheCompass) {
    auto m = emptyMap(400, 300);
    EXPECT_EQ(S::gridCoordinates(m, S::viewBox(m)), "");
    m.coords = true;
    const std::string plain = S::gridCoordinates(m, S::viewBox(m));
    // Map box 0..400 with its 20 px margin: columns 0..12 (A..M) at x 15..375, rows 1..9.
    EXPECT_THAT(plain, HasSubstr(">A</text>"));
    EXPECT_THAT(plain, HasSubstr("<text x=\"375.0\" y=\"-10.0\""));
    EXPECT_THAT(plain, HasSubstr("<text x=\"-8.0\" y=\"15.0\""));
    m.compass = model::Compass{model::Corner::TopRight, 0};
    // The compass keep-clear point is (430, -30); x 375 at y -10 is 58 px away, kept.
    const std::string withCompass = S::gridCoordinates(m, S::viewBox(m));
    EXPECT_THAT(withCompass, HasSubstr("<text x=\"375.0\""));
    // A plan without width has no columns to name, so nothing is written even with coordinates
    // switched on.
    m.width = 0;
    EXPECT_EQ(S::gridCoordinates(m, S::viewBox(m)), "");
}

TEST(SvgDocument, FurnitureComesLastInTheBody) {
    auto m = emptyMap();
    m.scale = model::MapScale{5, "ft", model::Corner::BottomLeft};
    m.compass = model::Compass{model::Corner::TopRight, 0};
    m.coords = true;
    const std::string svg = S::render(m, icons::IconFetcher::none());
    const auto grid = svg.find("<g class=\"grid-coords\">"), bar = svg.find("<g class=\"scale-bar\">"),
               rose = svg.find("<g class=\"compass\"");
    ASSERT_NE(grid, std::string::npos);
    EXPECT_LT(grid, bar);
    EXPECT_LT(bar, rose);
    // The last group is followed directly by the closing tag, so no later step may add text or a
    // bare line feed.
    EXPECT_THAT(svg, HasSubstr("</g>\r\n</svg>"));
    EXPECT_TRUE(isWellFormedXml(svg));
}

TEST(SvgDocument, DocumentIdsKeepValidIdsAndDeriveTheRest) {
    S::DocumentIds ids;
    // A reserved id is kept for whoever claims it exactly. The claim with ")" becomes
    // "clip-room-a_", finds that taken and gets "-2", while the exact claim afterwards still
    // receives the plain name. The reservation must therefore come before any derived claim.
    ids.reserve("clip-room-a_");
    EXPECT_EQ(ids.claim("clip-room-b"), "clip-room-b");
    // A second claim of the same id gets a number, because ids must be unique within a document.
    EXPECT_EQ(ids.claim("clip-room-b"), "clip-room-b-2");
    EXPECT_EQ(ids.claim("clip-room-a)"), "clip-room-a_-2");
    EXPECT_EQ(ids.claim("clip-room-a_"), "clip-room-a_");
    EXPECT_EQ(ids.claim("clip-room-x y"), "clip-room-x_y");
    // Letters outside ASCII are allowed in XML names, so such an id stays as it is; a digit is
    // refused only as the first character.
    EXPECT_TRUE(S::isXmlName("clip-room-Salle\u00e0"));
    EXPECT_FALSE(S::isXmlName("clip-room-a)"));
    EXPECT_FALSE(S::isXmlName("1abc"));
    EXPECT_FALSE(S::isXmlName(""));
}

} // namespace
} // namespace quorvel::dungeon
