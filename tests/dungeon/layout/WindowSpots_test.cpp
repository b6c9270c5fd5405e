#include "LayoutFixtures.hpp"
#include "quorvel/dungeon/layout/FeatureGeometry.hpp"
#include "quorvel/dungeon/layout/LayerSelection.hpp"
#include "quorvel/dungeon/layout/LayoutEngineDetail.hpp"
#include "quorvel/dungeon/layout/WindowSpots.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace quorvel::dungeon {
namespace {

using namespace fixtures;
using model::RoomFeature;
using model::WallSide;

RenderedDoor doorAt(double x, double y, std::optional<std::string> layer = std::nullopt) {
    RenderedDoor d;
    d.at = {x, y};
    d.span = 30;
    d.layer = std::move(layer);
    return d;
}

// A room 150 x 60 with a window in its South wall, whose middle is x = 75.
RenderedRoom southWindowed(std::optional<std::string> layer = std::nullopt) {
    RenderedRoom r = placed("r", 0, 0, 150, 60);
    r.features = {RoomFeature::Window{WallSide::South}};
    r.layer = std::move(layer);
    return r;
}

TEST(WindowSpots, WindowsStayClearOfTheDoorsOnTheirWall) {
    RenderedMap m;
    m.rooms = {southWindowed()};
    const RenderedDoor elsewhere = doorAt(500, 60);
    m.doors = {elsewhere, doorAt(75, 60)};
    EXPECT_EQ(withWindowSpots(m).rooms[0].windowSpots, std::vector<double>{105});
    m.doors = {elsewhere};
    EXPECT_EQ(withWindowSpots(m).rooms[0].windowSpots, std::vector<double>{75});
}

TEST(WindowSpots, OnlyTheDoorsOfTheRoomsOwnLayerCount) {
    // Each layer is drawn in a group of its own: a door of another layer, or an unlayered door beside a
    // layered room, is not in the room's picture and leaves its window at the middle of the wall.
    struct Case {
        std::optional<std::string> roomLayer, doorLayer;
        double spot;
    };
    const Case cases[] = {
        {std::nullopt, std::nullopt, 105},
        {"L", "L", 105},
        {"L", std::nullopt, 75},
        {std::nullopt, "L", 75},
        {"L", "M", 75},
    };
    for (const Case& c : cases) {
        RenderedMap m;
        m.rooms = {southWindowed(c.roomLayer)};
        m.doors = {doorAt(75, 60, c.doorLayer)};
        EXPECT_EQ(withWindowSpots(m).rooms[0].windowSpots, std::vector<double>{c.spot})
            << c.roomLayer.value_or("-") << " / " << c.doorLayer.value_or("-");
    }
}

TEST(WindowSpots, EveryWindowInOrderAndNoneForOtherFeatures) {
    RenderedMap m;
    RenderedRoom r = southWindowed();
    r.features = {RoomFeature::Window{WallSide::South}, RoomFeature::Ladder{model::StairDir::Up, {}, 0},
                  RoomFeature::Window{WallSide::North}, RoomFeature::Window{WallSide::East}};
    RenderedRoom plain = placed("plain", 300, 0, 90, 90);
    plain.features = {RoomFeature::Ladder{model::StairDir::Up, {}, 0}};
    plain.windowSpots = {1, 2};  // left over from an earlier settling
    m.rooms = {r, plain};
    m.doors = {doorAt(75, 60)};
    const RenderedMap settled = withWindowSpots(m);
    EXPECT_EQ(settled.rooms[0].windowSpots, (std::vector<double>{105, 75, 30}));
    EXPECT_TRUE(settled.rooms[1].windowSpots.empty());
}

TEST(WindowSpots, CorridorWindowsAreSettledOnTheCorridorRoom) {
    RenderedMap m;
    RenderedCorridor c;
    c.rects = {CorridorRect{0, 0, 150, 30, true, false}};
    c.features = {RoomFeature::Window{WallSide::North}};
    RenderedCorridor unrouted = c;
    unrouted.rects.clear();
    unrouted.windowSpots = {7};
    m.corridors = {c, unrouted};
    m.doors = {doorAt(75, 0)};
    const RenderedMap settled = withWindowSpots(m);
    EXPECT_EQ(settled.corridors[0].windowSpots, std::vector<double>{105});
    EXPECT_EQ(settled.corridors[0].toRoom().windowSpots, std::vector<double>{105});
    EXPECT_TRUE(settled.corridors[1].windowSpots.empty());  // not drawn
}

TEST(WindowSpots, TheLayoutSettlesAWindowBesideADoor) {
    // Two rooms side by side, joined by a corridor whose door opens from y = 30 to 60 in a's East
    // wall, over the middle of the wall where a's window would go: the window moves down the wall
    // until it is clear of the opening.
    model::Room a = room("a", 3, 4, model::GridPos{0, 0});
    a.features = {RoomFeature::Window{WallSide::East}, RoomFeature::Window{WallSide::West}};
    model::DungeonMap m;
    m.source = model::DungeonMapSource::Manual{{a, room("b", 3, 4, model::GridPos{6, 0})}, {connect("a", "b")}};
    const RenderedMap r = LayoutEngine::layout(m);
    ASSERT_EQ(r.rooms.size(), 2u);
    const RenderedRoom& laid = r.rooms[0];
    ASSERT_EQ(laid.windowSpots.size(), 2u);
    ASSERT_EQ(r.doors.size(), 2u);
    EXPECT_EQ(r.doors[0].at, (Vec2{90, 45}));
    EXPECT_EQ(laid.windowSpots[0], 75);
    EXPECT_EQ(laid.windowSpots[0],
              LayoutEngine::freeSpotOnWall(laid, WallSide::East, r.doors, FeatureGeometry::slotLength));
    EXPECT_EQ(laid.windowSpots[1], 60);  // no door in the West wall
}

TEST(WindowSpots, ChoosingLayersSettlesThemAnew) {
    // The door between r (layer L) and b (layer M) goes with b when only L is drawn, so r's window
    // takes the middle of the wall again.
    RenderedMap m;
    RenderedRoom b = placed("b", 60, 90, 30, 30);
    b.layer = "M";
    m.rooms = {southWindowed("L"), b};
    RenderedDoor door = doorAt(75, 60, "L");
    door.fromRoom = "r";
    door.toRoom = "b";
    door.connectionIndex = 0;
    m.doors = {door};
    m = withWindowSpots(m);
    EXPECT_EQ(m.rooms[0].windowSpots, std::vector<double>{105});
    EXPECT_EQ(filterLayers(m, LayerSet{"L", "M"}).rooms[0].windowSpots, std::vector<double>{105});
    EXPECT_EQ(filterLayers(m, LayerSet{"L"}).rooms[0].windowSpots, std::vector<double>{75});
}

TEST(RenderedRoom, AWindowWithoutASettledSpotSitsAtTheMiddleOfItsWall) {
    RenderedRoom r = placed("r", 30, 60, 150, 120);
    r.windowSpots = {45};
    EXPECT_EQ(r.windowSpot(0, WallSide::North), 45);
    EXPECT_EQ(r.windowSpot(1, WallSide::South), 105);
    EXPECT_EQ(r.windowSpot(1, WallSide::East), 120);
    EXPECT_EQ(r.windowSpot(2, WallSide::West), 120);
}

} // namespace
} // namespace quorvel::dungeon
