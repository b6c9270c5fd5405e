#pragma once
// Downloads an icon's SVG with the outside program curl.
#include "quorvel/icons/IconFetcher.hpp"

#include <expected>
#include <string>

namespace quorvel::icons {

class CurlIconFetcher final : public IconFetcher {
public:
    explicit CurlIconFetcher(std::string baseUrl) : baseUrl(std::move(baseUrl)) {}

    // Never fails: every problem means no icon.
    std::optional<FetchedIcon> fetch(const std::string& set, const std::string& name) override;
    // Fails when curl cannot be started or exits with a status other than 0.
    std::expected<std::optional<FetchedIcon>, std::string> download(const std::string& set, const std::string& name);

    // The icon's URL, or nothing when set or name cannot name an icon (empty, "." or "..", control
    // characters). Each is percent-encoded as one path segment, so no character can change the
    // request or start curl's URL globbing; ordinary names stay as they are.
    std::optional<std::string> urlFor(const std::string& set, const std::string& name) const;

    std::string baseUrl;  // without a trailing "/"
};

} // namespace quorvel::icons
