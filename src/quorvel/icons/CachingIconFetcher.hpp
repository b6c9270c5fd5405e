#pragma once
// Answers from the disk cache first; on a miss asks the underlying fetcher and stores its answer.
#include "quorvel/icons/IconCache.hpp"
#include "quorvel/icons/IconFetcher.hpp"

#include <memory>

namespace quorvel::icons {

class CachingIconFetcher final : public IconFetcher {
public:
    CachingIconFetcher(std::unique_ptr<IconCache> cache, std::unique_ptr<IconFetcher> underlying)
        : cache(std::move(cache)), underlying(std::move(underlying)) {}

    // Never fails: a cache that cannot be read counts as a miss, a failed store is ignored.
    std::optional<FetchedIcon> fetch(const std::string& set, const std::string& name) override;
    std::optional<FetchedIcon> fetchAndStore(const std::string& set, const std::string& name);

    std::unique_ptr<IconCache> cache;
    std::unique_ptr<IconFetcher> underlying;
};

} // namespace quorvel::icons
