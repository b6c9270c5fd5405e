/*
 * Turns the command-line arguments into a CliArgs record or an error message, and the output
 * option into a file path. parse works in two passes: parseOptions reads the dashed options and
 * sets bare arguments aside in order, then assignPositionals fills input and output from them, so
 * a positional can be checked against -i and -o wherever these stand. The output stays as typed
 * until resolvedOutput turns a directory or bare extension into a path, which takes the map's
 * title. Nothing here touches the file system.
 */
#include "quorvel/cli/CliArgs.hpp"

#include "quorvel/model/MapKind.hpp"
#include "quorvel/support/LocaleFree.hpp"
#include "quorvel/share/ShareLink.hpp"
#include "quorvel/support/Text.hpp"

#include <array>

namespace quorvel::cli {

namespace {

// An option that takes a value must be listed here as well as in parseOptions; otherwise, given
// last without its value, it would be reported as unknown.
bool isValueOption(std::string_view a) {
    return a == "-i" || a == "--input" || a == "-o" || a == "--output" || a == "--base-url";
}

// A lone "-" is too short to count, so "-i -" stores "-" as the input while "-i -o" is refused.
bool looksLikeOption(std::string_view a) { return a.size() >= 2 && a.front() == '-'; }

std::string joined(const std::vector<std::string>& parts) {
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) out += ' ';
        out += parts[i];
    }
    return out;
}

bool isControl(char32_t c) { return c <= 0x1F || (c >= 0x7F && c <= 0x9F); }

// Overrides (U+202A to U+202E) and isolates (U+2066 to U+2069) reorder how a name is shown:
// "\u202Egvs.exe" would list as "exe.svg".
bool isBidirectionalControl(char32_t c) { return (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069); }

// Both slashes are in the list, so a title such as "a/b" cannot add a directory to the output
// path.
bool isFileNameBreaker(char32_t c) {
    switch (c) {
        case U'/': case U'\\': case U':': case U'*': case U'?': case U'"': case U'<': case U'>': case U'|':
            return true;
        default:
            return isControl(c) || isBidirectionalControl(c);
    }
}

std::string buildUsage() {
    // Lined up under the option descriptions above it.
    const std::string defaultSite =
        std::string(23, ' ') + "(default: " + std::string(share::ShareLink::defaultBaseUrl) + ")";
    // One of these views points into defaultSite, so the text is copied out before that string
    // goes away.
    const auto lines = std::to_array<std::string_view>({
        "Usage: quorvel [options] [input] [output]",
        "",
        "Renders a quorvel DSL file (dungeon or hexcrawl) to SVG or PNG.",
        "",
        "Options:",
        "  -i, --input <file>   Read the DSL from this file (default: stdin)",
        "  -o, --output <file>  Write the render here (default: stdout, SVG).",
        "                       The extension picks the format: .svg needs no",
        "                       extra tools; .png shells out to whichever of",
        "                       rsvg-convert, Inkscape, or a Chromium-family",
        "                       browser (Chrome/Chromium/Edge) is found first",
        "                       on PATH. A directory (trailing /) or a bare",
        "                       extension (.svg/.png) uses the map's own",
        "                       declared name (map hexcrawl \"Name\" / map",
        "                       dungeon \"Name\") as the filename.",
        "  --url                Print the editor link that opens this map (to",
        "                       hand to a human for review), instead of the",
        "                       SVG. Combine with -o to also write the render.",
        "  --base-url <url>     Site the --url link points at",
        defaultSite,
        "  -h, --help           Show this help and exit",
        "",
        "Examples:",
        "  quorvel -i map.txt -o map.svg",
        "  quorvel -i map.txt -o map.png",
        "  quorvel -i map.txt -o ./          # <map's own name>.svg",
        "  quorvel -i map.txt -o .png        # <map's own name>.png",
        "  cat map.txt | quorvel -o map.svg",
        "  quorvel -i map.txt --url         # editor link for review",
        "  quorvel map.txt map.svg          # positional form still works",
    });
    std::string text;
    for (std::string_view line : lines) {
        text += line;
        text += "\r\n";
    }
    return text;
}

} // namespace

std::expected<CliArgs, std::string> CliArgs::parse(const std::vector<std::string>& arguments) {
    std::vector<std::string> positionals;
    auto options = parseOptions(arguments, positionals);
    if (!options) return options;
    return assignPositionals(*options, positionals);
}

// A repeated option overwrites its earlier value. -h does not end the loop, so a bad argument
// after it still fails the parse.
std::expected<CliArgs, std::string> CliArgs::parseOptions(const std::vector<std::string>& arguments,
                                                          std::vector<std::string>& positionals) {
    CliArgs args;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& a = arguments[i];
        const bool hasNext = i + 1 < arguments.size();
        if (a == "-h" || a == "--help") {
            args.help = true;
        } else if (isValueOption(a) && hasNext && looksLikeOption(arguments[i + 1])) {
            // Tested before the branches that take a value, so "-i --url" does not read a file
            // named "--url". A file name with a leading dash has to be written with a path, as
            // "./-map.txt".
            return std::unexpected("Missing value for " + a);
        } else if ((a == "-i" || a == "--input") && hasNext) {
            args.input = arguments[++i];
        } else if ((a == "-o" || a == "--output") && hasNext) {
            args.output = arguments[++i];
        } else if (a == "--url") {
            args.url = true;
        } else if (a == "--base-url" && hasNext) {
            args.baseUrl = arguments[++i];
        } else if (isValueOption(a)) {
            // Reached only when the option is the last argument; the branches above take every
            // other case.
            return std::unexpected("Missing value for " + a);
        } else if (!a.empty() && a.front() == '-') {
            return std::unexpected("Unknown option: " + a);
        } else {
            // An empty argument counts as a positional too.
            positionals.push_back(a);
        }
    }
    return args;
}

// One positional is the input, two are input and output. "-o out.svg map.txt" therefore works, but
// "-i a.txt b.svg" is refused rather than taking b.svg as the output.
std::expected<CliArgs, std::string> CliArgs::assignPositionals(CliArgs args,
                                                               const std::vector<std::string>& positionals) {
    if (positionals.empty()) return args;
    if (args.input) {
        return std::unexpected("Unexpected argument '" + positionals[0] + "': the input is already set by -i");
    }
    if (positionals.size() == 1) {
        args.input = positionals[0];
        return args;
    }
    if (positionals.size() == 2) {
        if (args.output) {
            return std::unexpected("Unexpected argument '" + positionals[1] + "': the output is already set by -o");
        }
        args.input = positionals[0];
        args.output = positionals[1];
        return args;
    }
    return std::unexpected("Unexpected extra argument(s): " + joined(positionals));
}

// Built on the first call and kept until the program ends, so the returned reference stays valid.
const std::string& CliArgs::usage() {
    static const std::string text = buildUsage();
    return text;
}

// No output stays none, which means standard output and differs from an empty path.
std::optional<std::string> CliArgs::resolvedOutput(const std::optional<std::string>& output,
                                                   const std::optional<std::string>& title) {
    if (!output) return std::nullopt;
    return resolveOutputPath(title, *output);
}

// With the title "Old Keep", "./" gives "./Old Keep.svg" and ".png" gives "Old Keep.png". Both
// conditions test for emptiness first, because back and front are undefined on an empty string.
std::string CliArgs::resolveOutputPath(const std::optional<std::string>& title, const std::string& output) {
    if (!output.empty() && (output.back() == '/' || output.back() == '\\')) {
        return output + mapFileName(title) + ".svg";
    }
    // The search skips the leading dot; any later dot or slash marks an ordinary path, so
    // "./map.svg" and "../map.svg" are left alone.
    if (!output.empty() && output.front() == '.' && output.find_first_of("./\\", 1) == std::string::npos) {
        return mapFileName(title) + output;
    }
    return output;
}

std::string CliArgs::mapFileName(const std::optional<std::string>& title) {
    if (title) {
        std::string name = sanitizeFileName(*title);
        if (!name.empty()) return name;
    }
    return std::string(model::MapKind::defaultName);
}

std::string CliArgs::sanitizeFileName(std::string_view text) {
    std::string out;
    bool inRun = false;
    // Goes by code points, not bytes: bytes 0x80 to 0x9F also occur inside ordinary UTF-8
    // characters and would be taken for C1 controls.
    for (char32_t c : support::toCodePoints(support::trim(text))) {
        if (isFileNameBreaker(c)) {
            // Only the first character of a run writes: "a:/b" becomes "a_b", but "a: /b" becomes
            // "a_ _b", as the space ends the run.
            if (!inRun) out += '_';
            inRun = true;
        } else {
            support::appendUtf8(out, c);
            inRun = false;
        }
    }
    return std::string(support::trim(out));
}

bool CliArgs::isPng(std::string_view path) {
    return support::LocaleFree::lower(path).ends_with(".png");
}

} // namespace quorvel::cli
