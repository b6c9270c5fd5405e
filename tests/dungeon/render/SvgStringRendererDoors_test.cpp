/*
 * Checks the SVG text of doors in their three forms: symbols, sliding panels and hinged leaves.
 * The tests build a door with makeDoor, adjust a field or two, and compare what S::door returns,
 * which depends on type, swing, angle and span together. Hinged doors are also checked one step
 * earlier, through the leaves that S::SwingGeometry::forDoor computes. Most doors sit at (100,
 * 200), so expected coordinates can be read as offsets from that point.
 */
#include "quorvel/dungeon/render/SvgStringRendererDetail.hpp"

#include "dungeon/render/SvgTestSupport.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::HasSubstr;
using ::testing::Not;

namespace quorvel::dungeon {
namespace {

namespace S = SvgStringRenderer;
using namespace testing;
using model::DoorSwing;
using model::DoorType;
using dungeon::RenderedDoor;

// Fields not given here, such as facing, doubleLeaf and the room names, keep the defaults of
// RenderedDoor, and tests that need them set them afterwards.
RenderedDoor makeDoor(double x, double y, double angle, double span, DoorType type = DoorType::Open,
                      DoorSwing swing = DoorSwing::Default) {
    RenderedDoor d;
    d.at = {x, y};
    d.angle = angle;
    d.span = span;
    d.doorType = type;
    d.swing = swing;
    return d;
}

TEST(SvgDoors, SymbolDoorOfOneSquare) {
    const std::string use = "<use href=\"#door-closed\" x=\"85\" y=\"185\" width=\"30\" height=\"30\" "
                            "preserveAspectRatio=\"none\" transform=\"rotate(90,100,200)\"/>";
    // Fractions are dropped, not rounded: 100.7 becomes 100, and the symbol starts half a square
    // before it, at 85.
    EXPECT_EQ(S::door(makeDoor(100.7, 200.2, 90, 30, DoorType::Closed)),
              "<use href=\"#door-closed\" x=\"85\" y=\"185\" width=\"30\" height=\"30\" "
              "preserveAspectRatio=\"none\" transform=\"rotate(90,100,200)\"/>");
    // A span of 30.9 still counts as one square and gives the same symbol.
    EXPECT_EQ(S::door(makeDoor(100, 200, 90, 30.9, DoorType::Closed)), use);
}

TEST(SvgDoors, WiderSymbolDoorsAreInlineShapes) {
    // Half the span on each side of 100 gives 70..130. The posts are 4 wide and lie inside the
    // gap, hence 126 for the right one.
    EXPECT_EQ(S::door(makeDoor(100, 200, 0, 60)),
              "<g transform=\"rotate(0,100,200)\"><rect x=\"70\" y=\"197\" width=\"60\" height=\"6\" fill=\"white\"/>"
              "<rect x=\"70\" y=\"196\" width=\"4\" height=\"8\" fill=\"#333\"/>"
              "<rect x=\"126\" y=\"196\" width=\"4\" height=\"8\" fill=\"#333\"/></g>");
    // Half of 45 is cut to 22, so the shape starts at 100 - 22 = 78.
    EXPECT_THAT(S::door(makeDoor(100, 200, 0, 45, DoorType::Closed)), HasSubstr("<rect x=\"78\" y=\"197\" width=\"45\""));
    // Sliding doors wider than a square are drawn as symbols.
    EXPECT_EQ(S::door(makeDoor(100, 200, 0, 60, DoorType::Open, DoorSwing::SlideLeft)), S::door(makeDoor(100, 200, 0, 60)));
}

TEST(SvgDoors, SecretAndLockedSymbolDoors) {
    const std::string secret = S::door(makeDoor(100, 200, 0, 60, DoorType::Secret));
    // No white gap may appear, since an opening in the wall would give the secret door away.
    EXPECT_THAT(secret, Not(HasSubstr("fill=\"white\"")));
    EXPECT_THAT(secret, HasSubstr("<line x1=\"70\" y1=\"200\" x2=\"130\" y2=\"200\" stroke=\"#888\""));
    EXPECT_THAT(secret, HasSubstr("</g>\n<text x=\"100\" y=\"194\""));
    // On an upright door the letter clears the upper end: 200 - 15 - 6 = 179, against 194 for the
    // level door above.
    EXPECT_THAT(S::door(makeDoor(100, 200, 90, 30, DoorType::Secret)), HasSubstr("<text x=\"100\" y=\"179\""));
    const std::string locked = S::door(makeDoor(100, 200, 0, 30, DoorType::Locked));
    EXPECT_THAT(locked, HasSubstr("\"/>\n" + S::padlock({100, 200})));
    // The shackle is drawn twice, a wide white stroke under a thin dark one, which keeps it
    // readable on a dark door.
    EXPECT_EQ(S::padlock({100, 200}),
              "<g class=\"padlock\"><path d=\"M 97.5,198.5 V 196.0 A 2.5,2.5 0 0,1 102.5,196.0 V 198.5\" fill=\"none\" "
              "stroke=\"white\" stroke-width=\"3.2\"/><path d=\"M 97.5,198.5 V 196.0 A 2.5,2.5 0 0,1 102.5,196.0 V 198.5\" "
              "fill=\"none\" stroke=\"#333\" stroke-width=\"1.4\"/><rect x=\"96.0\" y=\"198.5\" width=\"8\" height=\"6\" "
              "rx=\"1\" fill=\"#333\" stroke=\"white\" stroke-width=\"0.8\"/><circle cx=\"100.0\" cy=\"201.2\" r=\"1\" "
              "fill=\"white\"/></g>");
}

TEST(SvgDoors, OpenSlidingDoor) {
    EXPECT_EQ(S::door(makeDoor(100, 200, 0, 30, DoorType::Open, DoorSwing::SlideLeft)),
              "<rect x=\"85.0\" y=\"198.0\" width=\"30.0\" height=\"4\" fill=\"white\"/>\n"
              "<rect x=\"55.0\" y=\"197.0\" width=\"30.0\" height=\"6.0\" fill=\"white\" stroke=\"#333\" stroke-width=\"0.8\"/>\n"
              "<circle cx=\"70.0\" cy=\"200.0\" r=\"1.6\" fill=\"white\" stroke=\"#333\" stroke-width=\"0.8\"/>\n"
              "<polygon points=\"85.0,195.0 85.0,205.0 80.0,200.0\" fill=\"#333\" stroke=\"white\" stroke-width=\"0.6\"/>");
}

TEST(SvgDoors, ClosedAndSecretSlidingDoors) {
    const std::string closed = S::door(makeDoor(100, 200, 90, 30, DoorType::Locked, DoorSwing::SlideRight));
    EXPECT_EQ(countOf(closed, "\n"), 3u);
    // On an upright door, sliding right means moving down the page: the outline of the moved panel
    // starts at the lower end of the gap, 200 + 15 = 215.
    EXPECT_THAT(closed, HasSubstr("<rect x=\"97.0\" y=\"215.0\" width=\"6.0\" height=\"30.0\" fill=\"none\""));
    EXPECT_THAT(closed, HasSubstr(S::padlock({100, 200})));
    EXPECT_THAT(closed, HasSubstr("<polygon points=\"95.0,215.0 105.0,215.0 100.0,220.0\""));
    const std::string secret = S::door(makeDoor(100, 200, 0, 30, DoorType::Secret, DoorSwing::SlideRight));
    // The line is built here from an ordinary door at the same place, so it may depend on
    // position, angle and span but not on the type or swing.
    EXPECT_EQ(secret.rfind(S::secretLine(makeDoor(100, 200, 0, 30)) + "\n", 0), 0u);
    EXPECT_THAT(secret, HasSubstr("fill=\"#888\" stroke=\"white\""));
    EXPECT_EQ(secret.substr(secret.size() - 9), ">S</text>");
}

TEST(SvgDoors, HingedLeaves) {
    auto d = makeDoor(100, 200, 0, 30, DoorType::Open, DoorSwing::Inside);
    d.facing = 1;
    auto leaves = S::SwingGeometry::forDoor(d);
    ASSERT_EQ(leaves.size(), 1u);
    EXPECT_EQ(leaves[0].hinge, (support::Vec2{85, 200}));
    EXPECT_EQ(leaves[0].closedEnd, (support::Vec2{115, 200}));
    // The leaf is drawn half open, at 45 degrees, so its free end is 30 * 0.7071 = 21.21 from the
    // hinge in both directions.
    EXPECT_DOUBLE_EQ(leaves[0].openEnd.x, 85 + 0.7071067811865476 * 30);
    EXPECT_DOUBLE_EQ(leaves[0].openEnd.y, 200 + 0.7071067811865476 * 30);
    EXPECT_EQ(leaves[0].sweep, 0);
    d.facing = -1;
    // Turning the facing around moves the leaf to the other side of the wall, and the sweep flag
    // has to change with it or the arc would bend the wrong way.
    EXPECT_EQ(S::SwingGeometry::forDoor(d)[0].sweep, 1);
    EXPECT_LT(S::SwingGeometry::forDoor(d)[0].openEnd.y, 200);
    d.swing = DoorSwing::Outside;
    // Outside reverses the side once more, so with facing still -1 the leaf is back below the
    // wall.
    EXPECT_GT(S::SwingGeometry::forDoor(d)[0].openEnd.y, 200);

    d.doubleLeaf = true;
    leaves = S::SwingGeometry::forDoor(d);
    ASSERT_EQ(leaves.size(), 2u);
    // Each leaf takes half of the span. They are hinged at opposite ends and their closed ends
    // meet at x = 100.
    EXPECT_EQ(leaves[0].radius, 15);
    EXPECT_EQ(leaves[1].hinge, (support::Vec2{115, 200}));
    EXPECT_EQ(leaves[1].closedEnd, (support::Vec2{100, 200}));
}

TEST(SvgDoors, HingedDoors) {
    auto d = makeDoor(100, 200, 0, 30, DoorType::Open, DoorSwing::Inside);
    d.doubleLeaf = true;
    const std::string open = S::door(d);
    EXPECT_EQ(open.rfind("<rect x=\"85.0\" y=\"198.0\" width=\"30.0\" height=\"4.0\" fill=\"white\"/>\n"
                         "<path class=\"door-swing-clear\" d=\"M 85.0,200.0 L ",
                         0),
              0u);
    EXPECT_EQ(countOf(open, "door-swing-clear"), 2u);
    EXPECT_EQ(countOf(open, "r=\"1.6\" fill=\"white\""), 2u);

    // Starting from a new door also resets doubleLeaf, so a single leaf is drawn.
    d = makeDoor(100, 200, 90, 30, DoorType::Locked, DoorSwing::Outside);
    const std::string locked = S::door(d);
    EXPECT_EQ(locked.rfind("<rect x=\"97.0\" y=\"185.0\" width=\"6.0\" height=\"30.0\" fill=\"white\"/>", 0), 0u);
    EXPECT_THAT(locked,
        HasSubstr("<rect x=\"98.0\" y=\"187.0\" width=\"4.0\" height=\"26.0\" fill=\"#333\"/>\n" +
                                     S::padlock({100, 200})));
    EXPECT_THAT(locked, HasSubstr("stroke-dasharray=\"2,2\"/>"));

    // Position, angle and swing stay as for the locked door, so the differences below come from
    // the type alone.
    d.doorType = DoorType::Secret;
    const std::string secret = S::door(d);
    EXPECT_THAT(secret, Not(HasSubstr("door-swing-clear")));
    EXPECT_THAT(secret, Not(HasSubstr("<rect")));
    EXPECT_THAT(secret, HasSubstr("stroke=\"#888\" stroke-width=\"0.6\" stroke-dasharray=\"2,2\"/>"));
}

TEST(SvgDoors, OddAnglesAreDrawnAsHorizontalDoors) {
    // A symbol is turned by the true angle, whereas the leaves of a hinged door know just upright
    // and level, and 45 degrees counts as level.
    EXPECT_THAT(S::door(makeDoor(100, 200, 45, 30)), HasSubstr("transform=\"rotate(45,100,200)\""));
    const auto leaves = S::SwingGeometry::forDoor(makeDoor(100, 200, 45, 30, DoorType::Open, DoorSwing::Inside));
    EXPECT_FALSE(leaves[0].vertical);
}

TEST(SvgDoors, ZeroSpanLeafStaysFinite) {
    // With no span the hinge and the closed end are the same point, so dividing by the length of
    // the leaf would be 0/0.
    const std::string text = S::door(makeDoor(10, 10, 0, 0, DoorType::Closed, DoorSwing::Inside));
    EXPECT_THAT(text, Not(HasSubstr("NaN")));
}

} // namespace
} // namespace quorvel::dungeon
