// Parse time of dungeon descriptions of growing size, to show that it grows linearly.
#include <benchmark/benchmark.h>

#include <string>

#include "quorvel/dungeon/parse/DslParser.hpp"

namespace {

// A description of n rooms, each with a block of properties, chained by connect blocks, with a
// wall, a note and a layer block every tenth room: about 200 bytes per room.
std::string description(int n) {
    std::string text = "import games/chests as game\nmap dungeon Bench\n  labels: inline\n  compass: tr 30\n";
    for (int i = 0; i < n; ++i) {
        std::string id = "room" + std::to_string(i);
        bool layered = i % 10 == 0;
        std::string in = layered ? "  " : "";
        if (layered) text += "layer floor" + std::to_string(i / 10) + "\n  opacity: 50%\n";
        text += in + "room " + id + " 4x3\n";
        text += in + "  label: Room number " + std::to_string(i) + "\n";
        text += in + "  stairs: down west 1,1 rot: 90\n";
        text += in + "  window: n, e\n";
        text += in + "  game.chest: 2x1 s\n";
        if (i > 0) {
            text += "connect:\n  from: room" + std::to_string(i - 1) + "\n    door:\n      type: locked\n  to: " + id +
                    "\n  width: 2\n";
        }
        if (layered) {
            text += "wall: (" + std::to_string(i) + ",0)-(e 3)-(s 2)\n  width: 1\n";
            text += "note east of " + id + ": Smells of smoke\n";
        }
    }
    return text;
}

void BM_ParseRooms(benchmark::State& state) {
    const std::string text = description(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto map = quorvel::dungeon::DslParser::parse(text);
        if (!map) state.SkipWithError(map.error().message.c_str());
        benchmark::DoNotOptimize(map);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
    state.counters["bytes"] = static_cast<double>(text.size());
    // Time per room, to compare sizes: parsing should grow no faster than the description.
    state.counters["per_room"] = benchmark::Counter(static_cast<double>(state.range(0)),
                                                    benchmark::Counter::kIsIterationInvariantRate |
                                                        benchmark::Counter::kInvert);
}
BENCHMARK(BM_ParseRooms)->Arg(10)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

// One line of about 1 MB, of several kinds.
void BM_ParseLongLine(benchmark::State& state) {
    std::string line;
    switch (state.range(0)) {
    case 0: line = std::string(1 << 20, 'a'); break;
    case 1:
        line = "wall: (0,0)";
        while (line.size() < (1u << 20)) line += "-(e 1)-(w 1)";
        break;
    default:
        line = "room a 4x4";
        while (line.size() < (1u << 20)) line += " k: v";
        break;
    }
    const std::string text = "map dungeon\n" + line + "\n";
    for (auto _ : state) benchmark::DoNotOptimize(quorvel::dungeon::DslParser::parse(text));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_ParseLongLine)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

} // namespace

namespace {

// Many connect blocks inside one layer block, whose runs of indented lines all reach the end of the
// layer, followed by one connection to a missing room: finding its line must stay linear.
void BM_ValidateInLayer(benchmark::State& state) {
    std::string text = "map dungeon\nroom a 1x1\nlayer L\n";
    for (int i = 0; i < state.range(0); ++i) text += "  connect:\n    route: (0,0)-(e 2)\n";
    text += "  connect:\n    from: a\n    to: ghost\n";
    for (auto _ : state) {
        auto map = quorvel::dungeon::DslParser::parse(text);
        if (map || map.error().token != "ghost") state.SkipWithError("expected the missing-room error");
        benchmark::DoNotOptimize(map);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_ValidateInLayer)->Arg(900)->Arg(9000)->Unit(benchmark::kMillisecond);

} // namespace
