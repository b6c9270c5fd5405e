// The noise that warps the soft contours, asked along a line of contour points. Points per second.
#include "quorvel/hexcrawl/render/TerrainBleedDetail.hpp"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

using namespace quorvel;

// Map coordinates in pixels, as the soft contours have them.
std::vector<double> coordinates() {
    std::mt19937_64 bits(3);
    std::uniform_real_distribution<double> coordinate(-200.0, 5000.0);
    std::vector<double> values(4096);
    for (double& x : values) x = coordinate(bits);
    return values;
}

void ValueNoise(benchmark::State& state) {
    const std::vector<double> values = coordinates();
    for (auto _ : state) {
        double sum = 0.0;
        for (std::size_t i = 0; i + 1 < values.size(); ++i)
            sum += hexcrawl::TerrainBleed::noise(values[i] * 0.01, values[i + 1] * 0.01);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(values.size() - 1));
}

} // namespace

BENCHMARK(ValueNoise);
