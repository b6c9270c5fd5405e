#pragma once
// PNG output: the SVG goes to a temporary file and the first outside converter that works draws it.
#include <chrono>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel::run {

class PngExporter {
public:
    struct Attempt {
        std::string label;
        std::vector<std::string> command;  // the program (a bare name is looked up on the path), then its arguments

        bool operator==(const Attempt&) const = default;
    };

    struct Size {
        int width = 1024;
        int height = 768;

        bool operator==(const Size&) const = default;
    };

    static constexpr std::string_view sizePattern = R"re(viewBox="[^"]*"\s+width="(\d+)"\s+height="(\d+)")re";

    // How long one converter may run before it is killed (with everything it started) and counted as
    // failed, so that a converter that hangs cannot hang the run: a base for every picture and an
    // allowance per million pixels, since drawing time grows with the area, up to a cap. Measured here
    // (rsvg-convert 2.54, Inkscape 1.2): a plain hexcrawl of 144 million pixels takes 4 s and 7 s; the
    // hatched background of a dungeon is the slowest picture, about 4 s per million pixels in
    // rsvg-convert and 2.2 s in Inkscape (26 million pixels: 103 s and 58 s), and a converter starts in
    // a few seconds. The allowance is seven times the slowest rate, the base ten times a start.
    static constexpr std::chrono::seconds converterBaseTimeLimit{30};
    static constexpr std::chrono::seconds converterTimePerMegapixel{30};
    // No attempt runs longer: at the largest picture accepted Inkscape draws a hatched dungeon in
    // about 9 minutes.
    static constexpr std::chrono::seconds maxConverterTimeLimit{15 * 60};
    // All attempts together: a picture that one converter fails on at the cap still has the next one.
    static constexpr std::chrono::seconds conversionTimeLimit{30 * 60};
    // Larger pictures are refused before any converter starts: rsvg-convert (cairo) draws no side
    // longer than 32 767 pixels, and beyond 250 million pixels a hatched dungeon takes the fastest
    // converter past the cap (and the picture alone a gigabyte of memory).
    static constexpr int maxPictureSide = 32767;
    static constexpr std::int64_t maxPicturePixels = 250'000'000;

    struct TimeLimits {
        std::chrono::milliseconds attempt;     // one converter
        std::chrono::milliseconds conversion;  // all of them

        bool operator==(const TimeLimits&) const = default;
    };
    static std::chrono::milliseconds converterTimeLimit(Size size);
    static TimeLimits timeLimits(Size size);

    // Success, or the message naming every converter tried. Each converter draws into a private folder
    // beside the PNG; its file replaces the PNG only when the converter succeeded and the file is a whole
    // PNG of the picture's size (a converter whose file is not is a failed attempt, and the next one is
    // tried); the folder goes with whatever else the converter left in it. A failed conversion leaves the
    // old PNG as it was. A picture larger than the converters draw in reasonable time is refused before
    // anything is written. A temporary file that cannot be created or written, a PNG that cannot be put
    // in place, or a picture size beyond an int, is a RunFailure. No temporary file outlives the call.
    static std::expected<void, std::string> exportPng(const std::string& svg, const std::string& pngPath,
                                                      std::optional<TimeLimits> limits = {});

    // Nothing for a picture the converters draw in reasonable time, else the message that refuses it.
    static std::expected<void, std::string> checkPictureSize(Size size);
    static std::string failureMessage(const std::vector<Attempt>& attempts);
    static Size svgSize(std::string_view svg);
    // The size the picture declares, as svgSize reads it; nothing when it declares none that way.
    static std::optional<Size> declaredSize(std::string_view svg);
    // A path as a converter's argument: a relative path starting with "-" gets "./" in front, so that no
    // converter can read it as one of its options.
    static std::string pathArgument(const std::string& path);
    // The converters in order, reading svgFile and writing pngPath (both handed over as pathArgument).
    static std::vector<Attempt> attempts(const std::string& svgFile, const std::string& pngPath, int width,
                                         int height);
    static std::vector<Attempt> attempts(const std::string& svgFile, const std::string& pngPath, int width,
                                         int height, const std::vector<std::string>& browsers);
    // The switches that keep a headless browser off the network: it reads a local file and needs no
    // name resolved, no update, sync, report, prefetch or proxy search.
    static const std::vector<std::string>& browserOfflineSwitches();
    // noSandbox: only for a browser running as root, which refuses to start otherwise.
    static Attempt browserCommand(int width, int height, const std::string& pngPath, const std::string& svgFile,
                                  const std::string& browser, bool noSandbox);
    static std::vector<std::string> browserCandidates();
    static std::vector<std::string> browserCandidates(std::string_view osName);
    static std::vector<std::string> windowsBrowserPaths();
    static std::vector<std::string> browserPathsUnder(const std::string& folder);
    static std::vector<std::string> macBrowserPaths();
    static bool fileExists(const std::string& path);
    // The exit status; a message when the command cannot be started or runs past the time limit.
    // Output is thrown away. The command runs in a process group of its own.
    static std::expected<int, std::string> runQuietly(const std::vector<std::string>& command,
                                                      std::chrono::milliseconds timeLimit = converterBaseTimeLimit);
    static bool succeeded(const std::vector<std::string>& command,
                          std::chrono::milliseconds timeLimit = converterBaseTimeLimit);
};

} // namespace quorvel::run
