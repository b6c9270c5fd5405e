// Whole documents with every kind of element: well-formed XML that rsvg-convert draws.
#include "quorvel/dungeon/render/SvgStringRenderer.hpp"

#include "dungeon/render/SvgTestSupport.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using ::testing::HasSubstr;
using ::testing::Not;

namespace quorvel::dungeon {
namespace {

namespace S = SvgStringRenderer;
using namespace testing;
using model::RoomFeature;
using model::RoomShape;

// Ignores the set and answers each name but "missing" with the same drawing, so one map can hold
// both an icon that is found and one that is not.
class OneIcon : public icons::IconFetcher {
public:
    std::optional<icons::FetchedIcon> fetch(const std::string&, const std::string& name) override {
        if (name == "missing") return std::nullopt;
        return icons::FetchedIcon{"0 0 24 24", "<circle cx=\"12\" cy=\"12\" r=\"10\"/>"};
    }
};

// Builds one map that mixes many kinds of element, with characters special to XML in a room name,
// a layer name, a note and the scale unit. Names are stored raw, and references between elements
// must repeat them exactly.
dungeon::RenderedMap richMap() {
    auto m = emptyMap(600, 400);
    m.background = model::BackgroundStyle::ShadowEdge;
    m.labelStyle = model::LabelStyle::Legend;
    auto hall = room("hall", 0, 0, 150, 90);
    hall.features = {RoomFeature::Stairs{model::StairDir::Up, model::WallSide::East, {}, 0},
                     RoomFeature::Window{model::WallSide::North},
                     RoomFeature::Icon{"set", "missing", model::FeatureSize{1, 1}, model::FeaturePosition::At{0, 0}, 0},
                     RoomFeature::Icon{"set", "found", model::FeatureSize{1, 1}, model::FeaturePosition::At{4, 2}, 90}};
    auto cave = room("Grotto & <Co> \"x\"", 210, 0, 120, 90, RoomShape::Cave{});
    cave.labelStyle = model::LabelStyle::Inline;
    // The parenthesis in the name has to be replaced in the clip id, which the first test below
    // looks for as clip-room-apse_.
    auto disc = room("apse)", 0, 150, 90, 60, RoomShape::HalfDisc{model::WallSide::South});
    disc.features = {RoomFeature::SpiralStairs{model::StairDir::Down, {}, 30}};
    // The only circular room, and the only room on a named layer; the layer test relies on both.
    auto ring = room("ring", 210, 150, 90, 90, RoomShape::Circular{});
    ring.layer = "Upper & lower";
    auto hole = room("court", 360, 150, 90, 90, RoomShape::Custom{});
    // Outline points are map coordinates, not offsets from the room's corner. The path goes in to
    // the hole at 390,180 and back out along the same line.
    hole.outline = {{360, 150}, {450, 150}, {450, 240}, {360, 240}, {360, 180}, {390, 180}, {390, 210},
                    {420, 210}, {420, 180}, {390, 180}, {360, 180}};
    hole.labelStyle = model::LabelStyle::Inline;
    m.rooms = {hall, cave, disc, ring, hole};

    dungeon::RenderedCorridor c;
    c.from = "hall";
    c.to = "Grotto & <Co> \"x\"";
    // Fills the space from the hall's right edge at 150 to the cave's left edge at 210. The two
    // connection doors sit at its ends, at y 45, the middle of its height.
    c.rects = {dungeon::CorridorRect{150, 30, 60, 30, true, false}};
    c.features = {RoomFeature::Ladder{model::StairDir::Up, {}, 0}};
    m.corridors = {c};

    dungeon::RenderedDoor d;
    d.at = {150, 45};
    d.angle = 90;
    d.span = 30;
    d.fromRoom = c.from;
    d.toRoom = c.to;
    d.connectionIndex = 0;
    d.doorType = model::DoorType::Locked;
    d.swing = model::DoorSwing::Inside;
    auto d2 = d;
    d2.at = {210, 45};
    d2.swing = model::DoorSwing::SlideLeft;
    d2.doorType = model::DoorType::Secret;
    dungeon::RenderedDoor free;
    free.at = {45, 90};
    free.span = 60;
    free.freeDoorIndex = 0;
    m.doors = {d, d2, free};

    dungeon::RenderedWall w;
    w.points = {{120, 100}, {400, 100}, {400, 110}, {120, 110}};
    w.roomsAfter = {"ring", "court"};
    m.walls = {w};
    dungeon::RenderedStairway s;
    s.points = {{480, 0}, {540, 0}, {540, 90}, {480, 90}};
    s.up = model::WallSide::North;
    // The same stairway twice gives the same clip id twice, which forces the second one to take a
    // suffix.
    m.stairways = {s, s};
    dungeon::RenderedFreeCorridor fc;
    // Path points count grid squares, not pixels, and the bend at 18,4 brings in the stairs that
    // turn a corner.
    fc.path = model::GridPath{{{16, 4}, {18, 4}, {18, 7}}, 1};
    fc.climb = true;
    m.freeCorridors = {fc};
    m.notes = {dungeon::RenderedNote{hall, model::WallSide::West, "Beware <the> \"dog\" & cat", {}}};
    m.layers = {"Upper & lower"};
    // The key must match the ring's layer name; 0.4 is written with two decimals, as 0.40.
    m.layerOpacity = {{"Upper & lower", 0.4}};
    m.compass = model::Compass{model::Corner::TopRight, 30};
    m.scale = model::MapScale{5, "ft & <m>", model::Corner::BottomLeft};
    m.coords = true;
    // emptyMap settled the picture before anything was added, so it is settled again for the full
    // content.
    return withPicture(std::move(m));
}

TEST(SvgWholeDocument, EveryElementKindGivesAWellFormedPicture) {
    OneIcon fetcher;
    for (bool annotate : {false, true}) {
        const std::string svg = S::render(richMap(), fetcher, std::nullopt, annotate);
        EXPECT_TRUE(isWellFormedXml(svg)) << annotate;
        EXPECT_TRUE(rsvgAccepts(svg)) << annotate;
        // The closing quote belongs to the searched text: without it this id would also be found
        // inside the one ending in -2, and the count would be 2.
        EXPECT_EQ(countOf(svg, "id=\"clip-stairs-480-0-540-90\""), 1u);
        EXPECT_EQ(countOf(svg, "id=\"clip-stairs-480-0-540-90-2\""), 1u);
        EXPECT_THAT(svg, HasSubstr("<clipPath id=\"clip-room-apse_\">"));
        EXPECT_THAT(svg, HasSubstr("data-layer=\"Upper &amp; lower\" opacity=\"0.40\""));
    }
}

// Bell and escape each turn into U+FFFD, the bytes EF BF BD, while the "[0m" after the escape is
// ordinary text and stays.
TEST(SvgWholeDocument, TextThatXmlForbidsBecomesAReplacementCharacter) {
    auto m = emptyMap();
    auto r = room("r", 0, 0, 300, 90);
    r.label = std::string("bell\x07") + "\x1b[0m";
    r.labelStyle = model::LabelStyle::Inline;
    m.rooms = {r};
    m.notes = {dungeon::RenderedNote{r, model::WallSide::East, std::string("nul\x01note"), {}}};
    const std::string svg = S::render(withPicture(m), icons::IconFetcher::none());
    EXPECT_TRUE(isWellFormedXml(svg));
    EXPECT_THAT(svg, HasSubstr(">bell\xEF\xBF\xBD\xEF\xBF\xBD[0m</text>"));
    // C3 opens a two-byte UTF-8 sequence, but "(" cannot continue it, so the label is not valid
    // UTF-8.
    m.rooms[0].label = "bad\xC3(";
    EXPECT_TRUE(isWellFormedXml(S::render(withPicture(m), icons::IconFetcher::none())));
}

TEST(SvgWholeDocument, LayerChoiceLeavesOutOtherLayers) {
    OneIcon fetcher;
    // An empty set is a choice of no named layer, unlike nullopt, which makes no choice. The ring
    // disappears and with it the only ellipse; the icons draw a circle element, so they cannot
    // match.
    const std::string svg = S::render(richMap(), fetcher, S::LayerSet{}, false);
    EXPECT_THAT(svg, Not(HasSubstr("<ellipse")));
    EXPECT_TRUE(isWellFormedXml(svg));
}

} // namespace
} // namespace quorvel::dungeon

namespace quorvel::dungeon {
namespace {

TEST(SvgWholeDocument, NonFiniteGeometryEndsQuickly) {
    const double inf = std::numeric_limits<double>::infinity(), nan = std::nan("");
    auto m = testing::emptyMap();
    // A loop stepping square by square towards an infinite edge would never end, and comparisons
    // with NaN are false, so a limit check may not stop it either. Room c's right edge is -inf +
    // inf, which is NaN again.
    m.rooms = {testing::room("a", nan, 0, 60, 60), testing::room("b", 0, 0, inf, inf),
               testing::room("c", -inf, 0, inf, 60, model::RoomShape::QuarterDisc{model::Corner::TopLeft}),
               testing::room("d", 0, nan, 60, 60, model::RoomShape::Cave{})};
    dungeon::RenderedCorridor c;
    c.rects = {dungeon::CorridorRect{nan, 0, 60, 30, true, true}, dungeon::CorridorRect{0, 0, inf, 30, true, false}};
    m.corridors = {c};
    dungeon::RenderedStairway s;
    s.points = {{0, 0}, {inf, 0}, {inf, inf}};
    m.stairways = {s};
    // Set after emptyMap and not settled again, so render receives the infinite width as it
    // stands.
    m.width = inf;
    m.coords = true;
    const std::string svg = SvgStringRenderer::render(m, icons::IconFetcher::none());
    EXPECT_TRUE(testing::isWellFormedXml(svg));
    // The size limit also catches a loop that does end, but only after writing a huge number of
    // elements.
    EXPECT_LT(svg.size(), 200000u);
}

} // namespace
} // namespace quorvel::dungeon
