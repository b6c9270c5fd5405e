/*
 * Builds rendered maps by hand, passes them through filterLayers and checks what is left. An
 * element on a layer stays when that layer is in the chosen set, and one without a layer stays
 * whatever the choice. Corridors, connection doors and notes follow their rooms, and passages are
 * laid out again from what remains.
 */
#include "LayoutFixtures.hpp"
#include "quorvel/dungeon/layout/LayerSelection.hpp"
#include "quorvel/dungeon/layout/Passages.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace quorvel::dungeon {
namespace {

using namespace fixtures;

TEST(LayerSelection, KeepsUnlayeredAndChosenElements) {
    RenderedMap m;
    auto a = placed("a", 0, 0, 60, 60);
    a.layer = "L";
    m.rooms = {a, placed("b", 90, 0, 60, 60)};
    RenderedCorridor c;
    c.from = "a";
    c.to = "b";
    m.corridors = {c};
    RenderedDoor connectionDoor;
    connectionDoor.fromRoom = "a";
    connectionDoor.toRoom = "b";
    connectionDoor.connectionIndex = 0;
    RenderedDoor freeDoor;
    RenderedDoor layeredFree;
    layeredFree.layer = "L";
    m.doors = {connectionDoor, freeDoor, layeredFree};
    m.notes = {RenderedNote{a, model::WallSide::East, "n", {}}, RenderedNote{m.rooms[1], model::WallSide::East, "m", {}}};

    // Dropping room a takes with it the corridor and the door that name it and the note that holds
    // it, though none of these carries a layer.
    const auto empty = filterLayers(m, {});
    ASSERT_EQ(empty.rooms.size(), 1u);
    EXPECT_EQ(empty.rooms[0].name, "b");
    EXPECT_TRUE(empty.corridors.empty());
    ASSERT_EQ(empty.doors.size(), 1u);
    EXPECT_EQ(empty.doors[0], freeDoor);
    ASSERT_EQ(empty.notes.size(), 1u);
    EXPECT_EQ(empty.notes[0].text, "m");
    EXPECT_EQ(filterLayers(m, {"L"}).doors.size(), 3u);
}

TEST(LayerSelection, PassagesAreLaidOutForWhatIsLeft) {
    // A passage running up to a corridor piece between an unlayered room and one on layer L: the
    // piece closes the passage's end while both rooms are kept.
    RenderedMap m;
    auto a = placed("a", 0, 0, 90, 90);
    a.layer = "L";
    m.rooms = {a, placed("b", 180, 0, 90, 90)};
    RenderedCorridor c;
    c.from = "a";
    c.to = "b";
    c.rects = {CorridorRect{90, 30, 90, 30, true, false}};
    m.corridors = {c};
    m.freeCorridors = {RenderedFreeCorridor{model::GridPath{{{4, 5}, {4, 2}}, 1}, std::nullopt, 0, std::nullopt}};
    m.passages = Passages::layerNetworks(m);
    // The piece covers columns 3 to 5 of row 1, so its lower side at y = 60 includes this edge and
    // no wall stands there.
    const auto closed = std::count(m.passagesOf(std::nullopt).walls.begin(), m.passagesOf(std::nullopt).walls.end(),
                                   Passages::Edge{4, 2, 5, 2});
    EXPECT_EQ(closed, 0);

    const RenderedMap unlayered = filterLayers(m, {});
    EXPECT_TRUE(unlayered.corridors.empty());
    // Passages copied from the full map would keep a gap where the corridor was; laying them out
    // again puts the wall back.
    EXPECT_EQ(unlayered.passages, Passages::layerNetworks(unlayered));
    const auto& walls = unlayered.passagesOf(std::nullopt).walls;
    EXPECT_EQ(std::count(walls.begin(), walls.end(), Passages::Edge{4, 2, 5, 2}), 1);
    EXPECT_EQ(filterLayers(m, {"L"}).passages, m.passages);
}

} // namespace
} // namespace quorvel::dungeon
