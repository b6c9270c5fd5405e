#include "quorvel/main/IconSetup.hpp"

#include "quorvel/platform/Files.hpp"
#include "quorvel/platform/System.hpp"

namespace quorvel::main {

std::filesystem::path IconSetup::cacheFolder() {
    return std::filesystem::path(platform::homeFolder()) / ".cache" / "quorvel" / "icons";
}

IconSetup::IconSetup() : fetcher_(&icons::IconFetcher::none()) {
    // A folder that cannot be made only means every icon lookup misses the cache.
    (void)platform::createDirectories(cacheFolder().string());
}

} // namespace quorvel::main
