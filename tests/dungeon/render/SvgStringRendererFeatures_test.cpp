#include "quorvel/dungeon/render/SvgStringRendererDetail.hpp"

#include "quorvel/icons/BuiltInIcons.hpp"
#include "dungeon/render/SvgTestSupport.hpp"

#include <gtest/gtest.h>

namespace quorvel::render {
namespace {

namespace S = SvgStringRenderer;
using namespace testing;
using dsl::FeaturePosition;
using dsl::RoomFeature;
using dsl::StairDir;
using dsl::WallSide;

class RecordingFetcher : public icons::IconFetcher {
public:
    std::optional<icons::FetchedIcon> icon;
    std::vector<std::pair<std::string, std::string>> asked;
    std::optional<icons::FetchedIcon> fetch(const std::string& set, const std::string& name) override {
        asked.emplace_back(set, name);
        return icon;
    }
};

std::string feature(const layout::RenderedRoom& r, const RoomFeature& f, icons::IconFetcher& icons = icons::IconFetcher::none()) {
    return S::roomFeature(r, icons, {}, f);
}

TEST(SvgFeatures, Ladder) {
    const auto r = room("r", 60, 90, 120, 90);
    const std::string arrowUp = "<polygon points=\"135,146 131,154 139,154\" fill=\"#333\"/>";
    EXPECT_EQ(feature(r, RoomFeature::Ladder{StairDir::Up, FeaturePosition::At{2, 1}, 0}),
              "<use href=\"#feat-ladder\" x=\"120\" y=\"120\" width=\"30\" height=\"30\"/>\n" + arrowUp);
    EXPECT_EQ(feature(r, RoomFeature::Ladder{StairDir::Up, FeaturePosition::At{2, 1}, 90}),
              "<g transform=\"rotate(90,135.0,135.0)\"><use href=\"#feat-ladder\" x=\"120\" y=\"120\" width=\"30\" "
              "height=\"30\"/></g>\n" + arrowUp);
    EXPECT_TRUE(contains(feature(r, RoomFeature::Ladder{StairDir::Down, FeaturePosition::At{2, 1}, 0}),
                         "points=\"135,154 131,146 139,146\""));
}

TEST(SvgFeatures, Stairs) {
    const auto r = room("r", 0, 0, 90, 90);
    const std::string up = feature(r, RoomFeature::Stairs{StairDir::Up, WallSide::East, {}, 0});
    EXPECT_EQ(up.rfind("<g transform=\"rotate(90,45,45)\"><rect x=\"30\" y=\"30\" width=\"30\" height=\"30\" "
                       "fill=\"white\" stroke=\"#333\" stroke-width=\"0.8\"/>\n<line x1=\"38.9\" y1=\"35.0\" x2=\"51.2\" "
                       "y2=\"35.0\" stroke=\"#333\" stroke-width=\"2.22\"/>\n",
                       0),
              0u)
        << up;
    EXPECT_EQ(countOf(up, "<line"), 5u);
    EXPECT_TRUE(contains(up, "stroke-width=\"0.70\"/></g>"));
    EXPECT_TRUE(contains(feature(r, RoomFeature::Stairs{StairDir::Down, WallSide::West, {}, 350}), "rotate(620,45,45)"));
    EXPECT_TRUE(contains(feature(r, RoomFeature::Stairs{StairDir::Down, WallSide::North, {}, 0}), "rotate(0,45,45)"));
    // A side position does not move stairs.
    EXPECT_EQ(feature(r, RoomFeature::Stairs{StairDir::Up, WallSide::North, FeaturePosition::Side{WallSide::East}, 0}),
              feature(r, RoomFeature::Stairs{StairDir::Up, WallSide::North, {}, 0}));
}

TEST(SvgFeatures, SpiralStairsUseTheBuiltInGlyph) {
    RecordingFetcher fetcher;
    const std::string text =
        feature(room("r", 0, 0, 90, 90), RoomFeature::SpiralStairs{StairDir::Down, {}, 0}, fetcher);
    EXPECT_TRUE(fetcher.asked.empty());
    EXPECT_TRUE(contains(text, "<svg x=\"32\" y=\"32\" width=\"26\" height=\"26\" viewBox=\"0 0 512 512\" color=\"#333\">" +
                                   icons::BuiltInIcons::spiralStairs().body + "</svg>\n<polygon"));
}

TEST(SvgFeatures, IconsAndTheirPlaceholder) {
    RecordingFetcher fetcher;
    const auto r = room("r", 0, 0, 120, 90);
    const RoomFeature icon = RoomFeature::Icon{"game-icons", "a<b", dsl::FeatureSize{2, 1}, {}, 0};
    EXPECT_EQ(feature(r, icon, fetcher),
              "<rect x=\"30\" y=\"30\" width=\"60\" height=\"30\" fill=\"none\" stroke=\"#999\" stroke-width=\"0.8\" "
              "stroke-dasharray=\"3,2\"/>\r\n<text x=\"60\" y=\"45\" text-anchor=\"middle\" dominant-baseline=\"middle\" "
              "fill=\"#999\" font-size=\"6\" font-family=\"sans-serif\">a&lt;b</text>");
    ASSERT_EQ(fetcher.asked.size(), 1u);
    EXPECT_EQ(fetcher.asked[0], (std::pair<std::string, std::string>{"game-icons", "a<b"}));
    fetcher.icon = icons::FetchedIcon{"0 0 24 24", "<path d=\"M0 0\"/>"};
    EXPECT_EQ(feature(r, RoomFeature::Icon{"s", "n", dsl::FeatureSize{1, 1}, FeaturePosition::Side{WallSide::North}, 45},
                      fetcher),
              "<g transform=\"rotate(45,60.0,19.0)\"><svg x=\"45\" y=\"4\" width=\"30\" height=\"30\" "
              "viewBox=\"0 0 24 24\"><path d=\"M0 0\"/></svg></g>");
}

TEST(SvgFeatures, Windows) {
    const auto r = room("r", 0, 0, 90, 60);
    EXPECT_EQ(feature(r, RoomFeature::Window{WallSide::South}),
              "<use href=\"#feat-window\" x=\"30\" y=\"54\" width=\"30\" height=\"6\"/>");
    EXPECT_EQ(feature(r, RoomFeature::Window{WallSide::North}),
              "<use href=\"#feat-window\" x=\"30\" y=\"0\" width=\"30\" height=\"6\" transform=\"rotate(180,45,3)\"/>");
    EXPECT_TRUE(contains(feature(r, RoomFeature::Window{WallSide::West}), "transform=\"rotate(-90,3,30)\""));
    EXPECT_TRUE(contains(feature(r, RoomFeature::Window{WallSide::East}), "transform=\"rotate(90,87,30)\""));
}

TEST(SvgFeatures, WindowsStayClearOfTheDoorsOnTheirWall) {
    auto m = emptyMap();
    auto r = room("r", 0, 0, 150, 60);
    r.features = {RoomFeature::Window{WallSide::South}};
    m.rooms = {r};
    layout::RenderedDoor d;
    d.at = {75, 60};
    d.span = 30;
    layout::RenderedDoor elsewhere = d;
    elsewhere.at = {500, 60};
    m.doors = {elsewhere, d};
    EXPECT_EQ(S::roomFeatures(m, icons::IconFetcher::none()),
              "<use href=\"#feat-window\" x=\"90\" y=\"54\" width=\"30\" height=\"6\"/>");
    m.doors = {elsewhere};
    EXPECT_EQ(S::roomFeatures(m, icons::IconFetcher::none()),
              "<use href=\"#feat-window\" x=\"60\" y=\"54\" width=\"30\" height=\"6\"/>");
}

layout::RenderedStairway stairwayOf(double x, double y, double w, double h, WallSide up) {
    layout::RenderedStairway s;
    s.points = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
    s.up = up;
    return s;
}

TEST(SvgFeatures, Stairway) {
    S::DocumentIds ids;
    const std::string text = S::stairway(stairwayOf(0, 0, 30, 30, WallSide::North), ids);
    const std::string path = "M 0.0,0.0 L 30.0,0.0 L 30.0,30.0 L 0.0,30.0 Z";
    EXPECT_EQ(text.rfind("<g class=\"stairway\"><clipPath id=\"clip-stairs-0-0-30-30\"><path d=\"" + path +
                             "\"/></clipPath>\r\n<path d=\"" + path + "\" fill=\"white\"/>\r\n"
                             "<g clip-path=\"url(#clip-stairs-0-0-30-30)\"><line x1=\"0.0\" y1=\"7.5\" x2=\"30.0\" y2=\"7.5\" "
                             "stroke=\"#333\" stroke-width=\"1.65\"/>\n",
                         0),
              0u)
        << text;
    EXPECT_EQ(countOf(text, "<line"), 3u + 2u);
    EXPECT_TRUE(contains(text, "<line x1=\"15.0\" y1=\"25.5\" x2=\"15.0\" y2=\"4.5\" stroke=\"white\" stroke-width=\"3.5\"/>"));
    EXPECT_TRUE(contains(text, "<polygon points=\"15.0,4.5 19.0,10.5 11.0,10.5\" fill=\"#333\" stroke=\"white\" "
                               "stroke-width=\"0.6\"/></g>"));
    // Too short to hold two steps: no step lines, but fill, outline and arrow.
    const std::string shortOne = S::stairway(stairwayOf(0, 0, 10, 11, WallSide::South), ids);
    EXPECT_TRUE(contains(shortOne, "<g clip-path=\"url(#clip-stairs-0-0-10-11)\"></g>"));
}

TEST(SvgFeatures, StairwayClipIdsAreUnique) {
    S::DocumentIds ids;
    const std::string first = S::stairway(stairwayOf(0.2, 0, 30, 30, WallSide::East), ids);
    const std::string second = S::stairway(stairwayOf(0.7, 0, 30, 30, WallSide::East), ids);
    EXPECT_TRUE(contains(first, "id=\"clip-stairs-0-0-30-30\""));
    EXPECT_TRUE(contains(second, "id=\"clip-stairs-0-0-30-30-2\""));
    EXPECT_TRUE(contains(second, "url(#clip-stairs-0-0-30-30-2)"));
}

TEST(SvgFeatures, ClimbOfOneSquare) {
    dsl::GridPath path{{{2, 3}}, 1};
    const std::string up = S::climb(true, path);
    EXPECT_EQ(up.rfind("<g class=\"stairway\">\r\n<line x1=\"67.5\" y1=\"90.0\" x2=\"67.5\" y2=\"120.0\"", 0), 0u) << up;
    EXPECT_EQ(countOf(up, "<line"), 3u);
    // The arrow runs from 7.5 px after the start to 7.5 px before the end: east when climbing up.
    EXPECT_TRUE(contains(up, "\r\n<polyline points=\"82.5,105.0 97.5,105.0\""));
    EXPECT_TRUE(contains(up, "<polygon points=\"97.5,105.0 91.5,109.0 91.5,101.0\""));
    EXPECT_TRUE(contains(S::climb(false, path), "<polygon points=\"82.5,105.0 88.5,"));
}

TEST(SvgFeatures, ClimbAroundACorner) {
    dsl::GridPath path{{{0, 0}, {3, 0}, {3, 3}}, 1};
    const std::string text = S::climb(true, path);
    // Runs of 3 squares (the corner square left out of both): 11 steps each; a fan of 5 lines; the inner arc.
    EXPECT_EQ(countOf(text, "<line"), 11u + 11u + 5u);
    EXPECT_EQ(countOf(text, "<path d=\"M"), 1u);
    EXPECT_TRUE(contains(text, " A7.5,7.5 0 0 "));
    EXPECT_TRUE(contains(text, "<polyline points=\"22.5,15.0 105.0,15.0 105.0,97.5\""));
    EXPECT_TRUE(contains(text, "stroke-width=\"0.65\"/>"));
    EXPECT_TRUE(isWellFormedXml(text));
}

TEST(SvgFeatures, OnlyClimbingFreeCorridorsDrawStairs) {
    auto m = emptyMap();
    layout::RenderedFreeCorridor c;
    c.path = dsl::GridPath{{{0, 0}, {3, 0}}, 1};
    m.freeCorridors = {c};
    EXPECT_EQ(S::climbsStep(m), "");
    m.freeCorridors[0].climb = false;
    EXPECT_EQ(S::climbsStep(m), S::climb(false, c.path));
}

TEST(SvgFeatures, CorridorItemsAreDrawnAsFeaturesOfTheCorridorRoom) {
    auto m = emptyMap();
    layout::RenderedCorridor c;
    c.index = 4;
    c.rects = {layout::CorridorRect{0, 0, 90, 30, true, false}};
    c.features = {RoomFeature::Ladder{StairDir::Up, {}, 0}};
    m.corridors = {c};
    EXPECT_TRUE(contains(S::roomFeatures(m, icons::IconFetcher::none()), "<use href=\"#feat-ladder\" x=\"30\" y=\"0\""));
}

} // namespace
} // namespace quorvel::render
