/*
 * Turns an SVG into a PNG by running external programs one at a time until one reports success.
 * The SVG goes into a temporary file, its size is read from the text to set the time limit and the
 * browser window, and the commands are listed in order of preference. Each runs with its output
 * discarded and is judged by its exit status, then by whether the target file was filled. Trouble
 * with the run's own files throws RunFailure, while having no working converter comes back as an
 * error value.
 */
#include "quorvel/run/PngExporter.hpp"

#include "quorvel/run/InkscapeSvg.hpp"
#include "quorvel/run/RunFailure.hpp"
#include "quorvel/platform/Files.hpp"
#include "quorvel/platform/OutputFile.hpp"
#include "quorvel/platform/Process.hpp"
#include "quorvel/platform/System.hpp"
#include "quorvel/platform/TempFile.hpp"
#include "quorvel/support/LocaleFree.hpp"
#include "quorvel/support/Regex.hpp"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <optional>

namespace quorvel::run {

namespace {

// Inkscape draws a <use> only through xlink:href: it gets a copy of the SVG that says both, made
// only when Inkscape is reached. Where the SVG needs no copy, or cannot be rewritten safely, it draws
// the original.
std::vector<std::string> inkscapeCommand(std::vector<std::string> command, const std::string& svg,
                                         const std::string& svgFile, std::optional<platform::TempFile>& copy) {
    auto withXlink = InkscapeSvg::withXlinkHrefs(svg);
    if (!withXlink) return command;
    auto temp = platform::TempFile::create("quorvel-", ".svg");
    if (!temp) throw RunFailure(temp.error());
    if (auto written = temp->write(*withXlink); !written) throw RunFailure(written.error());
    if (auto closed = temp->close(); !closed) throw RunFailure(closed.error());
    // The caller's slot keeps the file alive while Inkscape runs; left in the local variable, it
    // would be deleted on return, before the command starts.
    copy.emplace(std::move(*temp));
    // The command was built with pathArgument, so the search must use the same form to find the
    // input file. Whole arguments are compared, which leaves the export option alone.
    const std::string original = PngExporter::pathArgument(svgFile);
    for (std::string& argument : command)
        if (argument == original) argument = PngExporter::pathArgument(copy->path());
    return command;
}

int readDimension(std::string_view digits, const char* what) {
    int value = 0;
    // A number too big for an int, such as 3000000000, sets the error instead of wrapping, and the
    // end check refuses digits followed by anything else.
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end != digits.data() + digits.size())
        throw RunFailure("Cannot render PNG: picture " + std::string(what) + " " + std::string(digits) +
                         " is too large");
    return value;
}

} // namespace

std::expected<void, std::string> PngExporter::exportPng(const std::string& svg, const std::string& pngPath,
                                                        std::optional<std::chrono::milliseconds> timeLimit) {
    // The converters draw into a new file beside the PNG, which replaces it only once a converter has
    // succeeded and written something: a failed conversion leaves the old picture as it was.
    auto png = platform::OutputFile::create(pngPath, ".png");
    if (!png) throw RunFailure(png.error());
    auto temp = platform::TempFile::create("quorvel-", ".svg");
    if (!temp) throw RunFailure(temp.error());
    // From here on the temporary files are deleted when they go away, whatever happens.
    if (auto written = temp->write(svg); !written) throw RunFailure(written.error());
    // Closing flushes the text, so a converter opening the path finds the whole picture.
    if (auto closed = temp->close(); !closed) throw RunFailure(closed.error());
    Size size = svgSize(svg);
    // The limit applies to each attempt separately, so several hanging converters can take several
    // times as long in total.
    const std::chrono::milliseconds limit = timeLimit.value_or(converterTimeLimit(size));
    const std::vector<Attempt> all = attempts(temp->path(), png->path(), size.width, size.height);
    std::optional<platform::TempFile> inkscapeCopy;
    for (const Attempt& attempt : all) {
        // What a failed converter left behind must go, or it could pass for the output of the next
        // one.
        if (auto cleared = png->clear(); !cleared) throw RunFailure(cleared.error());
        const auto command = attempt.label == "inkscape"
                                 ? inkscapeCommand(attempt.command, svg, temp->path(), inkscapeCopy)
                                 : attempt.command;
        if (!succeeded(command, limit)) continue;
        // The first converter that reports success decides; no later one is tried.
        if (!png->filled()) break;
        if (auto placed = png->commit(); !placed) throw RunFailure(placed.error());
        return {};
    }
    // Reached when every attempt failed, or when the one that reported success wrote nothing.
    return std::unexpected(failureMessage(all));
}

std::chrono::milliseconds PngExporter::converterTimeLimit(Size size) {
    // Widened before multiplying, since the product of two large int sides does not fit an int; a
    // negative side counts as zero.
    const std::int64_t pixels = std::int64_t{std::max(size.width, 0)} * std::max(size.height, 0);
    // Rounds up to whole megapixels: 4000 by 3000 gives 12, 4001 by 3000 gives 13, and an empty
    // picture gives 0, leaving just the base time.
    const std::int64_t megapixels = (pixels + 999'999) / 1'000'000;
    return converterBaseTimeLimit + converterTimePerMegapixel * megapixels;
}

std::string PngExporter::failureMessage(const std::vector<Attempt>& attempts) {
    std::string labels;
    for (const Attempt& attempt : attempts) {
        if (!labels.empty()) labels += ", ";
        labels += attempt.label;
    }
    return "Could not render PNG \u2014 none of these worked: " + labels + ". " +
           "Install rsvg-convert, Inkscape, or a Chromium-family browser (Chrome/Chromium/Edge, on PATH or in its "
           "standard install location), " +
           "or render to a .svg file instead (no extra tools needed).";
}

PngExporter::Size PngExporter::svgSize(std::string_view svg) {
    static const support::Regex size(sizePattern);
    auto match = size.search(svg);
    // Without a match the default Size is used, so a picture that states no size is still tried.
    if (!match) return Size{};
    return Size{readDimension(match->view(1), "width"), readDimension(match->view(2), "height")};
}

// A path such as "-map.png" would be read as an option by the converters; "./-map.png" names the
// same file and is not.
std::string PngExporter::pathArgument(const std::string& path) {
    return path.starts_with('-') ? "./" + path : path;
}

std::vector<PngExporter::Attempt> PngExporter::attempts(const std::string& svgPath, const std::string& pngTarget,
                                                        int width, int height) {
    const std::string svgFile = pathArgument(svgPath);
    const std::string pngPath = pathArgument(pngTarget);
    // The order is the order of trial. exportPng compares the "inkscape" label to decide who gets
    // the xlink copy, so the two must change together.
    std::vector<Attempt> list{
        {"rsvg-convert", {"rsvg-convert", "-o", pngPath, svgFile}},
        {"inkscape", {"inkscape", svgFile, "--export-type=png", "--export-filename=" + pngPath}},
    };
    // Chromium-family browsers refuse to start as root with their sandbox on.
    const bool noSandbox = platform::runningAsRoot();
    for (const std::string& browser : browserCandidates())
        list.push_back(browserCommand(width, height, pngPath, svgFile, browser, noSandbox));
    return list;
}

PngExporter::Attempt PngExporter::browserCommand(int width, int height, const std::string& pngPath,
                                                 const std::string& svgFile, const std::string& browser,
                                                 bool noSandbox) {
    std::vector<std::string> command{browser, "--headless", "--disable-gpu"};
    if (noSandbox) command.push_back("--no-sandbox");
    // The screenshot covers the window, so the window takes the picture's own size.
    command.push_back("--window-size=" + std::to_string(width) + "," + std::to_string(height));
    command.push_back("--screenshot=" + pngPath);
    command.push_back(platform::fileUri(svgFile));
    return Attempt{browser, std::move(command)};
}

std::vector<std::string> PngExporter::browserCandidates() { return browserCandidates(platform::osName()); }

std::vector<std::string> PngExporter::browserCandidates(std::string_view osName) {
    // Lowering first lets a name such as "Windows 11" match "win"; any name matching neither test
    // gets the last list.
    const std::string os = support::LocaleFree::lower(std::string(osName));
    std::vector<std::string> list;
    if (os.find("win") != std::string::npos) {
        // Bare names come first and are not checked for existence: a missing one just fails its
        // attempt. The full paths added after them are for browsers installed but not on PATH.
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
    // An unset variable is skipped. Results follow this order, with Chrome ahead of Edge within
    // each folder.
    for (const char* variable : {"ProgramFiles", "ProgramFiles(x86)", "LOCALAPPDATA"}) {
        auto folder = platform::environmentVariable(variable);
        if (!folder) continue;
        for (std::string& path : browserPathsUnder(*folder))
            if (fileExists(path)) found.push_back(std::move(path));
    }
    return found;
}

std::vector<std::string> PngExporter::browserPathsUnder(const std::string& folder) {
    return {folder + "\\Google\\Chrome\\Application\\chrome.exe", folder + "\\Microsoft\\Edge\\Application\\msedge.exe"};
}

std::vector<std::string> PngExporter::macBrowserPaths() {
    std::vector<std::string> found;
    for (const char* path : {"/Applications/Google Chrome.app/Contents/MacOS/Google Chrome",
                             "/Applications/Chromium.app/Contents/MacOS/Chromium",
                             "/Applications/Microsoft Edge.app/Contents/MacOS/Microsoft Edge"})
        if (fileExists(path)) found.emplace_back(path);
    return found;
}

bool PngExporter::fileExists(const std::string& path) { return platform::exists(path); }

// An error means the command could not be run or was stopped by the time limit; a non-zero exit
// status is still a value here. The command must not be empty, as its first element names it in
// the time-out message.
std::expected<int, std::string> PngExporter::runQuietly(const std::vector<std::string>& command,
                                                        std::chrono::milliseconds timeLimit) {
    // A group of its own: a browser's helper processes are killed with it.
    const platform::ProcessOptions options{.timeLimit = timeLimit, .ownProcessGroup = true};
    auto result =
        platform::runProcess(command, platform::OutputMode::Discard, platform::ErrorMode::Discard, options);
    if (!result) return std::unexpected(result.error());
    if (result->timedOut) return std::unexpected(command[0] + " did not finish in time");
    return result->exitStatus;
}

// Not installed, timed out and exited with a failure all become false, so the caller simply moves
// on to the next converter.
bool PngExporter::succeeded(const std::vector<std::string>& command, std::chrono::milliseconds timeLimit) {
    auto status = runQuietly(command, timeLimit);
    return status && *status == 0;
}

} // namespace quorvel::run
