/*
 * Checks that withPicture sizes the plan to include the legend, then widens the picture around it
 * for notes that stick out, and settles the boxes of those notes.
 */
#include "LayoutFixtures.hpp"
#include "quorvel/dungeon/layout/PictureExtent.hpp"

#include <gtest/gtest.h>

namespace quorvel::dungeon {
namespace {

using namespace fixtures;

RenderedMap plainMap() {
    RenderedMap m;
    m.labelStyle = model::LabelStyle::Inline;
    return m;
}

TEST(PictureExtent, TheLegendAndNotesWidenThePicture) {
    RenderedMap m = plainMap();
    EXPECT_EQ(withPicture(m).picture, (PixelBox{-60, -60, 520, 420}));
    m.labelStyle = model::LabelStyle::Legend;
    for (const char* n : {"a", "b", "c"}) m.rooms.push_back(placed(n, 0, 0, 60, 60));
    EXPECT_EQ(legendHeight(m), 86.0);
    // The boxes are x, y, width and height: the legend adds its 86 to the height, 420 + 86 = 506.
    EXPECT_EQ(withPicture(m).plan, (PixelBox{-60, -60, 520, 506}));
    EXPECT_EQ(withPicture(m).picture, withPicture(m).plan);

    RenderedMap n = plainMap();
    // A west note of a room at x 80 lands at 80 - 30 - 160 = -110, 50 left of the plan.
    n.notes.push_back(RenderedNote{placed("r", 80, 100, 60, 60), model::WallSide::West, "x", {}});
    const RenderedMap settled = withPicture(n);
    EXPECT_EQ(settled.plan, (PixelBox{-60, -60, 520, 420}));
    // The right edge stays at 460, so the width grows by the same 50 to 570.
    EXPECT_EQ(settled.picture, (PixelBox{-110, -60, 570, 420}));
    EXPECT_EQ(settled.notes[0].box.x, -110);
}

} // namespace
} // namespace quorvel::dungeon
