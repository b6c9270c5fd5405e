// Tracing the contour loops of the terrain regions of a map: the step every sharp fill, soft
// contour, clip path and decoration tile starts from. Time per boundary edge, for the tracer and for
// the hash-map tracer the tests keep as its reference.
#include "quorvel/hexcrawl/render/HexGrid.hpp"
#include "quorvel/hexcrawl/render/TerrainBleed.hpp"
#include "hexcrawl/render/ReferenceLoopTracer.hpp"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

using namespace quorvel;

// A square-ish map of n hexes in blobs of six terrains: many regions with holes and islands.
std::vector<model::Hex> hexesOf(int n) {
    const int side = std::max(1, static_cast<int>(std::sqrt(static_cast<double>(n))));
    constexpr model::Terrain terrains[] = {model::Terrain::Plains, model::Terrain::Forest, model::Terrain::Hills,
                                           model::Terrain::Water,  model::Terrain::Mountains, model::Terrain::Swamp};
    std::vector<model::Hex> hexes;
    hexes.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const int r = i / side, col = i % side;
        model::Hex& h = hexes.emplace_back();
        h.r = r;
        h.q = col - r / 2;
        h.terrain = terrains[((col / 5) * 7 + (r / 4) * 3 + (col * r) % 5) % 6];
    }
    return hexes;
}

template <auto trace> void traceRegionLoops(benchmark::State& state) {
    const std::vector<model::Hex> hexes = hexesOf(static_cast<int>(state.range(0)));
    const hexcrawl::HexGrid grid(hexes);
    std::vector<std::vector<hexcrawl::TerrainBleed::Edge>> edges;
    std::size_t edgeCount = 0;
    for (const hexcrawl::Region& region : grid.regions()) {
        edges.push_back(hexcrawl::TerrainBleed::boundaryEdges(
            region.cells(), [&](std::int32_t q, std::int32_t r) { return region.contains(q, r); }));
        edgeCount += edges.back().size();
    }
    for (auto _ : state)
        for (const auto& regionEdges : edges) benchmark::DoNotOptimize(trace(regionEdges));
    state.counters["regions"] = static_cast<double>(edges.size());
    state.counters["edges"] = static_cast<double>(edgeCount);
    state.counters["time_per_edge"] = benchmark::Counter(static_cast<double>(edgeCount),
                                                         benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

} // namespace

BENCHMARK(traceRegionLoops<&quorvel::hexcrawl::TerrainBleed::traceLoops>)
    ->Name("traceRegionLoops")
    ->ArgName("hexes")
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(traceRegionLoops<&quorvel::hexcrawl::hextest::referenceTraceLoops>)
    ->Name("traceRegionLoopsReference")
    ->ArgName("hexes")
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);
