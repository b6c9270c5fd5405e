/*
 * Turns a set and a name into a URL, runs curl on it with bounded time and size, and parses what
 * curl prints as an SVG icon. The steps run in that order, and no process starts unless both the
 * URL and the command line could be built. Three outcomes stay apart until the end: an icon, no
 * icon, and an error text, which fetch folds into no icon.
 */
#include "quorvel/icons/CurlIconFetcher.hpp"

#include "quorvel/icons/IconLimits.hpp"
#include "quorvel/icons/IconSvgParser.hpp"
#include "quorvel/platform/Process.hpp"

namespace quorvel::icons {

namespace {

// Percent-encodes byte by byte, keeping letters, digits and "-._~": "a b" becomes "a%20b", and "/"
// becomes "%2F", so it cannot start a new path segment.
std::optional<std::string> pathSegment(const std::string& part) {
    if (part.empty() || part == "." || part == "..") return std::nullopt;
    static const char* hex = "0123456789ABCDEF";
    std::string segment;
    // The bytes are taken as unsigned so that c >> 4 stays within 0 to 15 for non-ASCII text too:
    // 0xC3 gives "%C3", where a negative char would index outside the digits.
    for (unsigned char c : part) {
        if (c < 0x20 || c == 0x7F) return std::nullopt;
        bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                          c == '.' || c == '_' || c == '~';
        if (unreserved) {
            segment += static_cast<char>(c);
        } else {
            segment += '%';
            segment += hex[c >> 4];
            segment += hex[c & 15];
        }
    }
    return segment;
}

// The scheme of a URL ("https" of "https://..."), lower-cased as curl names its protocols; nothing
// when the URL does not begin with one (letter, then letters, digits, "+", "-" or ".", then "://").
std::optional<std::string> schemeOf(const std::string& url) {
    std::size_t end = url.find("://");
    if (end == std::string::npos || end == 0) return std::nullopt;
    std::string scheme;
    for (std::size_t i = 0; i < end; ++i) {
        char c = url[i];
        bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        bool other = (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
        if (!letter && (i == 0 || !other)) return std::nullopt;
        scheme += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return scheme;
}

} // namespace

std::optional<std::string> CurlIconFetcher::urlFor(const std::string& set, const std::string& name) const {
    auto setSegment = pathSegment(set);
    auto nameSegment = pathSegment(name);
    if (!setSegment || !nameSegment) return std::nullopt;
    return baseUrl + "/" + *setSegment + "/" + *nameSegment + ".svg";
}

std::optional<std::vector<std::string>> CurlIconFetcher::commandFor(const std::string& url) const {
    auto scheme = schemeOf(baseUrl);
    if (!scheme) return std::nullopt;
    // The "=" before the scheme makes curl allow that protocol alone instead of adding it to its
    // defaults. With -f an HTTP error such as 404 gives a non-zero exit status, so its error page
    // does not reach the parser as an icon.
    return std::vector<std::string>{
        "curl", "-q", "-sS", "-f", "--max-time", std::to_string(maxTimeSeconds),
        "--connect-timeout", std::to_string(connectTimeoutSeconds),
        "--max-filesize", std::to_string(maxIconBytes),
        "--proto", "=" + *scheme, "--proto-redir", "=" + *scheme,
        url};
}

std::optional<FetchedIcon> CurlIconFetcher::fetch(const std::string& set, const std::string& name) {
    auto icon = download(set, name);
    return icon ? *icon : std::nullopt;
}

std::expected<std::optional<FetchedIcon>, std::string> CurlIconFetcher::download(const std::string& set,
                                                                                  const std::string& name) {
    auto url = urlFor(set, name);
    // A name that cannot form a URL is an empty success, not an error.
    if (!url) return std::optional<FetchedIcon>();
    auto command = commandFor(*url);
    if (!command) return std::optional<FetchedIcon>();
    // curl's own limit does not hold for an answer of unknown length: ours keeps to it whatever the
    // server sends.
    auto run = platform::runProcess(*command, platform::OutputMode::Capture, platform::ErrorMode::PassThrough,
                                    platform::ProcessOptions{.outputLimit = maxIconBytes});
    if (!run) return std::unexpected(run.error());
    // Tested before the exit status, so an oversized answer is reported as such even when curl
    // also ended with a failure.
    if (run->outputCut) return std::unexpected("the icon is larger than " + std::to_string(maxIconBytes) + " bytes");
    if (run->exitStatus != 0) return std::unexpected("curl exited with status " + std::to_string(run->exitStatus));
    return IconSvgParser::parse(platform::outputAsText(run->output));
}

} // namespace quorvel::icons
