#pragma once
// Where fetched icons are kept between runs.
#include "quorvel/icons/FetchedIcon.hpp"

#include <expected>
#include <optional>
#include <string>

namespace quorvel::icons {

class IconCache {
public:
    virtual ~IconCache() = default;
    // Nothing when the icon is not cached; a message when the cache could not be read.
    virtual std::expected<std::optional<FetchedIcon>, std::string> get(const std::string& set,
                                                                        const std::string& name) = 0;
    virtual std::expected<void, std::string> put(const std::string& set, const std::string& name,
                                                 const FetchedIcon& icon) = 0;
};

} // namespace quorvel::icons
