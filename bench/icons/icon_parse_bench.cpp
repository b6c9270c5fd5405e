// What judging one downloaded icon costs, for documents shaped to be expensive, each close to the
// largest icon taken (maxIconBytes). Every shape should cost about what an ordinary icon of the same
// size costs: the figures compare time per byte.
#include "quorvel/icons/IconLimits.hpp"
#include "quorvel/icons/IconSvgParser.hpp"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using quorvel::icons::maxIconBytes;

const std::string root = "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 24 24\">";

// root + the pieces made by piece(i) until the next one would pass the bound, then the end tag.
template <typename Piece>
std::string filled(const std::string& start, Piece piece, const std::string& end) {
    std::string text = start;
    for (std::size_t i = 0;; ++i) {
        std::string next = piece(i);
        if (text.size() + next.size() + end.size() > maxIconBytes) break;
        text += next;
    }
    return text + end;
}

// Paths with a few ordinary attributes each: what a large real icon looks like.
std::string ordinaryPaths() {
    return filled(root, [](std::size_t) { return std::string("<path fill=\"#123\" stroke=\"none\" d=\"M0 0h24v24H0z\"/>"); },
                  "</svg>");
}

// One path start tag holding as many attributes as fit.
std::string attributesOnOneTag() {
    return filled(root + "<path", [](std::size_t i) { return " a" + std::to_string(i) + "=\"\""; }, "/></svg>");
}

// The root declaring as many namespaces as fit.
std::string namespaceDeclarations() {
    return filled("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 24 24\"",
                  [](std::size_t i) { return " xmlns:p" + std::to_string(i) + "=\"u:" + std::to_string(i) + "\""; },
                  "/>");
}

// Nested groups, each declaring namespaces, then elements that look up a prefix declared at the top,
// past every declaration in between.
std::string prefixLookups(int depth, int perGroup) {
    std::string start = "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:q=\"u:q\" viewBox=\"0 0 24 24\">";
    std::string end = "</svg>";
    for (int level = 0; level < depth; ++level) {
        start += "<g";
        for (int i = 0; i < perGroup; ++i) start += " xmlns:p" + std::to_string(i) + "=\"u\"";
        start += ">";
        end = "</g>" + end;
    }
    return filled(start, [](std::size_t) { return std::string("<q:a/>"); }, end);
}

// Every element with as many attributes as a start tag may hold.
std::string manyAttributesEverywhere() {
    std::string tag = "<path";
    for (int i = 0; i < 250; ++i) tag += " a" + std::to_string(i) + "=\"\"";
    tag += "/>";
    return filled(root, [&](std::size_t) { return tag; }, "</svg>");
}

// A start tag the parser refuses, then what would cost most behind it.
std::string manyAttributesAfterAnError() {
    return manyAttributesEverywhere().insert(root.size(), "<g a=\"1\"b=\"2\"/>");
}

void judge(benchmark::State& state, const std::string& text) {
    for (auto _ : state) benchmark::DoNotOptimize(quorvel::icons::IconSvgParser::parse(text));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void BM_OrdinaryPaths(benchmark::State& state) { judge(state, ordinaryPaths()); }
void BM_AttributesOnOneTag(benchmark::State& state) { judge(state, attributesOnOneTag()); }
void BM_NamespaceDeclarations(benchmark::State& state) { judge(state, namespaceDeclarations()); }
void BM_PrefixLookupsPastManyDeclarations(benchmark::State& state) { judge(state, prefixLookups(200, 60)); }
void BM_PrefixLookupsPastTheMostDeclarations(benchmark::State& state) { judge(state, prefixLookups(62, 1)); }
void BM_ManyAttributesEverywhere(benchmark::State& state) { judge(state, manyAttributesEverywhere()); }
void BM_ManyAttributesAfterAnError(benchmark::State& state) { judge(state, manyAttributesAfterAnError()); }

} // namespace

BENCHMARK(BM_OrdinaryPaths)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AttributesOnOneTag)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_NamespaceDeclarations)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PrefixLookupsPastManyDeclarations)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PrefixLookupsPastTheMostDeclarations)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ManyAttributesEverywhere)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ManyAttributesAfterAnError)->Unit(benchmark::kMillisecond);
