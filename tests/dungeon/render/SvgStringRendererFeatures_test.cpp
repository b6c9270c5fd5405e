/*
 * Checks the exact SVG text written for the things placed in rooms and corridors: ladders, stairs,
 * icons and windows. Single features go through a small helper into the renderer's per-feature
 * function, while whole maps go through the function that walks rooms and corridors and joins the
 * pieces with newlines. Coordinates are pixels, with 30 to a grid square, so the expected numbers
 * follow from the room's box, the position within it and the glyph's size. A fetcher that records
 * its requests shows when an icon is looked up and when the built-in drawing is used instead.
 */
#include "quorvel/dungeon/render/SvgStringRendererDetail.hpp"

#include "quorvel/icons/BuiltInIcons.hpp"
#include "dungeon/render/SvgTestSupport.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::HasSubstr;

namespace quorvel::dungeon {
namespace {

namespace S = SvgStringRenderer;
using namespace testing;
using model::FeaturePosition;
using model::RoomFeature;
using model::StairDir;
using model::WallSide;

// Stands in for a real icon source. Every request is noted in order and answered with the same
// preset icon.
class RecordingFetcher : public icons::IconFetcher {
public:
    // Empty until a test sets it, and an empty answer is what makes the renderer draw its
    // placeholder.
    std::optional<icons::FetchedIcon> icon;
    std::vector<std::pair<std::string, std::string>> asked;
    std::optional<icons::FetchedIcon> fetch(const std::string& set, const std::string& name) override {
        asked.emplace_back(set, name);
        return icon;
    }
};

// Passes 0.0 as the spot along the wall, which matters only to windows; the window tests call the
// renderer directly with a spot of their own.
std::string feature(const dungeon::RenderedRoom& r, const RoomFeature& f, icons::IconFetcher& icons = icons::IconFetcher::none()) {
    return S::roomFeature(r, icons, f, 0.0);
}

TEST(SvgFeatures, Ladder) {
    // Square {2, 1} of a room at 60,90 starts at 60 + 2 * 30 = 120 and 90 + 30 = 120. The arrow is
    // centred on the bottom edge of that square, at y 150, and reaches 4 px up and down from it.
    const auto r = room("r", 60, 90, 120, 90);
    const std::string arrowUp = "<polygon points=\"135,146 131,154 139,154\" fill=\"#333\"/>";
    EXPECT_EQ(feature(r, RoomFeature::Ladder{StairDir::Up, FeaturePosition::At{2, 1}, 0}),
              "<use href=\"#feat-ladder\" x=\"120\" y=\"120\" width=\"30\" height=\"30\"/>\n" + arrowUp);
    // The rotation wraps the glyph alone and turns it about the middle of its square, 135,135. The
    // arrow stays outside the group, so it keeps pointing up or down whatever the angle.
    EXPECT_EQ(feature(r, RoomFeature::Ladder{StairDir::Up, FeaturePosition::At{2, 1}, 90}),
              "<g transform=\"rotate(90,135.0,135.0)\"><use href=\"#feat-ladder\" x=\"120\" y=\"120\" width=\"30\" "
              "height=\"30\"/></g>\n" + arrowUp);
    EXPECT_THAT(feature(r, RoomFeature::Ladder{StairDir::Down, FeaturePosition::At{2, 1}, 0}),
        HasSubstr("points=\"135,154 131,146 139,146\""));
}

TEST(SvgFeatures, Stairs) {
    const auto r = room("r", 0, 0, 90, 90);
    const std::string up = feature(r, RoomFeature::Stairs{StairDir::Up, WallSide::East, {}, 0});
    // Searching backwards from position 0 can match only at the start, so this is a test for a
    // prefix. East turns the drawing by 90 degrees about the room's centre.
    EXPECT_EQ(up.rfind("<g transform=\"rotate(90,45,45)\"><rect x=\"30\" y=\"30\" width=\"30\" height=\"30\" "
                       "fill=\"white\" stroke=\"#333\" stroke-width=\"0.8\"/>\n<line x1=\"38.9\" y1=\"35.0\" x2=\"51.2\" "
                       "y2=\"35.0\" stroke=\"#333\" stroke-width=\"2.22\"/>\n",
                       0),
              0u)
        << up;
    EXPECT_EQ(countOf(up, "<line"), 5u);
    // The lines thin out from 2.22 for the first to 0.70 for the last, which is what shows the
    // direction of the steps.
    EXPECT_THAT(up, HasSubstr("stroke-width=\"0.70\"/></g>"));
    // West counts as 270 degrees and the feature's own 350 is added to it. The sum, 620, is
    // written without being reduced to a single turn.
    EXPECT_THAT(feature(r, RoomFeature::Stairs{StairDir::Down, WallSide::West, {}, 350}), HasSubstr("rotate(620,45,45)"));
    EXPECT_THAT(feature(r, RoomFeature::Stairs{StairDir::Down, WallSide::North, {}, 0}), HasSubstr("rotate(0,45,45)"));
    // A side position does not move stairs.
    EXPECT_EQ(feature(r, RoomFeature::Stairs{StairDir::Up, WallSide::North, FeaturePosition::Side{WallSide::East}, 0}),
              feature(r, RoomFeature::Stairs{StairDir::Up, WallSide::North, {}, 0}));
}

TEST(SvgFeatures, SpiralStairsUseTheBuiltInGlyph) {
    RecordingFetcher fetcher;
    const std::string text =
        feature(room("r", 0, 0, 90, 90), RoomFeature::SpiralStairs{StairDir::Down, {}, 0}, fetcher);
    EXPECT_TRUE(fetcher.asked.empty());
    // The glyph is 26 px wide and centred in the room: 45 - 13 = 32.
    EXPECT_THAT(text,
        HasSubstr("<svg x=\"32\" y=\"32\" width=\"26\" height=\"26\" viewBox=\"0 0 512 512\" color=\"#333\">" +
                                   icons::BuiltInIcons::spiralStairs().body + "</svg>\n<polygon"));
}

TEST(SvgFeatures, IconsAndTheirPlaceholder) {
    RecordingFetcher fetcher;
    const auto r = room("r", 0, 0, 120, 90);
    // Two squares by one is 60 by 30 px. Centred in a 120 by 90 room, that starts at 30,30. The
    // name holds a character that XML must escape.
    const RoomFeature icon = RoomFeature::Icon{"game-icons", "a<b", model::FeatureSize{2, 1}, {}, 0};
    EXPECT_EQ(feature(r, icon, fetcher),
              "<rect x=\"30\" y=\"30\" width=\"60\" height=\"30\" fill=\"none\" stroke=\"#999\" stroke-width=\"0.8\" "
              "stroke-dasharray=\"3,2\"/>\r\n<text x=\"60\" y=\"45\" text-anchor=\"middle\" dominant-baseline=\"middle\" "
              "fill=\"#999\" font-size=\"6\" font-family=\"sans-serif\">a&lt;b</text>");
    ASSERT_EQ(fetcher.asked.size(), 1u);
    // The fetcher gets the raw name; only the text in the picture is escaped.
    EXPECT_EQ(fetcher.asked[0], (std::pair<std::string, std::string>{"game-icons", "a<b"}));
    // From here the fetcher has an answer, so the icon's own view box and body replace the dashed
    // placeholder.
    fetcher.icon = icons::FetchedIcon{"0 0 24 24", "<path d=\"M0 0\"/>"};
    // On the north side the icon is centred along the wall, 60 - 15 = 45, and set 4 px in from it.
    // It turns about its own middle, 60,19.
    EXPECT_EQ(feature(r, RoomFeature::Icon{"s", "n", model::FeatureSize{1, 1}, FeaturePosition::Side{WallSide::North}, 45},
                      fetcher),
              "<g transform=\"rotate(45,60.0,19.0)\"><svg x=\"45\" y=\"4\" width=\"30\" height=\"30\" "
              "viewBox=\"0 0 24 24\"><path d=\"M0 0\"/></svg></g>");
}

TEST(SvgFeatures, Windows) {
    const auto r = room("r", 0, 0, 90, 60);
    const auto window = [&](WallSide side, double spot) {
        return S::roomFeature(r, icons::IconFetcher::none(), RoomFeature::Window{side}, spot);
    };
    // The spot is the middle of the window along its wall, so 45 puts the left end at 30. The
    // glyph is 6 px deep and lies inside the room, hence y 60 - 6 = 54. South is the side drawn
    // without a turn.
    EXPECT_EQ(window(WallSide::South, 45), "<use href=\"#feat-window\" x=\"30\" y=\"54\" width=\"30\" height=\"6\"/>");
    EXPECT_EQ(window(WallSide::South, 60), "<use href=\"#feat-window\" x=\"45\" y=\"54\" width=\"30\" height=\"6\"/>");
    EXPECT_EQ(window(WallSide::North, 45),
              "<use href=\"#feat-window\" x=\"30\" y=\"0\" width=\"30\" height=\"6\" transform=\"rotate(180,45,3)\"/>");
    // On the side walls the turn is about a point 3 px in, half the window's depth: x 3 on the
    // west and 90 - 3 = 87 on the east.
    EXPECT_THAT(window(WallSide::West, 30), HasSubstr("transform=\"rotate(-90,3,30)\""));
    EXPECT_THAT(window(WallSide::East, 30), HasSubstr("transform=\"rotate(90,87,30)\""));
}

TEST(SvgFeatures, WindowsAreDrawnWhereTheLayoutSettledThem) {
    // The first window has its spot; the second, for which none was settled, takes the middle of its
    // wall. The doors play no part here: the layout has already kept the windows clear of them.
    auto m = emptyMap();
    auto r = room("r", 0, 0, 150, 60);
    r.features = {RoomFeature::Window{WallSide::South}, RoomFeature::Ladder{StairDir::Up, FeaturePosition::At{0, 0}, 0},
                  RoomFeature::Window{WallSide::South}};
    // One spot for two windows. The first is drawn at 105 - 15 = 90, the second at the wall's
    // middle, 75 - 15 = 60.
    r.windowSpots = {105};
    m.rooms = {r};
    dungeon::RenderedDoor d;
    d.at = {75, 60};
    d.span = 30;
    // This door covers 60 to 90 on the same wall, just where the second window falls, and the
    // expected text still has the window there.
    m.doors = {d};
    EXPECT_EQ(S::roomFeatures(m, icons::IconFetcher::none()),
              "<use href=\"#feat-window\" x=\"90\" y=\"54\" width=\"30\" height=\"6\"/>\n"
              "<use href=\"#feat-ladder\" x=\"0\" y=\"0\" width=\"30\" height=\"30\"/>\n"
              "<polygon points=\"15,26 11,34 19,34\" fill=\"#333\"/>\n"
              "<use href=\"#feat-window\" x=\"60\" y=\"54\" width=\"30\" height=\"6\"/>");
}

TEST(SvgFeatures, CorridorWindowsUseTheCorridorsSpots) {
    auto m = emptyMap();
    dungeon::RenderedCorridor c;
    c.rects = {dungeon::CorridorRect{0, 0, 150, 30, true, false}};
    c.features = {RoomFeature::Window{WallSide::North}};
    // The middle of the corridor would give x 60, so the 90 below can come only from this spot.
    c.windowSpots = {105};
    m.corridors = {c};
    EXPECT_THAT(S::roomFeatures(m, icons::IconFetcher::none()), HasSubstr("<use href=\"#feat-window\" x=\"90\" y=\"0\""));
}

TEST(SvgFeatures, CorridorItemsAreDrawnAsFeaturesOfTheCorridorRoom) {
    auto m = emptyMap();
    dungeon::RenderedCorridor c;
    c.index = 4;
    c.rects = {dungeon::CorridorRect{0, 0, 90, 30, true, false}};
    // With no position given, the ladder is centred in the corridor's 90 by 30 rectangle, which
    // puts its left edge at 30.
    c.features = {RoomFeature::Ladder{StairDir::Up, {}, 0}};
    m.corridors = {c};
    EXPECT_THAT(S::roomFeatures(m, icons::IconFetcher::none()), HasSubstr("<use href=\"#feat-ladder\" x=\"30\" y=\"0\""));
}

} // namespace
} // namespace quorvel::dungeon
