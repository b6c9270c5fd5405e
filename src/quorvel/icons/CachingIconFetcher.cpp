/*
 * Passes a request through three stages, each tried only when the one before has no answer: the
 * answers kept in memory, the disk cache, then the other fetcher.
 */
#include "quorvel/icons/CachingIconFetcher.hpp"

namespace quorvel::icons {

std::optional<FetchedIcon> CachingIconFetcher::fetch(const std::string& set, const std::string& name) {
    auto key = std::make_pair(set, name);
    if (auto known = answers_.find(key); known != answers_.end()) return known->second;
    auto answer = lookUp(set, name);
    answers_.emplace(std::move(key), answer);
    return answer;
}

std::optional<FetchedIcon> CachingIconFetcher::lookUp(const std::string& set, const std::string& name) {
    if (cache->confuses(set, name)) return std::nullopt;
    // The outer test covers a failed read, the inner one a plain miss; both go on to the download.
    if (auto cached = cache->get(set, name); cached && *cached) return **cached;
    return fetchAndStore(set, name);
}

std::optional<FetchedIcon> CachingIconFetcher::fetchAndStore(const std::string& set, const std::string& name) {
    auto icon = underlying->fetch(set, name);
    // Only a found icon reaches the disk; a missing one is remembered in answers_ alone.
    if (icon) (void)cache->put(set, name, *icon);
    return icon;
}

} // namespace quorvel::icons
