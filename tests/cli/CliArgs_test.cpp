/*
 * Checks the command line of quorvel in three stages: turning arguments into a CliArgs value or an
 * error message, printing the usage text, and turning the requested output plus the map's title
 * into a file name. Parsing and naming are tested apart, since parse sees only the arguments and
 * the title is supplied separately to the naming functions. Most tests are tables of inputs with
 * exact expected results, so changing a message or a rule means changing its row here. Nothing
 * here opens the named files, so the paths need not exist.
 */
#include "quorvel/cli/CliArgs.hpp"
#include "quorvel/share/ShareLink.hpp"

#include <gtest/gtest.h>

#include <sstream>

using quorvel::cli::CliArgs;

namespace {

// Splits on runs of white space, so an empty line gives no arguments at all. It can't yield an
// empty argument or one holding a space; such cases must be written as explicit lists, as in the
// Failures table.
std::vector<std::string> words(const std::string& line) {
    std::vector<std::string> out;
    std::istringstream in(line);
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// For arguments that must parse. A failure is recorded with the parser's message, and a default
// CliArgs is returned so that the caller's own comparison still runs.
CliArgs ok(const std::vector<std::string>& arguments) {
    auto r = CliArgs::parse(arguments);
    EXPECT_TRUE(r.has_value()) << (r ? "" : r.error());
    return r.value_or(CliArgs{});
}

} // namespace

TEST(CliArgsParse, Failures) {
    struct Case { std::vector<std::string> args; std::string message; };
    // The rows also fix precedence: an option missing its value is reported even when the next
    // word is a valid option, -h doesn't hide a later error, and extra arguments are listed from
    // the first positional one, joined by single blanks. That is why an empty argument shows as
    // two blanks in "a  c d".
    const std::vector<Case> cases = {
        {{"-i"}, "Missing value for -i"},
        {{"--input"}, "Missing value for --input"},
        {{"-o", "--url"}, "Missing value for -o"},
        {{"--output", "-x"}, "Missing value for --output"},
        {{"--base-url", "--help"}, "Missing value for --base-url"},
        {{"a.txt", "--base-url"}, "Missing value for --base-url"},
        {{"-h", "-x"}, "Unknown option: -x"},
        {{"-x", "-h"}, "Unknown option: -x"},
        {{"-"}, "Unknown option: -"},
        {{"--input=map.txt"}, "Unknown option: --input=map.txt"},
        {{"-H"}, "Unknown option: -H"},
        {{"a", "b", "c"}, "Unexpected extra argument(s): a b c"},
        {{"a", "", "c", "d"}, "Unexpected extra argument(s): a  c d"},
        {{"-i", "x", "y"}, "Unexpected argument 'y': the input is already set by -i"},
        {{"y", "-i", "x"}, "Unexpected argument 'y': the input is already set by -i"},
        {{"-o", "o.svg", "in.txt", "extra.svg"}, "Unexpected argument 'extra.svg': the output is already set by -o"},
        // The first failure ends the parse, even before a later one.
        {{"-q", "-i"}, "Unknown option: -q"},
    };
    for (const auto& c : cases) {
        auto r = CliArgs::parse(c.args);
        // Must be an ASSERT: error() may be read only once the parse is known to have failed.
        ASSERT_FALSE(r.has_value()) << ::testing::PrintToString(c.args);
        EXPECT_EQ(r.error(), c.message) << ::testing::PrintToString(c.args);
    }
}

TEST(CliArgsParse, Successes) {
    using O = std::optional<std::string>;
    // The values in braces are, in order, input, output, the help flag, the url flag and the base
    // URL. The whole struct is compared, so a row also fails if an option sets a field it
    // shouldn't. When an option is repeated the last value wins: "-o a -o b --output c" leaves c,
    // with both spellings sharing one field.
    struct Case { std::string line; CliArgs expected; };
    const std::vector<Case> cases = {
        {"", {}},
        {"map.txt", {O("map.txt"), {}, false, false, {}}},
        {"map.txt map.svg", {O("map.txt"), O("map.svg"), false, false, {}}},
        {"-o o.svg in.txt", {O("in.txt"), O("o.svg"), false, false, {}}},
        {"-i a.txt -i b.txt", {O("b.txt"), {}, false, false, {}}},
        {"-o a -o b --output c", {{}, O("c"), false, false, {}}},
        {"-o -", {{}, O("-"), false, false, {}}},
        {"-i -", {O("-"), {}, false, false, {}}},
        {"--url", {{}, {}, false, true, {}}},
        {"--url -o m.svg --base-url site", {{}, O("m.svg"), false, true, O("site")}},
        {"-h -i missing.txt", {O("missing.txt"), {}, true, false, {}}},
        {"x.txt --help", {O("x.txt"), {}, true, false, {}}},
    };
    for (const auto& c : cases) EXPECT_EQ(ok(words(c.line)), c.expected) << c.line;
}

TEST(CliArgsParse, ValueLooksLikeOptionOnlyFromTwoCharacters) {
    // A lone "-" is a value; "-x" after a value option is taken as a forgotten value.
    EXPECT_EQ(ok({"--base-url", "-"}).baseUrl, "-");
    EXPECT_EQ(CliArgs::parse({"--base-url", "-u"}).error(), "Missing value for --base-url");
    // The empty value is kept as a set input. An unset optional would not compare equal to "".
    EXPECT_EQ(ok({"-i", ""}).input, "");
}

TEST(CliArgsUsage, ExactText) {
    // The lines end in CR LF, and a changed column or line end fails the comparison. The default
    // site is taken from ShareLink, so a new default needs no edit here.
    const std::string expected =
        "Usage: quorvel [options] [input] [output]\r\n"
        "\r\n"
        "Renders a quorvel DSL file (dungeon or hexcrawl) to SVG or PNG.\r\n"
        "\r\n"
        "Options:\r\n"
        "  -i, --input <file>   Read the DSL from this file (default: stdin)\r\n"
        "  -o, --output <file>  Write the render here (default: stdout, SVG).\r\n"
        "                       The extension picks the format: .svg needs no\r\n"
        "                       extra tools; .png shells out to whichever of\r\n"
        "                       rsvg-convert, Inkscape, or a Chromium-family\r\n"
        "                       browser (Chrome/Chromium/Edge) is found first\r\n"
        "                       on PATH. A directory (trailing /) or a bare\r\n"
        "                       extension (.svg/.png) uses the map's own\r\n"
        "                       declared name (map hexcrawl \"Name\" / map\r\n"
        "                       dungeon \"Name\") as the filename.\r\n"
        "  --url                Print the editor link that opens this map (to\r\n"
        "                       hand to a human for review), instead of the\r\n"
        "                       SVG. Combine with -o to also write the render.\r\n"
        "  --base-url <url>     Site the --url link points at\r\n"
        "                       (default: " + std::string(quorvel::share::ShareLink::defaultBaseUrl) + ")\r\n"
        "  -h, --help           Show this help and exit\r\n"
        "\r\n"
        "Examples:\r\n"
        "  quorvel -i map.txt -o map.svg\r\n"
        "  quorvel -i map.txt -o map.png\r\n"
        "  quorvel -i map.txt -o ./          # <map's own name>.svg\r\n"
        "  quorvel -i map.txt -o .png        # <map's own name>.png\r\n"
        "  cat map.txt | quorvel -o map.svg\r\n"
        "  quorvel -i map.txt --url         # editor link for review\r\n"
        "  quorvel map.txt map.svg          # positional form still works\r\n";
    EXPECT_EQ(CliArgs::usage(), expected);
}

TEST(CliArgsOutput, NameRules) {
    using O = std::optional<std::string>;
    // An output ending in a slash of either kind gets the title plus .svg; a bare extension gets
    // the title in front. A lone "." counts as a bare extension, while ".tar.gz" has a second dot
    // and stays a file name. The title ".." keeps its dots, so "./" + ".." + ".svg" gives
    // "./...svg".
    struct Case { O title; std::string output; std::string path; };
    const std::vector<Case> cases = {
        {"The Sunken Keep", "./", "./The Sunken Keep.svg"},
        {"The Sunken Keep", "out\\", "out\\The Sunken Keep.svg"},
        {"The Sunken Keep", ".png", "The Sunken Keep.png"},
        {"The Sunken Keep", ".svg", "The Sunken Keep.svg"},
        {"The Sunken Keep", ".", "The Sunken Keep."},
        {"The Sunken Keep", ".tar.gz", ".tar.gz"},
        {"The Sunken Keep", "./x.svg", "./x.svg"},
        {"The Sunken Keep", "out", "out"},
        {"The Sunken Keep", "", ""},
        {{}, "maps/", "maps/quorvel-map.svg"},
        {{}, ".png", "quorvel-map.png"},
        {"A/B: C", ".svg", "A_B_ C.svg"},
        {"???", "./", "./_.svg"},
        {"  ", ".svg", "quorvel-map.svg"},
        {"..", "./", "./...svg"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CliArgs::resolveOutputPath(c.title, c.output), c.path) << c.output;
        // Takes the same two values as resolveOutputPath, in the opposite order.
        EXPECT_EQ(CliArgs::resolvedOutput(c.output, c.title), c.path);
    }
    // With no output requested there is no path, even though a title is known.
    EXPECT_EQ(CliArgs::resolvedOutput(std::nullopt, O("T")), std::nullopt);
}

TEST(CliArgsOutput, SanitizeFileName) {
    // A run of forbidden characters becomes one underscore: \x01, \x7f and | together give "a_b".
    // White space at the ends is trimmed first, so the tab after Keep vanishes instead of turning
    // into an underscore.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"A/B: C", "A_B_ C"},
        {"???", "_"},
        {" \u2003Keep\t", "Keep"},
        {"a\x01\x7f|b", "a_b"},
        {"<x> ", "_x_"},
        {"_ a : ", "_ a _"},          // the trailing run becomes "_" before the second trim
        {"a : ", "a _"},
        {"Dé.jà vu", "Dé.jà vu"},     // dots, spaces and case kept
        {"\u00A0a\u00A0", "\u00A0a\u00A0"},  // no-break spaces are not white space
        {"\u0080a\u0085\u009Fb", "_a_b"},     // C1 controls
        {"\u202Egpj.svg", "_gpj.svg"},         // bidirectional overrides and isolates
        {"a\u202A\u202B\u202C\u202Db", "a_b"},
        {"\u2066x\u2067\u2068y\u2069", "_x_y_"},
        {"\u00A1\u2029a\u2065\u206A\u202F", "\u00A1\u2029a\u2065\u206A\u202F"},  // their neighbours stay
        {"", ""},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(CliArgs::sanitizeFileName(in), out) << in;
    EXPECT_EQ(CliArgs::mapFileName(std::nullopt), "quorvel-map");
    // A title that sanitises to nothing gets the same fallback as a missing one.
    EXPECT_EQ(CliArgs::mapFileName("\t"), "quorvel-map");
    EXPECT_EQ(CliArgs::mapFileName("A?"), "A_");
}

// Only the ending counts, dot included and in either case: "png" has no dot, and "map.png.svg"
// ends in something else.
TEST(CliArgsOutput, IsPng) {
    EXPECT_TRUE(CliArgs::isPng("map.png"));
    EXPECT_TRUE(CliArgs::isPng("OUT.PNG"));
    EXPECT_TRUE(CliArgs::isPng("x.PnG"));
    EXPECT_TRUE(CliArgs::isPng(".png"));
    EXPECT_FALSE(CliArgs::isPng("png"));
    EXPECT_FALSE(CliArgs::isPng("map.svg"));
    EXPECT_FALSE(CliArgs::isPng("map.png.svg"));
    EXPECT_FALSE(CliArgs::isPng("map.pn"));
    EXPECT_FALSE(CliArgs::isPng(""));
}
