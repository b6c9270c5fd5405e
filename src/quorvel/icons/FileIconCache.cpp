#include "quorvel/icons/FileIconCache.hpp"

#include "quorvel/platform/Files.hpp"
#include "quorvel/support/Text.hpp"

#include <filesystem>

namespace quorvel::icons {

namespace {

bool fitsInFileName(const std::string& part) {
    for (unsigned char c : part) {
        if (c == '/' || c == '\\' || c == ':' || c < 0x20 || c == 0x7F) return false;
    }
    return true;
}

} // namespace

std::optional<std::string> FileIconCache::fileFor(const std::string& set, const std::string& name) const {
    if (!fitsInFileName(set) || !fitsInFileName(name)) return std::nullopt;
    return (std::filesystem::path(directory) / (set + "__" + name + ".svg")).string();
}

std::expected<std::optional<FetchedIcon>, std::string> FileIconCache::get(const std::string& set,
                                                                           const std::string& name) {
    auto file = fileFor(set, name);
    if (!file || !platform::isRegularFile(*file)) return std::optional<FetchedIcon>();
    auto bytes = platform::readFile(*file);
    if (!bytes) return std::unexpected(bytes.error());
    std::string text = support::decodeUtf8Lossy(*bytes);
    std::size_t feed = text.find('\n');
    if (feed == std::string::npos) return std::optional<FetchedIcon>();
    return std::optional<FetchedIcon>(FetchedIcon{text.substr(0, feed), text.substr(feed + 1)});
}

std::expected<void, std::string> FileIconCache::put(const std::string& set, const std::string& name,
                                                    const FetchedIcon& icon) {
    auto file = fileFor(set, name);
    if (!file) return {};
    return platform::replaceFileAtomically(*file, icon.viewBox + "\n" + icon.body);
}

} // namespace quorvel::icons
