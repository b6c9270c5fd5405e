// libFuzzer target: the parser of downloaded icon SVG, on raw bytes as they come from the network.
#include "FuzzChecks.hpp"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (auto fault = quorvel::fuzz::checkIconParse(bytes)) {
        std::fprintf(stderr, "fault: %s\n", fault->c_str());
        std::abort();
    }
    return 0;
}
