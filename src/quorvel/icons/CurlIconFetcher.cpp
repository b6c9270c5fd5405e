#include "quorvel/icons/CurlIconFetcher.hpp"

#include "quorvel/icons/IconSvgParser.hpp"
#include "quorvel/platform/Process.hpp"

namespace quorvel::icons {

namespace {

std::optional<std::string> pathSegment(const std::string& part) {
    if (part.empty() || part == "." || part == "..") return std::nullopt;
    static const char* hex = "0123456789ABCDEF";
    std::string segment;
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

} // namespace

std::optional<std::string> CurlIconFetcher::urlFor(const std::string& set, const std::string& name) const {
    auto setSegment = pathSegment(set);
    auto nameSegment = pathSegment(name);
    if (!setSegment || !nameSegment) return std::nullopt;
    return baseUrl + "/" + *setSegment + "/" + *nameSegment + ".svg";
}

std::optional<FetchedIcon> CurlIconFetcher::fetch(const std::string& set, const std::string& name) {
    auto icon = download(set, name);
    return icon ? *icon : std::nullopt;
}

std::expected<std::optional<FetchedIcon>, std::string> CurlIconFetcher::download(const std::string& set,
                                                                                  const std::string& name) {
    auto url = urlFor(set, name);
    if (!url) return std::optional<FetchedIcon>();
    auto run = platform::runProcess({"curl", "-sS", "-f", "--max-time", "5", *url}, platform::OutputMode::Capture,
                                    platform::ErrorMode::PassThrough);
    if (!run) return std::unexpected(run.error());
    if (run->exitStatus != 0) return std::unexpected("curl exited with status " + std::to_string(run->exitStatus));
    return IconSvgParser::parse(platform::outputAsText(run->output));
}

} // namespace quorvel::icons
