#include "quorvel/run/IconSetup.hpp"

#include "quorvel/icons/CurlIconFetcher.hpp"
#include "quorvel/icons/FileIconCache.hpp"
#include "quorvel/icons/IconService.hpp"
#include "quorvel/platform/Files.hpp"
#include "quorvel/platform/System.hpp"

#include <memory>

namespace quorvel::run {

namespace {

std::filesystem::path madeCacheFolder() {
    auto folder = IconSetup::cacheFolder();
    // A folder that cannot be made only means every icon lookup misses the cache.
    (void)platform::createDirectories(folder.string());
    return folder;
}

} // namespace

std::filesystem::path IconSetup::cacheFolder() {
    return std::filesystem::path(platform::homeFolder()) / ".cache" / "quorvel" / "icons";
}

IconSetup::IconSetup()
    : fetcher_(std::make_unique<icons::FileIconCache>(madeCacheFolder().string()),
               std::make_unique<icons::CurlIconFetcher>(std::string(icons::IconService::defaultBaseUrl))) {}

} // namespace quorvel::run
