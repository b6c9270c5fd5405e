#include "quorvel/run/IconSetup.hpp"

#include "quorvel/icons/CurlIconFetcher.hpp"
#include "quorvel/icons/FileIconCache.hpp"
#include "quorvel/icons/IconService.hpp"
#include "quorvel/platform/Files.hpp"
#include "quorvel/platform/System.hpp"
#include "quorvel/run/Console.hpp"

#include <memory>

namespace quorvel::run {

namespace {

// The file cache, whose folder is made when an icon is first stored: a run that stores none (the
// usage text, a map without icons, downloads that all fail) leaves the home folder as it found it.
class FolderMakingCache final : public icons::IconCache {
public:
    explicit FolderMakingCache(std::string folder) : files_(std::move(folder)) {}

    std::expected<std::optional<icons::FetchedIcon>, std::string> get(const std::string& set,
                                                                       const std::string& name) override {
        return files_.get(set, name);
    }
    std::expected<void, std::string> put(const std::string& set, const std::string& name,
                                         const icons::FetchedIcon& icon) override {
        // A folder that cannot be made only means the store fails, which the caching fetcher ignores.
        (void)platform::createDirectories(files_.directory);
        return files_.put(set, name, icon);
    }
    bool confuses(const std::string& set, const std::string& name) const override {
        return files_.confuses(set, name);
    }

private:
    icons::FileIconCache files_;
};

} // namespace

std::filesystem::path IconSetup::cacheFolder() {
    return std::filesystem::path(platform::homeFolder()) / ".cache" / "quorvel" / "icons";
}

IconSetup::IconSetup()
    : fetcher_(std::make_unique<FolderMakingCache>(cacheFolder().string()),
               std::make_unique<icons::CurlIconFetcher>(std::string(icons::IconService::defaultBaseUrl),
                                                        icons::DownloadLimits{},
                                                        [](std::string_view line) { reportLine(line); })) {}

} // namespace quorvel::run
