#pragma once
// The run's one-time set-up: the icon cache folder under the home folder and the single icon fetcher.
#include "quorvel/icons/IconFetcher.hpp"

#include <filesystem>
#include <memory>

namespace quorvel::main {

// Owns the run's icon fetcher and whatever it is built on.
class IconSetup {
public:
    // Creates <home>/.cache/quorvel/icons (parents too); a failure only means the cache will miss.
    IconSetup();
    icons::IconFetcher& fetcher() { return *fetcher_; }

    static std::filesystem::path cacheFolder();

private:
    icons::IconFetcher* fetcher_;
};

} // namespace quorvel::main
