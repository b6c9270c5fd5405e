/*
 * Drives the corridor side of the SVG renderer on small hand-made plans and compares the text it
 * returns with lines written out here. Most tests build a list of CorridorRect pieces, index it
 * and ask for the walls of one piece, which come out cut wherever another piece lies across them.
 * Two randomised tests set those cuts against a slower count or a search through every piece. The
 * rest cover grid lines, corridors made of cells, and thick walls, where the order in which rooms
 * are drawn again matters.
 */
#include "quorvel/dungeon/render/SvgStringRendererDetail.hpp"

#include "dungeon/render/DrawnStep.hpp"
#include "dungeon/render/SvgTestSupport.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <random>

using ::testing::HasSubstr;

namespace quorvel::dungeon {
namespace {

namespace S = SvgStringRenderer;
using namespace testing;
using dungeon::CorridorRect;

// Coordinates are int so that std::to_string gives them without decimals; the comparison is
// character by character, so a double here would print as 30.000000 and match nothing.
std::string hline(int x1, int x2, int y) {
    return "<line x1=\"" + std::to_string(x1) + "\" y1=\"" + std::to_string(y) + "\" x2=\"" + std::to_string(x2) +
           "\" y2=\"" + std::to_string(y) + "\" stroke=\"#333\" stroke-width=\"1.5\"/>";
}

// The ends run from the smaller y to the larger, as the renderer writes them; swapping y1 and y2
// would describe the same line but fail the comparison.
std::string vline(int x, int y1, int y2) {
    return "<line x1=\"" + std::to_string(x) + "\" y1=\"" + std::to_string(y1) + "\" x2=\"" + std::to_string(x) +
           "\" y2=\"" + std::to_string(y2) + "\" stroke=\"#333\" stroke-width=\"1.5\"/>";
}

// Builds a fresh index over the same list that is handed to corridorWalls, because i and the index
// both refer to positions in that list.
std::vector<std::string> wallsOf(const std::vector<CorridorRect>& all, std::size_t i) {
    const S::PieceIndex index(all);
    return S::corridorWalls(all, index, i);
}

// The piece starts at x = 30 and is 90 wide, so both walls run from 30 to 120, at its top y = 60
// and its bottom 60 + 30 = 90. It is no jog, so its two short ends stay open.
TEST(SvgCorridors, StraightPieceHasTwoFullWalls) {
    const std::vector<CorridorRect> all{{30, 60, 90, 30, true, false}};
    EXPECT_EQ(wallsOf(all, 0), (std::vector<std::string>{hline(30, 120, 60), hline(30, 120, 90)}));
    EXPECT_EQ(drawn(S::corridorFloor, all[0]), "<rect x=\"30\" y=\"60\" width=\"90\" height=\"30\" fill=\"white\"/>");
}

TEST(SvgCorridors, CrossingPiecesOpenEachOther) {
    // The upright piece covers x 30 to 60 across the full height of the level one, so each level
    // wall loses its middle and leaves 0 to 30 and 60 to 90.
    const std::vector<CorridorRect> all{{0, 30, 90, 30, true, false}, {30, 0, 30, 90, false, false}};
    EXPECT_EQ(wallsOf(all, 0),
              (std::vector<std::string>{hline(0, 30, 30), hline(60, 90, 30), hline(0, 30, 60), hline(60, 90, 60)}));
    // Seen from the upright piece the cut is the same: its walls at x = 30 and x = 60 both lose y
    // 30 to 60, which makes two stretches each.
    EXPECT_EQ(wallsOf(all, 1).size(), 4u);
}

// A wall is opened only by a piece that has it strictly inside. A copy of a has the walls y = 0
// and y = 30 on its own edges, so neither is cut.
TEST(SvgCorridors, RepeatsAndTouchingPiecesKeepTheirWalls) {
    const CorridorRect a{0, 0, 60, 30, true, false};
    EXPECT_EQ(wallsOf({a, a}, 0).size(), 2u);
    // Sharing only the edge y = 30.
    EXPECT_EQ(wallsOf({a, CorridorRect{0, 30, 60, 30, true, false}}, 0).size(), 2u);
}

TEST(SvgCorridors, Slivers) {
    // Without other pieces the wall stays in one stretch.
    EXPECT_TRUE(S::openIntervals(0, 10, 5, true, {}).size() == 1);
    const CorridorRect q{0.4, 0, 100, 10, true, false};
    // 0..0.4 is left open but is too short to draw.
    EXPECT_TRUE(S::openIntervals(0, 50, 5, true, {&q}).empty());
}

// The open stretches of a wall against a count of the whole units no other piece covers, for few and
// for many crossing pieces (the stretches are sorted two ways, by the count of them), with the lists
// of one call handed on to the next.
TEST(SvgCorridors, OpenStretchesAreTheUncoveredUnits) {
    // The fixed seed repeats the same 300 trials on each run with the same standard library, so a
    // trial number in a failure message can be looked up again.
    std::mt19937 gen(15);
    std::uniform_int_distribution<int> start(-10, 100), length(0, 30);
    // Declared outside the loop on purpose: each call receives the lists as the last one left
    // them, so a stretch that is not cleared away shows up as a mismatch in the next trial.
    std::vector<std::pair<double, double>> covered, open;
    for (int trial = 0; trial < 300; ++trial) {
        // Every third trial has 60 pieces, the others 0 to 6: trial 3 gets 60, trial 7 none and
        // trial 8 one.
        const int count = trial % 3 == 0 ? 60 : trial % 7;
        std::vector<CorridorRect> pieces;
        for (int i = 0; i < count; ++i) {
            // Crossing the wall at y = 5, or passing beside it.
            const double y = gen() % 4 == 0 ? 6.0 : 0.0;
            // Pieces may begin at -10 or end at 130, beyond the wall's 0 to 100, and may have no
            // width at all. Braces evaluate from left to right, so the start is drawn before the
            // length.
            pieces.push_back(CorridorRect{static_cast<double>(start(gen)), y, static_cast<double>(length(gen)), 10, true, false});
        }
        // The pointers are taken only once pieces is complete, since a push_back may move its
        // elements and leave earlier pointers dangling.
        std::vector<const CorridorRect*> others;
        for (const auto& p : pieces) others.push_back(&p);
        // One flag for each unit from u to u + 1. This is exact because the pieces begin and end
        // on whole numbers.
        std::vector<bool> free(100, true);
        for (const auto& p : pieces) {
            if (!(p.y < 5 && 5 < p.y + p.h)) continue;
            // Clamped to the wall: a piece from -10 with length 15 marks units 0 to 4. A piece of
            // width 0 marks none, so it must not split a stretch in two.
            for (int u = std::max(0, static_cast<int>(p.x)); u < std::min(100, static_cast<int>(p.x + p.w)); ++u) free[u] = false;
        }
        std::vector<std::pair<double, double>> expected;
        for (int u = 0; u < 100; ++u) {
            if (!free[u]) continue;
            // Neighbouring free units grow into one stretch: free units 0, 1 and 4 give 0 to 2 and
            // 4 to 5. A lone unit still counts, so a stretch of length 1 has to be kept.
            if (!expected.empty() && expected.back().second == u) expected.back().second = u + 1;
            else expected.emplace_back(u, u + 1);
        }
        // Both forms are checked, the one that fills the caller's lists and the one that returns
        // its result.
        S::openIntervals(0, 100, 5, true, others, covered, open);
        EXPECT_EQ(open, expected) << "trial " << trial;
        EXPECT_EQ(S::openIntervals(0, 100, 5, true, others), expected) << "trial " << trial;
    }
}

TEST(SvgCorridors, JogPieceGetsEndWallsExceptUnderNeighbours) {
    const std::string vline0 = vline(0, 30, 60);
    const std::string vline90 = vline(90, 30, 60);
    const CorridorRect jog{0, 30, 90, 30, true, true};
    // The end walls at x = 0 and x = 90 follow the two long walls, and that order is part of what
    // is compared.
    EXPECT_EQ(wallsOf({jog}, 0), (std::vector<std::string>{hline(0, 90, 30), hline(0, 90, 60), vline0, vline90}));
    // Neighbours that only touch an end leave its wall; neighbours across the ends hide them.
    EXPECT_EQ(wallsOf({CorridorRect{0, 0, 30, 60, false, false}, jog, CorridorRect{60, 30, 30, 60, false, false}}, 1),
              (std::vector<std::string>{hline(30, 90, 30), hline(0, 60, 60), vline0, vline90}));
    // The first neighbour spans x -15 to 15 and y 0 to 60, so it hides the end at x = 0 and cuts
    // the top wall up to 15. The second spans x 75 to 105 and y 30 to 90, so it hides the end at x
    // = 90 and cuts the bottom wall from 75.
    EXPECT_EQ(wallsOf({CorridorRect{-15, 0, 30, 60, false, false}, jog, CorridorRect{75, 30, 30, 60, false, false}}, 1),
              (std::vector<std::string>{hline(15, 90, 30), hline(0, 75, 60)}));
}

TEST(SvgCorridors, IndexGivesTheSameWallsAsLookingAtEveryPiece) {
    std::mt19937 gen(7);
    // Positions are multiples of 15 and lengths multiples of 30 within a small area, so that
    // pieces often cross, touch or repeat one another.
    std::uniform_int_distribution<int> pos(0, 40), len(1, 12);
    std::vector<CorridorRect> all;
    for (int i = 0; i < 400; ++i) {
        const bool horizontal = gen() % 2 == 0;
        const double x = pos(gen) * 15.0, y = pos(gen) * 15.0;
        all.push_back(horizontal ? CorridorRect{x, y, len(gen) * 30.0, 30, true, gen() % 5 == 0}
                                 : CorridorRect{x, y, 30, len(gen) * 30.0, false, gen() % 5 == 0});
    }
    all.push_back(CorridorRect{-5000, 300, 100000, 30, true, false});  // spans many buckets
    const S::PieceIndex index(all);
    for (std::size_t i = 0; i < all.size(); ++i) {
        const CorridorRect& r = all[i];
        std::vector<const CorridorRect*> others;
        for (const auto& q : all) {
            // Leaves out every piece equal to r, not just entry i. An equal piece has r's walls on
            // its own edges and could not open them anyway.
            if (!(q == r)) others.push_back(&q);
        }
        std::vector<std::string> expected;
        // lo and hi run along the wall and c is its fixed coordinate: y for a level wall, x for an
        // upright one.
        auto wall = [&](double lo, double hi, double c, bool horizontal) {
            // Every end in this test lies on a whole pixel.
            const int at = static_cast<int>(c);
            for (const auto& [a, b] : S::openIntervals(lo, hi, c, horizontal, others)) {
                const int from = static_cast<int>(a), to = static_cast<int>(b);
                expected.push_back(horizontal ? hline(from, to, at) : vline(at, from, to));
            }
        };
        // Long sides come first and the ends of a jog after them, as in corridorWalls; the lists
        // are compared in order.
        if (r.horizontal) {
            wall(r.x, r.x + r.w, r.y, true), wall(r.x, r.x + r.w, r.y + r.h, true);
            if (r.jog) wall(r.y, r.y + r.h, r.x, false), wall(r.y, r.y + r.h, r.x + r.w, false);
        } else {
            wall(r.y, r.y + r.h, r.x, false), wall(r.y, r.y + r.h, r.x + r.w, false);
            if (r.jog) wall(r.x, r.x + r.w, r.y, true), wall(r.x, r.x + r.w, r.y + r.h, true);
        }
        // Stops at the first wrong piece, since one fault in the index would otherwise be reported
        // for many of the 401 pieces.
        ASSERT_EQ(S::corridorWalls(all, index, i), expected) << i;
    }
}

TEST(SvgCorridors, CorridorGrid) {
    auto m = emptyMap();
    dungeon::RenderedCorridor c;
    // Lines fall every 30 px strictly inside a piece: the second, from 30 to 120, gets 60 and 90,
    // while the first is one cell wide and gets none. The seam at x = 30 stays without a line.
    c.rects = {CorridorRect{0, 0, 30, 30, true, false}, CorridorRect{30, 0, 90, 30, true, false}};
    m.corridors = {c};
    EXPECT_EQ(drawn(S::corridorGridStep, m),
              "<line x1=\"60\" y1=\"0\" x2=\"60\" y2=\"30\" stroke=\"#d8d8d8\" stroke-width=\"0.5\"/>\n"
              "<line x1=\"90\" y1=\"0\" x2=\"90\" y2=\"30\" stroke=\"#d8d8d8\" stroke-width=\"0.5\"/>");
}

TEST(SvgCorridors, FreeCorridorFloorAndWalls) {
    dungeon::Passages::Network n;
    // An empty network gives no text at all, not an empty group.
    EXPECT_EQ(S::freeCorridorFloor(n), "");
    EXPECT_EQ(S::freeCorridorWalls(n), "");
    // Cells are counted in steps of 30 px and listed out of order. Cells 1, 2 and 3 of row 1 must
    // merge into one rectangle from 30 to 120, while cell 5 stays alone behind the gap.
    n.cells = {{3, 1}, {1, 1}, {2, 1}, {5, 1}, {1, 2}};
    n.inner = {{2, 1, 2, 2}, {3, 1, 3, 2}, {1, 2, 2, 2}};
    // The side between corridor and room is painted over in white, 2.5 px wide and centred on the
    // line: x = 30 gives 28.75 to 31.25.
    n.roomSides = {{1, 1, 1, 2}};
    // Two unit walls that meet end to end are drawn as one line from 30 to 90.
    n.walls = {{1, 1, 2, 1}, {2, 1, 3, 1}};
    EXPECT_EQ(S::freeCorridorFloor(n),
              "<g class=\"free-corridor\">\n"
              "<rect x=\"30\" y=\"30\" width=\"90\" height=\"30\" fill=\"white\"/>\n"
              "<rect x=\"150\" y=\"30\" width=\"30\" height=\"30\" fill=\"white\"/>\n"
              "<rect x=\"30\" y=\"60\" width=\"30\" height=\"30\" fill=\"white\"/>\n"
              "<line x1=\"30\" y1=\"60\" x2=\"60\" y2=\"60\" stroke=\"#d8d8d8\" stroke-width=\"0.5\"/>\n"
              "<line x1=\"60\" y1=\"30\" x2=\"60\" y2=\"60\" stroke=\"#d8d8d8\" stroke-width=\"0.5\"/>\n"
              "<line x1=\"90\" y1=\"30\" x2=\"90\" y2=\"60\" stroke=\"#d8d8d8\" stroke-width=\"0.5\"/>\n"
              "</g>");
    EXPECT_EQ(S::freeCorridorWalls(n),
              "<rect x=\"28.75\" y=\"30\" width=\"2.50\" height=\"30\" fill=\"white\"/>\n"
              "<line x1=\"30\" y1=\"30\" x2=\"90\" y2=\"30\" stroke=\"#333\" stroke-width=\"1.5\" "
              "stroke-linecap=\"square\"/>");
    // A level side gets the same strip turned round, thin in y instead of x.
    n.roomSides = {{1, 1, 2, 1}};
    EXPECT_THAT(S::freeCorridorWalls(n), HasSubstr("<rect x=\"30\" y=\"28.75\" width=\"30\" height=\"2.50\""));
}

TEST(SvgCorridors, ThickWallsRedrawTheRoomsDeclaredAfterThem) {
    auto m = emptyMap();
    const auto a = room("a", 0, 0, 60, 60), b = room("b", 90, 0, 60, 60);
    m.rooms = {a, b};
    // Dereferencing the temporary pointer gives an lvalue that lives until the end of the
    // statement.
    EXPECT_EQ(S::thickWalls(m, *std::make_unique<S::DocumentIds>()), "");
    dungeon::RenderedWall w1, w2;
    // This wall spans x 30 to 120 and so reaches into a (0 to 60) and b (90 to 150); the second
    // one, from 100 to 200, reaches only b. Room b is listed under both and has to wait for the
    // later wall.
    w1.points = {{30, -15}, {120, -15}, {120, 15}, {30, 15}};
    w1.roomsAfter = {"a", "b"};
    w2.points = {{100, 30}, {200, 30}, {200, 40}, {100, 40}};
    w2.roomsAfter = {"b"};
    w2.index = 1;
    m.walls = {w1, w2};
    S::DocumentIds ids;
    const std::string text = S::thickWalls(m, ids);
    const std::string d1 = S::polygonPath(w1.points);
    // rfind with position 0 tests only whether the text starts with this, without searching the
    // rest.
    EXPECT_EQ(text.rfind("<path class=\"thick-wall\" d=\"" + d1 + "\" fill=\"white\"/>\r\n<path d=\"" + d1 +
                             "\" fill=\"url(#hatch)\" stroke=\"#333\" stroke-width=\"1.5\" stroke-linejoin=\"round\"/>\n",
                         0),
              0u);
    // a is cut only by the first wall and comes right after it; b after the second wall, once.
    const auto aAt = text.find(S::roomFill(a)), secondWall = text.find("thick-wall", 20), bAt = text.find(S::roomFill(b));
    // The search for the second wall starts at 20 because the first wall's class name begins at
    // offset 13 and would be found again.
    EXPECT_LT(aAt, secondWall);
    EXPECT_GT(bAt, secondWall);
    // Catches a missing room b as well as a repeated one: npos is larger than any offset and would
    // pass the comparison above.
    EXPECT_EQ(countOf(text, S::roomFill(b)), 1u);
}

} // namespace
} // namespace quorvel::dungeon
