// The editor link of descriptions of 1, 10, 50 and 100 MB. "per_byte" is the time per byte of description.
// Each input unit costs one dictionary lookup, so it rises while the dictionary outgrows the caches (to
// about 50 MB here) and stays flat beyond.
#include "quorvel/share/ShareLink.hpp"
#include "quorvel/support/Rng.hpp"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// A hexcrawl of labelled hexes, the kind of description that makes the largest files: every label has
// words of its own, so the compressor's dictionary keeps growing as it would on real names.
std::string labelledHexes(std::size_t bytes) {
    static constexpr std::string_view terrains[] = {"plains", "forest", "hills", "water", "swamp", "desert"};
    quorvel::support::Rng rng(42);
    std::string text = "map hexcrawl \"Big\"\n  coords: on\n\n";
    for (int hex = 0; text.size() < bytes; ++hex) {
        text += "hex " + std::to_string(hex % 1000) + "," + std::to_string(hex / 1000) + "\n  terrain: ";
        text += terrains[rng.nextInt(std::size(terrains))];
        text += "\n  label: \"";
        for (int word = 0, words = 1 + rng.nextInt(3); word < words; ++word) {
            if (word > 0) text += ' ';
            text += static_cast<char>('A' + rng.nextInt(26));
            for (int letter = 0, letters = 2 + rng.nextInt(7); letter < letters; ++letter)
                text += static_cast<char>('a' + rng.nextInt(26));
        }
        text += "\"\n";
    }
    return text;
}

void editorLink(benchmark::State& state) {
    const std::string text = labelledHexes(static_cast<std::size_t>(state.range(0)) * 1000 * 1000);
    for (auto _ : state) {
        std::string link = quorvel::share::ShareLink::editorUrl(text, quorvel::share::ShareLink::defaultBaseUrl);
        benchmark::DoNotOptimize(link.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    state.counters["per_byte"] = benchmark::Counter(static_cast<double>(text.size()),
                                                    benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(editorLink)->Arg(1)->Arg(10)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond);

} // namespace
