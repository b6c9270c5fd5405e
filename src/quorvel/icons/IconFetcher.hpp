#pragma once
#include "quorvel/icons/FetchedIcon.hpp"

#include <optional>
#include <string>

namespace quorvel::icons {

// How both renderers ask for an icon. fetch never fails: every problem means "no icon".
class IconFetcher {
public:
    virtual ~IconFetcher() = default;
    virtual std::optional<FetchedIcon> fetch(const std::string& set, const std::string& name) = 0;

    // A fetcher that answers "no icon" for every icon.
    static IconFetcher& none();
};

} // namespace quorvel::icons
