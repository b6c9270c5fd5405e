// The number writers on the coordinates of a soft-edge map: each writer appended into one text,
// against the old way of building a string per number and copying it in. Numbers per second.
#include "quorvel/support/LocaleFree.hpp"
#include "quorvel/support/Numbers.hpp"

#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

namespace {

using namespace quorvel;

// Map coordinates in pixels, as the soft contours write them.
const std::vector<double>& coordinates() {
    static const std::vector<double> values = [] {
        std::mt19937_64 bits(3);
        std::uniform_real_distribution<double> coordinate(-200.0, 5000.0);
        std::vector<double> v(4096);
        for (double& x : v) x = coordinate(bits);
        return v;
    }();
    return values;
}

template <class Writer>
void appendAll(benchmark::State& state, Writer write) {
    const std::vector<double>& values = coordinates();
    std::string out;
    for (auto _ : state) {
        out.clear();
        for (double x : values) {
            write(out, x);
            out += ' ';
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(values.size()));
}

void OneDecimalAppended(benchmark::State& state) { appendAll(state, support::LocaleFree::appendOneDecimal); }
void OneDecimalThroughAString(benchmark::State& state) {
    appendAll(state, [](std::string& out, double x) { out += support::LocaleFree::formatOneDecimal(x); });
}
void TwoDecimalsAppended(benchmark::State& state) { appendAll(state, support::LocaleFree::appendTwoDecimals); }
void FixedOneDecimalAppended(benchmark::State& state) {
    appendAll(state, [](std::string& out, double x) { support::LocaleFree::appendDecimals(out, x, 1); });
}
void ShortestDoubleAppended(benchmark::State& state) { appendAll(state, support::appendShortestDouble); }
void ShortestDoubleThroughAString(benchmark::State& state) {
    appendAll(state, [](std::string& out, double x) { out += support::shortestDouble(x); });
}

} // namespace

BENCHMARK(OneDecimalAppended);
BENCHMARK(OneDecimalThroughAString);
BENCHMARK(TwoDecimalsAppended);
BENCHMARK(FixedOneDecimalAppended);
BENCHMARK(ShortestDoubleAppended);
BENCHMARK(ShortestDoubleThroughAString);
