#pragma once
// The run's one-time set-up: the icon cache folder under the home folder and the single icon fetcher,
// a disk cache in front of curl downloads.
#include "quorvel/icons/CachingIconFetcher.hpp"

#include <filesystem>

namespace quorvel::run {

class IconSetup {
public:
    // Icons are kept in <home>/.cache/quorvel/icons, made (parents too) when the first icon is stored;
    // nothing is read or made here.
    IconSetup();
    icons::IconFetcher& fetcher() { return fetcher_; }

    static std::filesystem::path cacheFolder();

private:
    icons::CachingIconFetcher fetcher_;
};

} // namespace quorvel::run
