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
    // Nothing when the icon is not cached (or what is kept is not a sound icon); a message when the
    // cache could not be read.
    virtual std::expected<std::optional<FetchedIcon>, std::string> get(const std::string& set,
                                                                        const std::string& name) = 0;
    virtual std::expected<void, std::string> put(const std::string& set, const std::string& name,
                                                 const FetchedIcon& icon) = 0;
    // True when the cache would keep this icon where another one is kept as well: it is then no icon
    // at all, rather than possibly someone else's picture.
    virtual bool confuses(const std::string& set, const std::string& name) const {
        (void)set;
        (void)name;
        return false;
    }
};

} // namespace quorvel::icons
