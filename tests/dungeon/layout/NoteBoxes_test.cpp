/*
 * Checks where the notes of rooms are boxed beside their walls: the tests place rooms, run their
 * notes through stackedNotes and compare the resulting boxes in pixels, and the last also checks
 * how wrapNote breaks a text into lines.
 */
#include "LayoutFixtures.hpp"
#include "quorvel/dungeon/layout/NoteBoxes.hpp"

#include <gtest/gtest.h>

namespace quorvel::dungeon {
namespace {

using fixtures::placed;
using model::WallSide;

RenderedNote note(const RenderedRoom& room, WallSide side, std::string text) {
    return RenderedNote{room, side, std::move(text), {}};
}

TEST(NoteBoxes, EastNotesStackDownTheWall) {
    const auto r = placed("R", 0, 0, 90, 60);
    const auto notes = stackedNotes({note(r, WallSide::East, "Trap door"), note(r, WallSide::East, "Second")});
    ASSERT_EQ(notes.size(), 2u);
    const NoteBox& first = notes[0].box;
    // The wall's middle is (90,30). The box starts 30 to the right of it, at 120, and its height
    // of 25 is centred on it: 30 - 12.5 = 17.5.
    EXPECT_EQ(first, (NoteBox{120, 17.5, 160, 25, {"Trap door"}, {90, 30}, {120, 30}}));
    // The next box is centred the first one's height and 10 lower, its leader moved down as far.
    EXPECT_EQ(notes[1].box.y - first.y, 35);
    EXPECT_EQ(notes[1].box.anchor.y - first.anchor.y, 35);
}

TEST(NoteBoxes, StackedByRoomNameThenSideThenAsGiven) {
    const auto a = placed("a", 0, 0, 90, 60), b = placed("B", 200, 0, 90, 60);
    const auto notes = stackedNotes({note(a, WallSide::North, "n"), note(a, WallSide::East, "e"),
                                     note(b, WallSide::South, "s"), note(a, WallSide::North, "n2")});
    ASSERT_EQ(notes.size(), 4u);
    std::vector<std::string> order;
    for (const auto& n : notes) order.push_back(n.text);
    // Upper case sorts before lower, so B's note leads; a's East note precedes its North ones,
    // which keep their given order.
    EXPECT_EQ(order, (std::vector<std::string>{"s", "e", "n", "n2"}));
    // North notes stack sideways: a box width of 160 plus a gap of 10.
    EXPECT_EQ(notes[3].box.x - notes[2].box.x, 170);
    EXPECT_EQ(notes[2].box.y, -30 - 25);
    EXPECT_EQ(notes[0].box.y, 90);
    EXPECT_EQ(notes[0].box.attach, (Vec2{245, 90}));
    // West boxes stand left of the wall, their leader from its middle.
    const auto west = stackedNotes({note(a, WallSide::West, "w")});
    EXPECT_EQ(west[0].box.x, -190);
    EXPECT_EQ(west[0].box.attach, (Vec2{-30, 30}));
}

TEST(NoteBoxes, Wrapping) {
    EXPECT_EQ(wrapNote(""), std::vector<std::string>{""});
    EXPECT_EQ(wrapNote("  \t "), std::vector<std::string>{""});
    // The first line has 19 characters; "the" would make it 23.
    EXPECT_EQ(wrapNote("A rope bridge spans the chasm here"),
              (std::vector<std::string>{"A rope bridge spans", "the chasm here"}));
    // A word too long for a line stays whole.
    EXPECT_EQ(wrapNote("abcdefghijklmnopqrstuvwxyz word"), (std::vector<std::string>{"abcdefghijklmnopqrstuvwxyz", "word"}));
    EXPECT_EQ(stackedNotes({note(placed("r", 0, 0, 30, 30), WallSide::West, "")})[0].box.height, 25);
}

} // namespace
} // namespace quorvel::dungeon
