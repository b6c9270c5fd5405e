// The same picture from every converter: a PNG drawn by Inkscape holds the marks rsvg-convert draws
// (doors, windows, stairs, ladders: everything drawn with <use>), which Inkscape 1.2 leaves out when
// it is handed the SVG as written.
//
// These run the real converters. A missing Inkscape fails them rather than skipping them, since the
// test set-up installs it; set QUORVEL_SKIP_INKSCAPE_TESTS=1 to leave them out on a machine that
// cannot have it.
#include "PngPixels.hpp"
#include "RunQuorvel.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <sstream>

using namespace quorvel::testing;

namespace {

std::optional<std::filesystem::path> onSearchPath(const std::string& program) {
    std::istringstream path(std::getenv("PATH") ? std::getenv("PATH") : "");
    for (std::string folder; std::getline(path, folder, ':');) {
        const auto candidate = std::filesystem::path(folder.empty() ? "." : folder) / program;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return std::nullopt;
}

// Where the marks are: how many pixels darker than light grey (the grid, the paper and the window panes
// are lighter; walls, doors, stairs, ladders, window frames and text are darker) fall in each cell of
// a grid laid over the picture.
constexpr unsigned gridCells = 8;
constexpr std::uint8_t markGrey = 200;

std::vector<int> marksPerCell(const PngPixels& pixels) {
    std::vector<int> counts(std::size_t{gridCells} * gridCells);
    for (unsigned y = 0; y < pixels.height; ++y)
        for (unsigned x = 0; x < pixels.width; ++x)
            if (pixels.grey[std::size_t{y} * pixels.width + x] < markGrey)
                ++counts[std::size_t{y * gridCells / pixels.height} * gridCells + x * gridCells / pixels.width];
    return counts;
}

// The description drawn to PNG with only `converter` on the search path.
PngPixels drawnBy(const std::filesystem::path& converter, const std::string& description) {
    TempFolder work;
    const auto bin = work.path() / "bin";
    std::filesystem::create_directories(bin);
    std::filesystem::create_symlink(converter, bin / converter.filename());
    writeFileBytes(work.path() / "map.txt", description);
    const auto r = runQuorvel({"map.txt", "out.png"},
                              {.workDir = work.path(), .extraEnv = {"PATH=" + bin.string()}});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "Written to out.png\n");
    return readPng(readFileBytes(work.path() / "out.png"));
}

// Every door kind, windows, a ladder and stairs: all drawn with <use>.
const std::string marks = R"(map building "Marks"
  labels: inline

room hall 6x4 pos: 0,0
  window: n, w
  ladder: down 1,1

room kitchen 4x4 pos: 9,0
  window: e
  stairs: down south

room store 4x3 pos: 9,7
  stairs: up north

room rooms 6x4 pos: 0,7
  window: s

connect:
  from: hall
    door:
      type: open
  to: kitchen

connect:
  from: kitchen
  to: store
    door:
      type: closed

connect:
  from: hall
  to: rooms
    door:
      type: locked

connect:
  from: rooms
    door:
      type: secret
  to: store
)";

} // namespace

TEST(PngConverters, InkscapeDrawsTheMarksRsvgConvertDraws) {
    if (std::getenv("QUORVEL_SKIP_INKSCAPE_TESTS")) GTEST_SKIP() << "QUORVEL_SKIP_INKSCAPE_TESTS is set";
    const auto inkscape = onSearchPath("inkscape");
    const auto rsvg = onSearchPath("rsvg-convert");
    ASSERT_TRUE(inkscape) << "inkscape is not installed: install it (apt-get install inkscape), or set "
                             "QUORVEL_SKIP_INKSCAPE_TESTS=1 to leave these tests out";
    ASSERT_TRUE(rsvg) << "rsvg-convert is not installed: install it (apt-get install librsvg2-bin), or set "
                         "QUORVEL_SKIP_INKSCAPE_TESTS=1 to leave these tests out";
    const PngPixels byRsvg = drawnBy(*rsvg, marks);
    const PngPixels byInkscape = drawnBy(*inkscape, marks);
    ASSERT_EQ(byInkscape.width, byRsvg.width);
    ASSERT_EQ(byInkscape.height, byRsvg.height);
    const auto expected = marksPerCell(byRsvg);
    const auto got = marksPerCell(byInkscape);
    // The two draw edges and letters a little differently; a missing door or window is far more.
    for (std::size_t cell = 0; cell < expected.size(); ++cell)
        EXPECT_LE(std::abs(got[cell] - expected[cell]), 8 + expected[cell] / 50)
            << "cell " << cell % gridCells << "," << cell / gridCells << ": inkscape drew " << got[cell]
            << " dark pixels, rsvg-convert " << expected[cell];
}
