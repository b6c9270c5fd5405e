// The farthest hexes a map may hold are drawn by the real rsvg-convert where they stand, and one
// further is refused: the bound of the drawn area is where viewers still place things exactly.
#include "run/PngPixels.hpp"
#include "run/RunQuorvel.hpp"

#include "quorvel/furniture/MapFurniture.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

using namespace quorvel::testing;

namespace {

std::string hexAt(const std::string& coordinates) {
    return "map hexcrawl\n  blur: off\n  compass: tr\nhex " + coordinates + "\n  terrain: forest\n  label: Far\n";
}

// The description drawn to PNG by the first converter on the search path, rsvg-convert here.
PngPixels drawn(const std::string& description) {
    TempFolder work;
    writeFileBytes(work.path() / "map.txt", description);
    const auto r = runQuorvel({"map.txt", "out.png"}, {.workDir = work.path()});
    EXPECT_EQ(r.status, 0) << r.err;
    return readPng(readFileBytes(work.path() / "out.png"));
}

// Dark pixels (label, decoration, compass, the hex's edge) in each cell of a grid over the picture.
std::vector<int> marksPerCell(const PngPixels& pixels) {
    constexpr unsigned cells = 8;
    std::vector<int> counts(std::size_t{cells} * cells);
    for (unsigned y = 0; y < pixels.height; ++y)
        for (unsigned x = 0; x < pixels.width; ++x)
            if (pixels.grey[std::size_t{y} * pixels.width + x] < 200)
                ++counts[std::size_t{y * cells / pixels.height} * cells + x * cells / pixels.width];
    return counts;
}

} // namespace

TEST(HexSvgRendererArea, TheFarthestHexesDrawAsOnesNearTheOrigin) {
    // Each far hex is compared with a near one that stands at the same fraction of a pixel from its
    // view box, so the two pictures differ only where the far one is drawn out of place.
    const std::vector<std::pair<std::string, std::string>> pairs{{"161437,0", "1986,0"}, {"-161437,0", "-691,0"}};
    for (const auto& [far, near] : pairs) {
        const PngPixels farPicture = drawn(hexAt(far));
        const PngPixels nearPicture = drawn(hexAt(near));
        ASSERT_EQ(farPicture.width, nearPicture.width) << far;
        ASSERT_EQ(farPicture.height, nearPicture.height) << far;
        const auto expected = marksPerCell(nearPicture);
        const auto got = marksPerCell(farPicture);
        // A label or icon a few pixels off its place moves dozens of dark pixels between cells.
        for (std::size_t cell = 0; cell < expected.size(); ++cell)
            EXPECT_LE(std::abs(got[cell] - expected[cell]), 8) << far << ", cell " << cell;
    }
}

TEST(HexSvgRendererArea, AHexBeyondTheAreaIsRefused) {
    for (const std::string far : {"161438,0", "42000000,0", "0,48000000", "-42000000,0"}) {
        TempFolder work;
        writeFileBytes(work.path() / "map.txt", hexAt(far));
        const auto r = runQuorvel({"map.txt", "out.png"}, {.workDir = work.path()});
        EXPECT_EQ(r.status, 1) << far;
        EXPECT_EQ(r.err, quorvel::furniture::MapFurniture::tooFarMessage("hex " + far) + "\n");
        EXPECT_FALSE(std::filesystem::exists(work.path() / "out.png")) << far;
    }
}
