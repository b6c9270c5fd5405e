#pragma once
// The run's one-time set-up: the icon cache folder under the home folder and the single icon fetcher,
// a disk cache in front of curl downloads.
#include "quorvel/icons/CachingIconFetcher.hpp"

#include <filesystem>

namespace quorvel::run {

class IconSetup {
public:
    // Creates <home>/.cache/quorvel/icons (parents too); a failure only means the cache will miss.
    IconSetup();
    icons::IconFetcher& fetcher() { return fetcher_; }

    static std::filesystem::path cacheFolder();

private:
    icons::CachingIconFetcher fetcher_;
};

} // namespace quorvel::run
