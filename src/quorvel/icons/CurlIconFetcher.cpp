#include "quorvel/icons/CurlIconFetcher.hpp"

#include "quorvel/icons/IconLimits.hpp"
#include "quorvel/icons/IconSvgParser.hpp"
#include "quorvel/platform/Process.hpp"
#include "quorvel/platform/System.hpp"

#include <algorithm>
#include <unistd.h>

namespace quorvel::icons {

namespace {

// What curl writes after the answer: a line feed and the three digits of the HTTP status. Without
// -L curl gives a redirection's own body with exit status 0, and -f fails only from 400 on.
constexpr std::string_view statusWriteOut = "\n%{http_code}";
constexpr std::size_t statusBytes = 4;

// The answer without the status curl wrote after it, when that status is 2xx; nothing otherwise
// (a curl that writes no status gives no icon either).
std::optional<std::string_view> successfulAnswer(std::string_view output) {
    if (output.size() < statusBytes) return std::nullopt;
    const std::string_view status = output.substr(output.size() - statusBytes);
    const bool digits = std::all_of(status.begin() + 1, status.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (status[0] != '\n' || !digits || status[1] != '2') return std::nullopt;
    return output.substr(0, output.size() - statusBytes);
}

void writeToStandardError(std::string_view line) {
    std::string text(line);
    text += platform::lineSeparator();
    for (std::size_t done = 0; done < text.size();) {
        const ssize_t n = ::write(2, text.data() + done, text.size() - done);
        if (n <= 0) return;  // nothing more can be said
        done += static_cast<std::size_t>(n);
    }
}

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

CurlIconFetcher::CurlIconFetcher(std::string baseUrl, DownloadLimits limits, Report report)
    : baseUrl(std::move(baseUrl)), limits_(limits), report_(report ? std::move(report) : Report(writeToStandardError)) {}

std::optional<std::string> CurlIconFetcher::urlFor(const std::string& set, const std::string& name) const {
    auto setSegment = pathSegment(set);
    auto nameSegment = pathSegment(name);
    if (!setSegment || !nameSegment) return std::nullopt;
    return baseUrl + "/" + *setSegment + "/" + *nameSegment + ".svg";
}

std::optional<std::vector<std::string>> CurlIconFetcher::commandFor(const std::string& url) const {
    auto scheme = schemeOf(baseUrl);
    if (!scheme) return std::nullopt;
    return std::vector<std::string>{
        "curl", "-q", "-sS", "-f", "--max-time", std::to_string(limits_.maxTimeSeconds),
        "--connect-timeout", std::to_string(limits_.connectTimeoutSeconds),
        "--max-filesize", std::to_string(maxIconBytes),
        "--proto", "=" + *scheme, "--proto-redir", "=" + *scheme,
        "--write-out", std::string(statusWriteOut),
        url};
}

std::optional<FetchedIcon> CurlIconFetcher::fetch(const std::string& set, const std::string& name) {
    auto icon = download(set, name);
    return icon ? *icon : std::nullopt;
}

std::expected<std::optional<FetchedIcon>, std::string> CurlIconFetcher::download(const std::string& set,
                                                                                  const std::string& name) {
    auto url = urlFor(set, name);
    if (!url) return std::optional<FetchedIcon>();
    auto command = commandFor(*url);
    if (!command) return std::optional<FetchedIcon>();
    const auto left = limits_.wholeRun - spent_;
    if (left <= std::chrono::steady_clock::duration::zero()) {
        reportBudgetSpent();
        return std::unexpected(std::string("the downloads have taken all the time they may"));
    }
    const auto ownLimit = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::seconds(limits_.maxTimeSeconds) + limits_.overrun);
    const auto limit = std::min(ownLimit, std::chrono::ceil<std::chrono::milliseconds>(left));
    // curl's own size limit does not hold for an answer of unknown length: ours keeps to it whatever
    // the server sends. In a process group of its own, curl is killed with anything it started.
    const auto start = std::chrono::steady_clock::now();
    auto run = platform::runProcess(
        *command, platform::OutputMode::Capture, platform::ErrorMode::PassThrough,
        platform::ProcessOptions{.timeLimit = limit, .ownProcessGroup = true, .outputLimit = maxIconBytes + statusBytes});
    spent_ += std::chrono::steady_clock::now() - start;
    if (!run) return std::unexpected(run.error());
    if (run->timedOut) {
        if (limit < ownLimit) reportBudgetSpent();
        return std::unexpected("curl ran past " + std::to_string(limit.count()) + " ms");
    }
    if (run->outputCut) return std::unexpected("the icon is larger than " + std::to_string(maxIconBytes) + " bytes");
    if (run->exitStatus != 0) return std::unexpected("curl exited with status " + std::to_string(run->exitStatus));
    const auto answer = successfulAnswer(run->output);
    if (!answer) return std::unexpected(std::string("the server's answer was not a success"));
    return IconSvgParser::parse(platform::outputAsText(*answer));
}

void CurlIconFetcher::reportBudgetSpent() {
    if (reported_) return;
    reported_ = true;
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(limits_.wholeRun).count();
    report_("Icon downloads stopped after " + std::to_string(seconds) +
            " seconds in all: the icons not fetched yet are drawn as placeholders");
}

} // namespace quorvel::icons
