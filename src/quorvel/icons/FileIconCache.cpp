/*
 * Stores icons as small text files and reads them back with the same suspicion as a download. Both
 * directions get their path from fileFor, and a pair without a file is a miss for get and a silent
 * success for put. What get reads is rebuilt into an SVG document and parsed again before it
 * counts as a hit.
 */
#include "quorvel/icons/FileIconCache.hpp"

#include "quorvel/icons/IconLimits.hpp"
#include "quorvel/icons/IconSvgParser.hpp"
#include "quorvel/platform/BoundedRead.hpp"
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

// A stored icon is used only as the parser would give it from the document it came from: the same
// view box (so nothing can break out of the attribute it is pasted into) and the cleaned body.
std::optional<FetchedIcon> checked(const FetchedIcon& stored) {
    std::string document =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"" + stored.viewBox + "\">" + stored.body + "</svg>";
    // A quote inside the stored view box would end the attribute early, so the parser would see a
    // different view box and the comparison rejects the file.
    auto parsed = IconSvgParser::parse(document);
    if (!parsed || parsed->viewBox != stored.viewBox) return std::nullopt;
    return parsed;
}

} // namespace

bool FileIconCache::confuses(const std::string& set, const std::string&) const {
    // The trailing underscore matters because "a_" + "b" and "a" + "_b" would both give
    // "a___b.svg".
    return set.find("__") != std::string::npos || set.ends_with('_');
}

std::optional<std::string> FileIconCache::fileFor(const std::string& set, const std::string& name) const {
    if (!fitsInFileName(set) || !fitsInFileName(name) || confuses(set, name)) return std::nullopt;
    return (std::filesystem::path(directory) / (set + "__" + name + ".svg")).string();
}

std::expected<std::optional<FetchedIcon>, std::string> FileIconCache::get(const std::string& set,
                                                                           const std::string& name) {
    auto file = fileFor(set, name);
    if (!file) return std::optional<FetchedIcon>();
    auto bytes = platform::readRegularFileAtMost(*file, maxIconBytes);
    if (!bytes) return std::unexpected(bytes.error());
    if (!*bytes) return std::optional<FetchedIcon>();
    std::string text = support::decodeUtf8Lossy(**bytes);
    // Only the first line feed separates the parts, so the body may hold more of them: in "0 0 24
    // 24", feed, "<path/>" the feed is at 9 and the body starts at 10.
    std::size_t feed = text.find('\n');
    if (feed == std::string::npos) return std::optional<FetchedIcon>();
    return checked(FetchedIcon{text.substr(0, feed), text.substr(feed + 1)});
}

std::expected<void, std::string> FileIconCache::put(const std::string& set, const std::string& name,
                                                    const FetchedIcon& icon) {
    auto file = fileFor(set, name);
    if (!file) return {};
    return platform::replaceFileAtomically(*file, icon.viewBox + "\n" + icon.body);
}

} // namespace quorvel::icons
