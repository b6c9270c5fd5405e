// The whole run from description text to SVG text, in process and as a fresh process. Each reports its
// time per room (or per hex), so sizes compare. (Peak memory is draw_memory_bench's: a spawned child's
// resident peak also counts the parent's pages it starts from, so it says nothing of the program.)
#include "quorvel/icons/IconFetcher.hpp"
#include "quorvel/run/DrawMap.hpp"
#include "BenchMaps.hpp"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

extern char** environ;

namespace {

using quorvel::bench::dungeonOf;
using quorvel::bench::hexcrawlOf;

// Time per unit of the map (a room or a hex), so the figures of two sizes compare: the run's work should
// grow no faster than the map.
benchmark::Counter perUnit(double units) {
    return benchmark::Counter(units, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void drawInProcess(benchmark::State& state, const std::string& text, double units, const char* unitName) {
    for (auto _ : state) {
        auto svg = quorvel::run::drawMap(text, quorvel::icons::IconFetcher::none());
        if (!svg) {
            state.SkipWithError(svg.error().c_str());
            break;
        }
        benchmark::DoNotOptimize(svg->data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    state.counters[unitName] = perUnit(units);
}

void textToSvg(benchmark::State& state) {
    drawInProcess(state, dungeonOf(static_cast<int>(state.range(0))), static_cast<double>(state.range(0)), "per_room");
}
BENCHMARK(textToSvg)->Arg(30)->Arg(500)->Unit(benchmark::kMillisecond);

void hexcrawlToSvg(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    drawInProcess(state, hexcrawlOf(side), static_cast<double>(side) * side, "per_hex");
}
BENCHMARK(hexcrawlToSvg)->Arg(30)->Arg(100)->Unit(benchmark::kMillisecond);

// The built program next to this benchmark, started as a user would start it (process start included),
// on a description written to a temporary file. Wall time, as the child's work is not this thread's.
void spawnRuns(benchmark::State& state, const std::string& description, double units, const char* unitName) {
    const auto dir = std::filesystem::read_symlink("/proc/self/exe").parent_path();
    const std::string binary = (dir / "quorvel").string();
    const auto input = std::filesystem::temp_directory_path() / ("quorvel-bench-" + std::to_string(::getpid()) + ".txt");
    std::ofstream(input) << description;
    if (!std::filesystem::exists(binary)) state.SkipWithError("quorvel binary not built");
    for (auto _ : state) {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        std::string in = input.string();
        char* argv[] = {const_cast<char*>(binary.c_str()), in.data(), nullptr};
        pid_t pid = 0;
        int status = 0;
        const bool started = posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv, environ) == 0;
        posix_spawn_file_actions_destroy(&actions);
        if (!started || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("quorvel run failed");
            break;
        }
    }
    std::filesystem::remove(input);
    state.counters[unitName] = perUnit(units);
}

void processRun(benchmark::State& state) {
    spawnRuns(state, dungeonOf(static_cast<int>(state.range(0))), static_cast<double>(state.range(0)), "per_room");
}
BENCHMARK(processRun)->Arg(30)->Arg(500)->UseRealTime()->Unit(benchmark::kMillisecond);

void hexcrawlProcessRun(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    spawnRuns(state, hexcrawlOf(side), static_cast<double>(side) * side, "per_hex");
}
BENCHMARK(hexcrawlProcessRun)->Arg(30)->Arg(100)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
