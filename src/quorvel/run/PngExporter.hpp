#pragma once
// PNG output: the SVG goes to a temporary file and the first outside converter that works draws it.
#include <chrono>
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
    // allowance per million pixels, since drawing time grows with the area. A plain 20 000 by 20 000
    // pixel map takes rsvg-convert and Inkscape about 15 s; the hatched background of a dungeon is far
    // slower in rsvg-convert (2 minutes at 5 000 by 5 000 pixels, 14 at 10 000 by 10 000 and 84 at
    // 20 000 by 20 000, growing faster than the area); the allowance gives it 3 hours at that size.
    static constexpr std::chrono::seconds converterBaseTimeLimit{120};
    static constexpr std::chrono::seconds converterTimePerMegapixel{30};
    static std::chrono::milliseconds converterTimeLimit(Size size);

    // Success, or the message naming every converter tried. The converters write a new file beside the
    // PNG, which replaces it only when one of them succeeded and wrote it; a failed conversion leaves the old
    // PNG as it was. A temporary file that cannot be created or written, a PNG that cannot be put in place,
    // or a picture size beyond an int, is a RunFailure. No temporary file outlives the call.
    // Each converter runs at most timeLimit, by default converterTimeLimit of the picture's size.
    static std::expected<void, std::string> exportPng(const std::string& svg, const std::string& pngPath,
                                                      std::optional<std::chrono::milliseconds> timeLimit = {});

    static std::string failureMessage(const std::vector<Attempt>& attempts);
    static Size svgSize(std::string_view svg);
    // A path as a converter's argument: a relative path starting with "-" gets "./" in front, so that no
    // converter can read it as one of its options.
    static std::string pathArgument(const std::string& path);
    // The converters in order, reading svgFile and writing pngPath (both handed over as pathArgument).
    static std::vector<Attempt> attempts(const std::string& svgFile, const std::string& pngPath, int width,
                                         int height);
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
