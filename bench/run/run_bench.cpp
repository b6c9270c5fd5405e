// The whole run from description text to SVG text, in process and as a fresh process.
#include "quorvel/icons/IconFetcher.hpp"
#include "quorvel/run/DrawMap.hpp"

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

// N rooms on a grid, each joined to its east and south neighbours, with labels, features and doors.
std::string dungeonOf(int rooms) {
    const int perRow = 10;
    std::string text = "map dungeon \"Bench " + std::to_string(rooms) + "\"\n  compass: tr\n  scale: 5 ft br\n\n";
    for (int i = 0; i < rooms; ++i) {
        const int col = i % perRow, row = i / perRow;
        text += "room r" + std::to_string(i) + " 4x3 pos: " + std::to_string(col * 7) + "," + std::to_string(row * 6) + "\n";
        text += "  label: Room " + std::to_string(i) + "\n";
        if (i % 3 == 0) text += "  stairs: down east\n";
        if (i % 4 == 1) text += "  window: n\n";
        text += "\n";
    }
    for (int i = 0; i < rooms; ++i) {
        const int col = i % perRow;
        for (int next : {col + 1 < perRow ? i + 1 : -1, i + perRow}) {
            if (next < 0 || next >= rooms) continue;
            text += "connect:\n  from: r" + std::to_string(i) + "\n    door:\n      type: " +
                    (next % 2 == 0 ? "closed" : "open") + "\n  to: r" + std::to_string(next) + "\n\n";
        }
    }
    return text;
}

void textToSvg(benchmark::State& state) {
    const std::string text = dungeonOf(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto svg = quorvel::run::drawMap(text, quorvel::icons::IconFetcher::none());
        if (!svg) {
            state.SkipWithError(svg.error().c_str());
            break;
        }
        benchmark::DoNotOptimize(svg->data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(textToSvg)->Arg(30)->Arg(500)->Unit(benchmark::kMillisecond);

// The built program next to this benchmark, started as a user would start it (process start included).
void processRun(benchmark::State& state) {
    const auto dir = std::filesystem::read_symlink("/proc/self/exe").parent_path();
    const std::string binary = (dir / "quorvel").string();
    const auto input = std::filesystem::temp_directory_path() / ("quorvel-bench-" + std::to_string(::getpid()) + ".txt");
    std::ofstream(input) << dungeonOf(static_cast<int>(state.range(0)));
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
}
BENCHMARK(processRun)->Arg(30)->Arg(500)->Unit(benchmark::kMillisecond);

} // namespace
