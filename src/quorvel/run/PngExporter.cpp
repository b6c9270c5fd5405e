/*
 * Turns an SVG into a PNG by running outside programs one after another until one leaves an
 * acceptable picture. exportPng drives it: it reads the declared size, refuses oversized pictures,
 * writes the SVG to a temporary file and walks the list built by attempts, where rsvg-convert and
 * Inkscape come before the browsers. Each round draws into a fresh private folder, and only a
 * checked file is moved over the pending output and committed. A shared deadline bounds the whole
 * walk, while each program also has its own limit. Trouble with our own files is thrown as
 * RunFailure; refusal or exhausted converters come back as an error value.
 */
#include "quorvel/run/PngExporter.hpp"

#include "quorvel/run/InkscapeSvg.hpp"
#include "quorvel/run/PngFileCheck.hpp"
#include "quorvel/run/RunFailure.hpp"
#include "quorvel/platform/Files.hpp"
#include "quorvel/platform/OutputFile.hpp"
#include "quorvel/platform/PrivateFolder.hpp"
#include "quorvel/platform/Process.hpp"
#include "quorvel/platform/System.hpp"
#include "quorvel/platform/TempFile.hpp"
#include "quorvel/support/LocaleFree.hpp"
#include "quorvel/support/Regex.hpp"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <sys/stat.h>

namespace quorvel::run {

namespace {

// The private folder of one attempt, hidden and recognisable beside the PNG, and the file the converter
// writes in it (named .png: a converter may pick its format from the name).
constexpr std::string_view stagedPrefix = ".quorvel-";
constexpr std::string_view stagedName = "map.png";

// Inkscape draws a <use> only through xlink:href: it gets a copy of the SVG that says both, made
// only when Inkscape is reached. Where the SVG needs no copy, or cannot be rewritten safely, it draws
// the original.
std::vector<std::string> inkscapeCommand(std::vector<std::string> command, const std::string& svg,
                                         const std::string& svgFile, std::optional<platform::TempFile>& copy) {
    // The copy belongs to the caller, because the file must still exist when Inkscape runs, after
    // this function has returned.
    auto withXlink = InkscapeSvg::withXlinkHrefs(svg);
    if (!withXlink) return command;
    auto temp = platform::TempFile::create("quorvel-", ".svg");
    if (!temp) throw RunFailure(temp.error());
    if (auto written = temp->write(*withXlink); !written) throw RunFailure(written.error());
    if (auto closed = temp->close(); !closed) throw RunFailure(closed.error());
    copy.emplace(std::move(*temp));
    // The argument is searched for in the form attempts() gave it: comparing with the bare path
    // would miss a path that had "./" put in front, and Inkscape would be handed the original.
    const std::string original = PngExporter::pathArgument(svgFile);
    for (std::string& argument : command)
        if (argument == original) argument = PngExporter::pathArgument(copy->path());
    return command;
}

// The pattern passes only digits, so the failure to expect here is overflow: 2147483647 is read,
// 2147483648 is refused with the side named by what.
int readDimension(std::string_view digits, const char* what) {
    int value = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end != digits.data() + digits.size())
        throw RunFailure("Cannot render PNG: picture " + std::string(what) + " " + std::string(digits) +
                         " is too large");
    return value;
}


// The file a converter left in its folder, when it left one: a regular file holding something.
bool leftAFile(const std::string& path) {
    // lstat does not follow links, so a symbolic link left under this name does not count, even
    // when it points to a regular file.
    struct stat info{};
    return ::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0;
}

// A bare name has an empty parent: "map.png" gives ".", while "/tmp/map.png" gives "/tmp".
std::string folderOf(const std::string& path) {
    const std::string folder = std::filesystem::path(path).parent_path().string();
    return folder.empty() ? std::string(".") : folder;
}

} // namespace

std::expected<void, std::string> PngExporter::exportPng(const std::string& svg, const std::string& pngPath,
                                                        std::optional<TimeLimits> givenLimits) {
    // Both forms are kept: size falls back to 1024 x 768 so that limits and browser windows have
    // numbers, while declared remembers whether the SVG really stated them. The size is read and
    // checked before any temporary file is created.
    const std::optional<Size> declared = declaredSize(svg);
    const Size size = declared.value_or(Size{});
    if (auto fits = checkPictureSize(size); !fits) return fits;
    // The picture that replaces the PNG is put together beside it, so that a failed conversion leaves
    // the old picture as it was.
    auto png = platform::OutputFile::create(pngPath, ".png");
    if (!png) throw RunFailure(png.error());
    auto temp = platform::TempFile::create("quorvel-", ".svg");
    if (!temp) throw RunFailure(temp.error());
    // From here on the temporary files are deleted when they go away, whatever happens.
    if (auto written = temp->write(svg); !written) throw RunFailure(written.error());
    // Closed before the first converter starts, since each one opens the file by its name.
    if (auto closed = temp->close(); !closed) throw RunFailure(closed.error());
    const TimeLimits limits = givenLimits.value_or(timeLimits(size));
    // A steady clock keeps the budget right when the system time is changed during a conversion.
    // Finding the browsers below already counts against it.
    const auto deadline = std::chrono::steady_clock::now() + limits.conversion;
    // Looked up once and passed to each call of attempts, so that the list built again inside the
    // loop has the same length and order as this one and index i means the same converter in both.
    const std::vector<std::string> browsers = browserCandidates();
    const std::vector<Attempt> all = attempts(temp->path(), png->path(), size.width, size.height, browsers);
    // Stays empty when the SVG declares no size, so the fallback of 1024 x 768 is not demanded of
    // the finished picture.
    std::optional<PngDimensions> expected;
    if (declared) expected = PngDimensions{static_cast<std::uint32_t>(size.width), static_cast<std::uint32_t>(size.height)};
    // Declared outside the loop so that the rewritten SVG outlives the building of the command and
    // is removed when this call ends.
    std::optional<platform::TempFile> inkscapeCopy;
    for (std::size_t i = 0; i < all.size(); ++i) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left <= std::chrono::milliseconds::zero()) break;
        // Each converter works in a folder of its own, which goes with whatever it leaves there.
        auto stage = platform::PrivateFolder::createIn(folderOf(png->path()), stagedPrefix);
        if (!stage) throw RunFailure(stage.error());
        const std::string staged = stage->path() + "/" + std::string(stagedName);
        // The same list again, now aimed at this round's staged file; in the first list the target
        // was the pending output itself, and that list serves for the count and the failure
        // message.
        const Attempt attempt = attempts(temp->path(), staged, size.width, size.height, browsers)[i];
        const auto command = attempt.label == "inkscape"
                                 ? inkscapeCommand(attempt.command, svg, temp->path(), inkscapeCopy)
                                 : attempt.command;
        // A program that is not installed, exits with another status or runs out of time ends
        // here, and the next one is tried. With limits of 900 s per attempt and 1800 s in all, a
        // converter starting after 1000 s gets 800 s.
        if (!succeeded(command, std::min(limits.attempt, left))) continue;
        // The first converter that reports success and leaves nothing decides: no later one is tried.
        if (!leftAFile(staged)) break;
        // A file cut short (a full disk, a size limit) or not a picture of this map counts as a failure.
        if (!checkPngFile(staged, expected)) continue;
        // The private folder lies beside the pending output, so the rename stays within one
        // directory tree and needs no copying. The pending output takes the PNG's place only at
        // the commit that follows.
        if (::rename(staged.c_str(), png->path().c_str()) != 0)
            throw RunFailure(withErrno("Cannot write " + pngPath, errno));
        if (auto placed = png->commit(); !placed) throw RunFailure(placed.error());
        return {};
    }
    return std::unexpected(failureMessage(all));
}

std::expected<void, std::string> PngExporter::checkPictureSize(Size size) {
    // Widened before multiplying, since two large ints can overflow an int. Both tests are needed:
    // 20000 x 12500 is exactly 250 million and passes, 20000 x 12501 fails on area alone, and
    // 32768 x 1 fails on its side.
    const std::int64_t pixels = std::int64_t{size.width} * size.height;
    if (size.width <= maxPictureSide && size.height <= maxPictureSide && pixels <= maxPicturePixels) return {};
    return std::unexpected("Cannot render PNG: the picture is " + std::to_string(size.width) + " x " +
                           std::to_string(size.height) +
                           " pixels, larger than the converters draw in reasonable time (at most " +
                           std::to_string(maxPictureSide) + " pixels a side and " +
                           std::to_string(maxPicturePixels / 1'000'000) +
                           " million pixels); render to a .svg file instead (no extra tools needed).");
}

std::chrono::milliseconds PngExporter::converterTimeLimit(Size size) {
    const std::int64_t pixels = std::int64_t{std::max(size.width, 0)} * std::max(size.height, 0);
    // Rounds up, so a started megapixel counts in full: 1024 x 768 is 786432 pixels and counts as
    // 1, and 1000001 pixels count as 2.
    const std::int64_t megapixels = (pixels + 999'999) / 1'000'000;
    const std::chrono::milliseconds maxLimit = maxConverterTimeLimit;
    // Counted in whole megapixels up to the cap, so that no product of two ints can overflow.
    const std::int64_t capMegapixels = (maxConverterTimeLimit - converterBaseTimeLimit) / converterTimePerMegapixel + 1;
    // One megapixel gives 30 + 30 = 60 s. The cap in megapixels is (900 - 30) / 30 + 1 = 30, which
    // would give 930 s, so the outer minimum brings every larger picture to 900 s.
    return std::min(maxLimit, std::chrono::milliseconds(converterBaseTimeLimit +
                                                        converterTimePerMegapixel * std::min(megapixels, capMegapixels)));
}

// Only the limit for one attempt depends on the size. At its cap of 900 s the total of 1800 s
// holds two full attempts.
PngExporter::TimeLimits PngExporter::timeLimits(Size size) {
    return TimeLimits{converterTimeLimit(size), conversionTimeLimit};
}

std::string PngExporter::failureMessage(const std::vector<Attempt>& attempts) {
    std::string labels;
    // A browser's label is the name or full path it is started by, so the message shows which
    // installations were considered.
    for (const Attempt& attempt : attempts) {
        if (!labels.empty()) labels += ", ";
        labels += attempt.label;
    }
    return "Could not render PNG \u2014 none of these worked: " + labels + ". " +
           "Install rsvg-convert, Inkscape, or a Chromium-family browser (Chrome/Chromium/Edge, on PATH or in its "
           "standard install location), " +
           "or render to a .svg file instead (no extra tools needed).";
}

PngExporter::Size PngExporter::svgSize(std::string_view svg) { return declaredSize(svg).value_or(Size{}); }

// The numbers come from width and height, not from the viewBox, which only anchors the match. The
// three attributes must stand in this order with whitespace between them, and the values must be
// bare whole numbers: width="800" is read, width="80mm" gives nothing. The expression is built
// once, on the first call.
std::optional<PngExporter::Size> PngExporter::declaredSize(std::string_view svg) {
    static const support::Regex size(sizePattern);
    auto match = size.search(svg);
    if (!match) return std::nullopt;
    return Size{readDimension(match->view(1), "width"), readDimension(match->view(2), "height")};
}

// "-map.svg" becomes "./-map.svg". A second pass changes nothing, as the result no longer starts
// with a dash.
std::string PngExporter::pathArgument(const std::string& path) {
    return path.starts_with('-') ? "./" + path : path;
}

std::vector<PngExporter::Attempt> PngExporter::attempts(const std::string& svgPath, const std::string& pngTarget,
                                                        int width, int height) {
    return attempts(svgPath, pngTarget, width, height, browserCandidates());
}

// The order is the order of trying. The label "inkscape" is also what exportPng compares with to
// swap in the rewritten SVG, so the two must change together.
std::vector<PngExporter::Attempt> PngExporter::attempts(const std::string& svgPath, const std::string& pngTarget,
                                                        int width, int height, const std::vector<std::string>& browsers) {
    const std::string svgFile = pathArgument(svgPath);
    const std::string pngPath = pathArgument(pngTarget);
    std::vector<Attempt> list{
        {"rsvg-convert", {"rsvg-convert", "-o", pngPath, svgFile}},
        {"inkscape", {"inkscape", svgFile, "--export-type=png", "--export-filename=" + pngPath}},
    };
    const bool noSandbox = platform::runningAsRoot();
    for (const std::string& browser : browsers)
        list.push_back(browserCommand(width, height, pngPath, svgFile, browser, noSandbox));
    return list;
}

PngExporter::Attempt PngExporter::browserCommand(int width, int height, const std::string& pngPath,
                                                 const std::string& svgFile, const std::string& browser,
                                                 bool noSandbox) {
    // The window takes the picture's size because the screenshot shows the window: an 800 x 600
    // map needs --window-size=800,600.
    std::vector<std::string> command{browser, "--headless", "--disable-gpu"};
    if (noSandbox) command.push_back("--no-sandbox");
    // The two calls give a matching begin and end only because the function returns a reference to
    // one static vector; returned by value, they would belong to different vectors.
    command.insert(command.end(), browserOfflineSwitches().begin(), browserOfflineSwitches().end());
    command.push_back("--window-size=" + std::to_string(width) + "," + std::to_string(height));
    command.push_back("--screenshot=" + pngPath);
    command.push_back(platform::fileUri(svgFile));
    return Attempt{browser, std::move(command)};
}

const std::vector<std::string>& PngExporter::browserOfflineSwitches() {
    static const std::vector<std::string> switches{
        "--disable-background-networking", "--disable-component-update", "--disable-sync",
        "--disable-default-apps", "--disable-extensions", "--disable-domain-reliability",
        "--disable-client-side-phishing-detection", "--disable-breakpad", "--disable-crash-reporter",
        "--metrics-recording-only", "--no-pings", "--no-first-run", "--no-default-browser-check",
        "--no-proxy-server", "--dns-prefetch-disable",
        // Every name resolves to nothing, so not even a lookup leaves the machine.
        "--host-resolver-rules=MAP * ~NOTFOUND",
        "--disable-features=AsyncDns,OptimizationHints,MediaRouter,DialMediaRouteProvider,Translate,"
        "AutofillServerCommunication,CertificateTransparencyComponentUpdater,InterestFeedContentSuggestions",
    };
    return switches;
}

std::vector<std::string> PngExporter::browserCandidates() { return browserCandidates(platform::osName()); }

std::vector<std::string> PngExporter::browserCandidates(std::string_view osName) {
    // Lowercased first, so "Windows 11" and "Mac OS X" match whatever their case; a name with
    // neither fragment gets the last list. Bare names are not checked for existence here: a
    // missing one just fails as an attempt. The full paths added below have been checked.
    const std::string os = support::LocaleFree::lower(std::string(osName));
    std::vector<std::string> list;
    if (os.find("win") != std::string::npos) {
        list = {"msedge", "chrome", "chromium"};
        for (std::string& path : windowsBrowserPaths()) list.push_back(std::move(path));
    } else if (os.find("mac") != std::string::npos) {
        list = {"google-chrome", "chromium"};
        for (std::string& path : macBrowserPaths()) list.push_back(std::move(path));
    } else {
        list = {"google-chrome", "google-chrome-stable", "chromium", "chromium-browser"};
    }
    return list;
}

std::vector<std::string> PngExporter::windowsBrowserPaths() {
    std::vector<std::string> found;
    for (const char* variable : {"ProgramFiles", "ProgramFiles(x86)", "LOCALAPPDATA"}) {
        auto folder = platform::environmentVariable(variable);
        // An unset variable simply contributes no paths.
        if (!folder) continue;
        // The returned vector lives until the loop ends, so its strings can be moved out.
        for (std::string& path : browserPathsUnder(*folder))
            if (fileExists(path)) found.push_back(std::move(path));
    }
    return found;
}

std::vector<std::string> PngExporter::browserPathsUnder(const std::string& folder) {
    return {folder + "\\Google\\Chrome\\Application\\chrome.exe", folder + "\\Microsoft\\Edge\\Application\\msedge.exe"};
}

// Full paths are needed beside the bare names because an application bundle's program is usually
// not on the path.
std::vector<std::string> PngExporter::macBrowserPaths() {
    std::vector<std::string> found;
    for (const char* path : {"/Applications/Google Chrome.app/Contents/MacOS/Google Chrome",
                             "/Applications/Chromium.app/Contents/MacOS/Chromium",
                             "/Applications/Microsoft Edge.app/Contents/MacOS/Microsoft Edge"})
        if (fileExists(path)) found.emplace_back(path);
    return found;
}

bool PngExporter::fileExists(const std::string& path) { return platform::exists(path); }

std::expected<int, std::string> PngExporter::runQuietly(const std::vector<std::string>& command,
                                                        std::chrono::milliseconds timeLimit) {
    // A group of its own: a browser's helper processes are killed with it.
    const platform::ProcessOptions options{.timeLimit = timeLimit, .ownProcessGroup = true};
    auto result =
        platform::runProcess(command, platform::OutputMode::Discard, platform::ErrorMode::Discard, options);
    if (!result) return std::unexpected(result.error());
    // Tested before the exit status, since a command that was killed has no result of its own to
    // report. command must not be empty, as its first element names the program.
    if (result->timedOut) return std::unexpected(command[0] + " did not finish in time");
    // A nonzero status is still a value here, not an error; judging it is left to the caller.
    return result->exitStatus;
}

bool PngExporter::succeeded(const std::vector<std::string>& command, std::chrono::milliseconds timeLimit) {
    auto status = runQuietly(command, timeLimit);
    // Both tests matter: the first rules out a command that did not start or finish, the second
    // one that finished with, say, status 1. The error text is dropped, as the final message lists
    // labels only.
    return status && *status == 0;
}

} // namespace quorvel::run
