#pragma once
// One file per icon, <directory>/<set>__<name>.svg: the view box, a line feed, then the body.
#include "quorvel/icons/IconCache.hpp"

#include <string>

namespace quorvel::icons {

class FileIconCache final : public IconCache {
public:
    explicit FileIconCache(std::string directory) : directory(std::move(directory)) {}

    // The cache file of an icon, or nothing when set or name could leave the folder or make an odd
    // file name (separators, ":", control characters).
    std::optional<std::string> fileFor(const std::string& set, const std::string& name) const;

    std::expected<std::optional<FetchedIcon>, std::string> get(const std::string& set,
                                                                const std::string& name) override;
    // Written to a temporary file and renamed, so a killed run never leaves half an icon behind.
    // The folder is not created here.
    std::expected<void, std::string> put(const std::string& set, const std::string& name,
                                         const FetchedIcon& icon) override;

    std::string directory;
};

} // namespace quorvel::icons
