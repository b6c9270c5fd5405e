#pragma once
// Downloads an icon's SVG with the outside program curl.
#include "quorvel/icons/IconFetcher.hpp"

#include <chrono>
#include <expected>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel::icons {

// Seconds one download may take (curl's own limit), and the part of it that reaching the server may
// take (an unreachable network then costs less than the whole).
inline constexpr int downloadSeconds = 5;
inline constexpr int connectSeconds = 3;
// A curl still running this long after its own limit is killed, with everything it started: one
// that does not keep to its limit cannot hold the run.
inline constexpr std::chrono::milliseconds downloadOverrun{2000};
// All downloads of a run together. A map of many icons, or a server that answers none of them, costs
// at most this; the icons fetched by then are cached, so the next run goes on from there.
inline constexpr std::chrono::seconds downloadBudget{30};

struct DownloadLimits {
    int maxTimeSeconds = downloadSeconds;
    int connectTimeoutSeconds = connectSeconds;
    std::chrono::milliseconds overrun = downloadOverrun;
    std::chrono::milliseconds wholeRun = downloadBudget;
};

class CurlIconFetcher final : public IconFetcher {
public:
    // Where the one line that says the downloads stopped goes (standard error unless told otherwise).
    using Report = std::function<void(std::string_view line)>;

    explicit CurlIconFetcher(std::string baseUrl, DownloadLimits limits = {}, Report report = {});

    // Never fails: every problem means no icon.
    std::optional<FetchedIcon> fetch(const std::string& set, const std::string& name) override;
    // Fails when curl cannot be started, exits with a status other than 0, answers with an HTTP status
    // other than 2xx (a redirection's own body is no icon), writes more than an icon may hold
    // (maxIconBytes), or runs past its limit; and once the downloads have taken limits.wholeRun in
    // all, without running curl again. The first download the whole-run limit stops, or the first
    // asked for after it, reports one line.
    std::expected<std::optional<FetchedIcon>, std::string> download(const std::string& set, const std::string& name);

    // The icon's URL, or nothing when set or name cannot name an icon (empty, "." or "..", control
    // characters). Each is percent-encoded as one path segment, so no character can change the
    // request or start curl's URL globbing; ordinary names stay as they are.
    std::optional<std::string> urlFor(const std::string& set, const std::string& name) const;

    // The whole command line for one URL, or nothing when the base URL has no scheme to hold curl to.
    // curl reads no configuration file (-q, which must come first), talks only the base URL's
    // protocol (also after a redirect), gives up on an answer larger than an icon may be, and writes
    // the HTTP status after the answer, on a line of its own.
    std::optional<std::vector<std::string>> commandFor(const std::string& url) const;

    std::string baseUrl;  // without a trailing "/"

private:
    void reportBudgetSpent();

    DownloadLimits limits_;
    Report report_;
    std::chrono::steady_clock::duration spent_{};
    bool reported_ = false;
};

} // namespace quorvel::icons
