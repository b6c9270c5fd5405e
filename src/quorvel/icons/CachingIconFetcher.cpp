#include "quorvel/icons/CachingIconFetcher.hpp"

namespace quorvel::icons {

std::optional<FetchedIcon> CachingIconFetcher::fetch(const std::string& set, const std::string& name) {
    // No memory between calls: every lookup reads the disk.
    if (auto cached = cache->get(set, name); cached && *cached) return **cached;
    return fetchAndStore(set, name);
}

std::optional<FetchedIcon> CachingIconFetcher::fetchAndStore(const std::string& set, const std::string& name) {
    auto icon = underlying->fetch(set, name);
    if (icon) (void)cache->put(set, name, *icon);
    return icon;
}

} // namespace quorvel::icons
