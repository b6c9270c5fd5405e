// Rendering hexcrawl maps of growing size, soft and sharp: time and output bytes per hex.
#include "quorvel/icons/IconFetcher.hpp"
#include "quorvel/hexcrawl/render/HexSvgRenderer.hpp"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

using namespace quorvel;

// A square-ish map of n hexes: bands of terrain broken by blobs, a few countries, a road and a
// river every twenty rows, a labelled hex now and then.
model::HexcrawlMap mapOf(int n, bool soft) {
    model::HexcrawlMap map;
    map.blur = soft;
    map.coords = true;
    map.compass = model::Compass{model::Corner::TopRight, 0.0};
    map.scale = model::MapScale{6.0, "mi", model::Corner::BottomLeft};
    // Rounded down, and at least 1 because the loop below divides by it.
    const int side = std::max(1, static_cast<int>(std::sqrt(static_cast<double>(n))));
    constexpr model::Terrain terrains[] = {model::Terrain::Plains, model::Terrain::Forest, model::Terrain::Hills,
                                         model::Terrain::Water,  model::Terrain::Mountains, model::Terrain::Swamp};
    for (int i = 0; i < n; ++i) {
        const int r = i / side, col = i % side;
        model::Hex h;
        h.r = r;
        // Shifting q back by half the row keeps the sheet upright instead of slanting: column 0 of
        // row 5 has q = -2.
        h.q = col - r / 2;
        // The first two terms are constant within patches of 5 by 4 hexes, and the last varies
        // from hex to hex to roughen them. Column 12, row 9 gives 14 + 6 + 3 = 23, so index 5,
        // Swamp.
        const int blob = ((col / 5) * 7 + (r / 4) * 3 + (col * r) % 5) % 6;
        h.terrain = terrains[blob];
        // Countries fill every third 12 by 12 block along a row, and the four names recur in
        // separate blocks.
        if ((col / 12 + r / 12) % 3 == 0) h.country = model::CountryAssign{model::CountryAssign::In{"Realm " + std::to_string((col / 12) % 4)}};
        if (i % 97 == 0) h.label = "Place " + std::to_string(i);
        if (i % 211 == 0) h.icons = {{"game", "tower", {1, 1}}};
        map.hexes.push_back(std::move(h));
    }
    // Rounded up to count a partly filled last row: 100000 hexes at side 316 need 317 rows.
    const int rows = (n + side - 1) / side;
    for (int r = 0; r < rows; r += 20) {
        for (int col = 0; col + 1 < side; ++col) {
            model::HexEdge e;
            e.q1 = col - r / 2;
            e.r1 = r;
            e.q2 = col + 1 - r / 2;
            e.r2 = r;
            e.kind = model::EdgeKind::Road;
            // All the edges of one road share its row number as their order.
            e.order = r;
            e.name = "Road " + std::to_string(r);
            map.edges.push_back(e);
        }
    }
    // The first river is at column 10, so the 100-hex map, whose side is 10, has none.
    for (int c = 10; c < side; c += 40) {
        for (int r = 0; r + 1 < rows; ++r) {
            model::HexEdge e;
            e.q1 = c - r / 2;
            e.r1 = r;
            // The row shift grows on every second row, so q stays or drops by one and the ends
            // remain neighbours: from column 10 the river goes 10,0 to 10,1 to 9,2.
            e.q2 = c - (r + 1) / 2;
            e.r2 = r + 1;
            e.kind = model::EdgeKind::River;
            // The offset keeps river orders apart from the roads' row numbers at the sizes
            // measured.
            e.order = 100000 + c;
            map.edges.push_back(e);
        }
    }
    return map;
}

void renderHexcrawl(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const bool soft = state.range(1) != 0;
    // Built once before the loop, so making the map is not timed.
    const model::HexcrawlMap map = mapOf(n, soft);
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::string svg = hexcrawl::HexSvgRenderer::render(map, icons::IconFetcher::none(), std::nullopt, {});
        bytes = svg.size();
        benchmark::DoNotOptimize(svg);
    }
    state.counters["hexes"] = n;
    state.counters["bytes_per_hex"] = static_cast<double>(bytes) / n;
    state.counters["time_per_hex"] =
        benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

} // namespace

// The argument order must match range(0) and range(1) in renderHexcrawl; the product gives six
// runs, each size sharp and soft.
BENCHMARK(renderHexcrawl)
    ->ArgNames({"hexes", "soft"})
    ->ArgsProduct({{100, 10000, 100000}, {0, 1}})
    ->Unit(benchmark::kMillisecond);
