// Writing many small drawn elements: through the block writer, and appended piece by piece to a
// string with a text per number as the drawing steps used to. Both write the same grid lines.
#include "quorvel/furniture/SvgText.hpp"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace quorvel::furniture::SvgText;

constexpr int linesPerRun = 10000;

void BM_GridLinesThroughBlockWriter(benchmark::State& state) {
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::string out;
        {
            BlockWriter w(out);
            for (int i = 0; i < linesPerRun; ++i) {
                const double g = 30.0 * (i % 400);
                w << "<line x1=\"" << AsInt{g} << "\" y1=\"" << Int{i} << "\" x2=\"" << AsInt{g} << "\" y2=\""
                  << Int{i + 90} << "\" stroke=\"#d8d8d8\" stroke-width=\"0.5\"/>\n";
            }
        }
        bytes = out.size();
        benchmark::DoNotOptimize(out);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
    state.SetItemsProcessed(state.iterations() * linesPerRun);
}
BENCHMARK(BM_GridLinesThroughBlockWriter);

void BM_GridLinesAppendedPieceByPiece(benchmark::State& state) {
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::string out;
        for (int i = 0; i < linesPerRun; ++i) {
            const double g = 30.0 * (i % 400);
            out += "<line x1=\"";
            out += intText(g);
            out += "\" y1=\"";
            out += std::to_string(i);
            out += "\" x2=\"";
            out += intText(g);
            out += "\" y2=\"";
            out += std::to_string(i + 90);
            out += "\" stroke=\"#d8d8d8\" stroke-width=\"0.5\"/>\n";
        }
        bytes = out.size();
        benchmark::DoNotOptimize(out);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
    state.SetItemsProcessed(state.iterations() * linesPerRun);
}
BENCHMARK(BM_GridLinesAppendedPieceByPiece);

} // namespace
