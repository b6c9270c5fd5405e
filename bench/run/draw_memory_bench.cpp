// Peak heap of a whole draw, description text to SVG text, for dungeons and hexcrawls of growing size.
// "peak" is the most the run holds at once (less what was held before it), "peak/room" or "peak/hex"
// that over the map's size: it should stay flat as the maps grow; "peak/picture" that over the SVG's size.
#include "quorvel/icons/IconFetcher.hpp"
#include "quorvel/run/DrawMap.hpp"
#include "BenchMaps.hpp"
#include "CountingAllocator.hpp"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

using namespace quorvel::counting;

namespace {

void drawPeak(benchmark::State& state, const std::string& text, double units, const char* perUnitName) {
    std::size_t most = 0, picture = 0;
    for (auto _ : state) {
        const std::size_t before = held.load();
        peak.store(before);
        auto svg = quorvel::run::drawMap(text, quorvel::icons::IconFetcher::none());
        if (!svg) {
            state.SkipWithError(svg.error().c_str());
            break;
        }
        benchmark::DoNotOptimize(svg->data());
        most = std::max(most, peak.load() - before);
        picture = svg->size();
    }
    state.counters["peak"] = static_cast<double>(most);
    state.counters[perUnitName] = static_cast<double>(most) / units;
    state.counters["peak/picture"] = picture == 0 ? 0.0 : static_cast<double>(most) / static_cast<double>(picture);
}

void dungeonPeak(benchmark::State& state) {
    const int rooms = static_cast<int>(state.range(0));
    drawPeak(state, quorvel::bench::dungeonOf(rooms), rooms, "peak/room");
}
BENCHMARK(dungeonPeak)->Arg(30)->Arg(300)->Arg(1000)->Unit(benchmark::kMillisecond);

void hexcrawlPeak(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    drawPeak(state, quorvel::bench::hexcrawlOf(side), static_cast<double>(side) * side, "peak/hex");
}
BENCHMARK(hexcrawlPeak)->Arg(30)->Arg(100)->Arg(300)->Unit(benchmark::kMillisecond);

// The picture is nearly all soft terrain here, so "peak/picture" shows how many copies of it a draw
// holds at once.
void softStripesPeak(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    drawPeak(state, quorvel::bench::softStripesOf(side), static_cast<double>(side) * side, "peak/hex");
}
BENCHMARK(softStripesPeak)->Arg(100)->Arg(300)->Unit(benchmark::kMillisecond);

} // namespace
