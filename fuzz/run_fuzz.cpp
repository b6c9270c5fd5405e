// libFuzzer target: the whole run from description text to SVG, icons answered from memory.
#include "FuzzChecks.hpp"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text = quorvel::fuzz::decodeInput(data, size);
    if (auto fault = quorvel::fuzz::checkRun(text)) {
        std::fprintf(stderr, "fault: %s\n", fault->c_str());
        std::abort();
    }
    return 0;
}
