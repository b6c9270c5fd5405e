#pragma once
// Answers from the disk cache first; on a miss asks the underlying fetcher and stores its answer.
// Every distinct icon is looked up once per fetcher: later calls repeat the first answer, a missing
// icon included, so a map that uses one unreachable icon many times costs one download attempt.
#include "quorvel/icons/IconCache.hpp"
#include "quorvel/icons/IconFetcher.hpp"

#include <map>
#include <memory>
#include <utility>

namespace quorvel::icons {

class CachingIconFetcher final : public IconFetcher {
public:
    CachingIconFetcher(std::unique_ptr<IconCache> cache, std::unique_ptr<IconFetcher> underlying)
        : cache(std::move(cache)), underlying(std::move(underlying)) {}

    // Never fails: a cache that cannot be read counts as a miss, a failed store is ignored. An icon
    // the cache would confuse with another is no icon, and is neither read, downloaded nor stored.
    std::optional<FetchedIcon> fetch(const std::string& set, const std::string& name) override;
    std::optional<FetchedIcon> fetchAndStore(const std::string& set, const std::string& name);

    std::unique_ptr<IconCache> cache;
    std::unique_ptr<IconFetcher> underlying;

private:
    std::optional<FetchedIcon> lookUp(const std::string& set, const std::string& name);

    // The answer for every (set, name) asked so far.
    std::map<std::pair<std::string, std::string>, std::optional<FetchedIcon>> answers_;
};

} // namespace quorvel::icons
