#pragma once
// Downloads an icon's SVG with the outside program curl.
#include "quorvel/icons/IconFetcher.hpp"

#include <expected>
#include <string>
#include <vector>

namespace quorvel::icons {

class CurlIconFetcher final : public IconFetcher {
public:
    // Seconds a whole download may take, and the part of it that reaching the server may take (an
    // unreachable network then costs less than the whole).
    static constexpr int maxTimeSeconds = 5;
    static constexpr int connectTimeoutSeconds = 3;

    explicit CurlIconFetcher(std::string baseUrl) : baseUrl(std::move(baseUrl)) {}

    // Never fails: every problem means no icon.
    std::optional<FetchedIcon> fetch(const std::string& set, const std::string& name) override;
    // Fails when curl cannot be started, exits with a status other than 0, or writes more than an
    // icon may hold (maxIconBytes).
    std::expected<std::optional<FetchedIcon>, std::string> download(const std::string& set, const std::string& name);

    // The icon's URL, or nothing when set or name cannot name an icon (empty, "." or "..", control
    // characters). Each is percent-encoded as one path segment, so no character can change the
    // request or start curl's URL globbing; ordinary names stay as they are.
    std::optional<std::string> urlFor(const std::string& set, const std::string& name) const;

    // The whole command line for one URL, or nothing when the base URL has no scheme to hold curl to.
    // curl reads no configuration file (-q, which must come first), talks only the base URL's
    // protocol (also after a redirect), and gives up on an answer larger than an icon may be.
    std::optional<std::vector<std::string>> commandFor(const std::string& url) const;

    std::string baseUrl;  // without a trailing "/"
};

} // namespace quorvel::icons
