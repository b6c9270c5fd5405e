// libFuzzer target: hexcrawl bodies from text to SVG, also with layers drawn apart and some hidden.
#include "FuzzChecks.hpp"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (auto fault = quorvel::fuzz::checkHexRender(quorvel::fuzz::decodeInput(data, size))) {
        std::fprintf(stderr, "fault: %s\n", fault->c_str());
        std::abort();
    }
    return 0;
}
