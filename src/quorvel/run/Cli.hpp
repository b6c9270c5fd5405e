#pragma once
// The run from command line to picture: set-up, options, input, the map's road, editor link, output.
#include "quorvel/icons/IconFetcher.hpp"

#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel::run {

// The program entry: the arguments after the program name; gives the exit status (0 or 1).
int cli(const std::vector<std::string>& arguments);

class Cli {
public:
    // Larger descriptions are refused before decoding. The fullest description the parsers' other
    // limits let through is a hexcrawl of a million hexes declared one by one with the whole 64 MiB
    // of label text, about 107 MB (a dungeon at every counted limit is some 30 MB); a description of
    // blank lines and comments this large is read in little more than its own size.
    static constexpr std::size_t maxInputBytes = std::size_t{128} << 20;

    // The whole description: from the file, malformed UTF-8 becoming U+FFFD; from standard input
    // (no input named), malformed UTF-8 is a RunFailure. A byte-order mark at the very start is dropped;
    // nothing else is changed.
    static std::string readInput(const std::optional<std::string>& input);
    // A stream to its end, refusing more than `limit` bytes; `source` names it in messages.
    static std::string readBytes(std::FILE* in, const std::string& source, std::size_t limit = maxInputBytes);
    static std::string decodeFile(std::string_view bytes);
    static std::string decodeStandardInput(std::string_view bytes);

    // Stops the run, before anything is drawn or written, when the output would replace the input file:
    // the named one, or the file standard input was redirected from.
    static void refuseOutputOverInput(const std::optional<std::string>& input, const std::optional<std::string>& output);

    // Standard output when no path is given, a PNG conversion for a ".png" path, else the SVG file;
    // "Written to <path>" follows a written file. A file is replaced only once its new content is complete,
    // so a failed write leaves the old one as it was. Failures are RunFailures.
    static void writeOutput(const std::string& svg, const std::optional<std::string>& path);
};

} // namespace quorvel::run
