// Peak memory of a parse per input byte, for both parsers: blank lines, comment lines, long lines,
// dense rooms (or hexes) and long property blocks. The counters "peak/byte" (heap bytes held at the
// peak of one parse, less what was held before it, over the size of the description) and "alloc/byte"
// (every byte asked of operator new) should stay flat as the descriptions grow; blank and comment
// lines should cost next to nothing.
#include <benchmark/benchmark.h>

#include <vector>
#include <string>

#include "quorvel/dungeon/parse/DslParser.hpp"
#include "quorvel/hexcrawl/parse/HexDslParser.hpp"
#include "CountingAllocator.hpp"

using namespace quorvel::counting;

namespace {

using quorvel::dungeon::DslParser::parse;
namespace HexDslParser = quorvel::hexcrawl::HexDslParser;

enum Road { Dungeon, Hexcrawl };
enum Kind { BlankLines, CommentLines, LongLines, Dense, LongBlock };

// About `bytes` of description of one kind on one road; it parses without error.
std::string description(Road road, Kind kind, std::size_t bytes) {
    std::string text = road == Dungeon ? "map dungeon\nroom a 3x3\n" : "map hexcrawl\nhex 0,0\n  terrain: forest\n";
    text.reserve(bytes + 256);
    int i = 0;
    while (text.size() < bytes) {
        switch (kind) {
        case BlankLines: text += "\n"; break;
        case CommentLines: text += i % 2 ? "  # a comment\n" : "# a comment\n"; break;
        case LongLines:
            // Lines of 64 KiB: a room label or a hex label each.
            text += road == Dungeon ? "room r" + std::to_string(i) + " 3x3\n  label: " : "hex " + std::to_string(i) + ",1\n  label: ";
            text += std::string(1 << 16, 'x');
            text += "\n";
            break;
        case Dense:
            // The rooms stay within the dungeon's limit of 10 000 rooms for the sizes measured.
            text += road == Dungeon ? "room r" + std::to_string(i) + " 3x3 pos: " + std::to_string(i % 100 * 4) + "," +
                                          std::to_string(i / 100 * 4) + "\n  label: Room " + std::to_string(i) + "\n"
                                    : "hex " + std::to_string(i % 1000) + "," + std::to_string(i / 1000) +
                                          "\n  terrain: hills\n  label: Hex " + std::to_string(i) + "\n";
            break;
        case LongBlock:
            // One block of property lines that each replace the one before.
            text += "  label: a label\n";
            break;
        }
        ++i;
    }
    return text;
}

bool parses(Road road, const std::string& text) {
    if (road == Dungeon) return parse(text).has_value();
    return HexDslParser::parse(text).has_value();
}

void BM_ParsePeakMemory(benchmark::State& state) {
    const auto road = static_cast<Road>(state.range(0));
    const auto kind = static_cast<Kind>(state.range(1));
    const std::string text = description(road, kind, static_cast<std::size_t>(state.range(2)));
    std::size_t most = 0;
    std::size_t all = 0;
    for (auto _ : state) {
        const std::size_t before = held.load();
        peak.store(before);
        asked.store(0);
        if (!parses(road, text)) state.SkipWithError("the description does not parse");
        most = std::max(most, peak.load() - before);
        all = std::max(all, asked.load());
    }
    const double size = static_cast<double>(text.size());
    state.counters["peak/byte"] = static_cast<double>(most) / size;
    state.counters["alloc/byte"] = static_cast<double>(all) / size;
    state.counters["bytes"] = size;
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}

void sizes(benchmark::internal::Benchmark* b) {
    for (int road : {Dungeon, Hexcrawl})
        for (int kind : {BlankLines, CommentLines, LongLines, Dense, LongBlock})
            // A dungeon holds at most 10 000 rooms, some 400 KB of dense rooms.
            for (long bytes : road == Dungeon && kind == Dense ? std::vector<long>{1L << 16, 1L << 18}
                                                               : std::vector<long>{1L << 18, 1L << 20, 1L << 22})
                b->Args({road, kind, bytes});
    b->ArgNames({"road", "kind", "bytes"});
}
BENCHMARK(BM_ParsePeakMemory)->Apply(sizes)->Unit(benchmark::kMillisecond);

} // namespace
