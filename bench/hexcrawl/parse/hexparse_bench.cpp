// Parsing hexcrawl descriptions of growing size: time per hex should stay flat.
#include <benchmark/benchmark.h>

#include <string>

#include "quorvel/hexcrawl/parse/HexDslParser.hpp"

namespace {

namespace HexDslParser = quorvel::hexcrawl::HexDslParser;

const char* const terrains[] = {"forest", "hills", "plains", "water", "marsh"};

// n hex declarations on a square-ish sheet, each with a small property block, a road every 50 hexes.
std::string hexLines(long n) {
    std::string text = "import sets/game-icons as imp\nmap hexcrawl Bench\n  coords: on\ncountry: Vel\n";
    // The smallest side whose square holds n: 10 for 100, but 317 for 100000, since 316 squared is
    // 99856. The last row can therefore be short.
    long side = 1;
    while (side * side < n) ++side;
    for (long i = 0; i < n; ++i) {
        const long q = i % side;
        const long r = i / side;
        text += "  hex " + std::to_string(q) + "," + std::to_string(r) + "\n    terrain: " + terrains[i % 5] + "\n";
        if (i % 7 == 0) text += "    label: \"Place " + std::to_string(i) + "\"\n    imp.castle: 2\n";
        if (i % 50 == 0) text += "  road: (" + std::to_string(q) + "," + std::to_string(r) + ") (r 3)\n";
    }
    return text;
}

// Zones of 100 hexes each, n hexes in all.
std::string zones(long n) {
    std::string text = "map hexcrawl\nlayer Land\n";
    // The division drops any remainder, and n below 100 gives no zones.
    for (long i = 0; i < n / 100; ++i) {
        // A hundred zones to a row, ten apart, each spanning q to q + 9 so that neighbours never
        // overlap: zone 123 runs from 230,10 to 239,19.
        const long q = (i % 100) * 10;
        const long r = (i / 100) * 10;
        text += "  zone (" + std::to_string(q) + "," + std::to_string(r) + ") (" + std::to_string(q + 9) + "," +
                std::to_string(r + 9) + ")\n    axis: qr\n    terrain: " + terrains[i % 5] + "\n    label: Zone\n";
    }
    return text;
}

// The caller builds the text beforehand, so only parsing and the bookkeeping in the loop are
// timed.
void run(benchmark::State& state, const std::string& text) {
    std::size_t hexes = 0;
    for (auto _ : state) {
        auto map = HexDslParser::parse(text);
        if (!map) state.SkipWithError(map.error().message.c_str());
        // SkipWithError does not leave the loop body, so a failed parse still gets here and must
        // not be dereferenced.
        hexes = map ? map->hexes.size() : 0;
        benchmark::DoNotOptimize(map);
    }
    // Complexity(oN) in the registrations fits the times against this N, the requested size rather
    // than the parsed count.
    state.SetComplexityN(state.range(0));
    state.counters["hexes"] = static_cast<double>(hexes);
    state.counters["bytes"] = static_cast<double>(text.size());
    // The rate is hexes times iterations over time, and kInvert turns it into time per hex: 100
    // hexes parsed 10 times in 1 ms gives 1 microsecond.
    state.counters["per_hex"] =
        benchmark::Counter(static_cast<double>(hexes), benchmark::Counter::kIsIterationInvariantRate |
                                                           benchmark::Counter::kInvert);
}

void BM_HexLines(benchmark::State& state) { run(state, hexLines(state.range(0))); }
void BM_Zones(benchmark::State& state) { run(state, zones(state.range(0))); }

BENCHMARK(BM_HexLines)->Arg(100)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(BM_Zones)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

} // namespace
