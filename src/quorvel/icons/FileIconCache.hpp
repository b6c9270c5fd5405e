#pragma once
// One file per icon, <directory>/<set>__<name>.svg: the view box, a line feed, then the body.
#include "quorvel/icons/IconCache.hpp"

#include <string>

namespace quorvel::icons {

class FileIconCache final : public IconCache {
public:
    explicit FileIconCache(std::string directory) : directory(std::move(directory)) {}

    // The cache file of an icon, or nothing when set or name could leave the folder or make an odd
    // file name (separators, ":", control characters), or when the set is one that confuses.
    std::optional<std::string> fileFor(const std::string& set, const std::string& name) const;

    // Anybody who can write the folder can plant a file, so a file is read as a download is: never
    // through a symbolic link, only a regular file of at most maxIconBytes, and only an icon that
    // IconSvgParser accepts as it is stored (four numbers of view box, cleaned markup) is a hit.
    std::expected<std::optional<FetchedIcon>, std::string> get(const std::string& set,
                                                                const std::string& name) override;
    // Written to a temporary file and renamed, so a killed run never leaves half an icon behind, and a
    // planted file or symbolic link is replaced rather than written through. The folder is not created
    // here.
    std::expected<void, std::string> put(const std::string& set, const std::string& name,
                                         const FetchedIcon& icon) override;

    // "<set>__<name>.svg" names one icon only when the first "__" of the file name ends the set: a set
    // that holds "__" or ends with "_" has no file of its own ("a__b" + "c" and "a" + "b__c" would
    // share "a__b__c.svg"). Every other set keeps the plain form, so existing caches stay valid.
    bool confuses(const std::string& set, const std::string& name) const override;

    std::string directory;
};

} // namespace quorvel::icons
