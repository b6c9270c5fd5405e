// libFuzzer target: hexcrawl bodies from text to SVG, also with layers drawn apart and some hidden.
#include "FuzzChecks.hpp"

#include "quorvel/hexcrawl/parse/HexDslParser.hpp"
#include "quorvel/hexcrawl/render/HexSvgRenderer.hpp"

#include <cstdio>
#include <cstdlib>

namespace {

void fail(const char* what) {
    std::fprintf(stderr, "fault: %s\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quorvel;
    // Every input takes the hexcrawl road, so the time goes into its bodies.
    const std::string text = "map hexcrawl\n" + fuzz::decodeInput(data, size);
    auto parsed = hexcrawl::HexDslParser::parse(text);
    if (!parsed) return 0;
    fuzz::MemoryIconFetcher fetcher;
    const std::string plain = hexcrawl::HexSvgRenderer::render(*parsed, fetcher, std::nullopt, {});
    if (!fuzz::isWellFormedXml(plain)) fail("a hexcrawl picture that is not well-formed XML");
    if (hexcrawl::HexSvgRenderer::render(*parsed, fetcher, std::nullopt, {}) != plain)
        fail("the renderer gave two pictures for one map");

    // Every layer but the first drawn apart at half opacity, the first hidden.
    const std::vector<std::string> names = hexcrawl::HexSvgRenderer::layerNames(*parsed);
    hexcrawl::HexSvgRenderer::LayerSet visible;
    std::map<std::string, double> opacity;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) visible.insert(names[i]);
        opacity[names[i]] = 0.5;
    }
    const std::string layered = hexcrawl::HexSvgRenderer::render(*parsed, fetcher, visible, opacity);
    if (!fuzz::isWellFormedXml(layered)) fail("a layered hexcrawl picture that is not well-formed XML");
    return 0;
}
