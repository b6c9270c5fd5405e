#pragma once
// The parsed command line, its usage text and the rules that turn an output option into a path.
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel::cli {

struct CliArgs {
    std::optional<std::string> input;    // none: read standard input
    std::optional<std::string> output;   // none: write standard output
    bool help = false;
    bool url = false;
    std::optional<std::string> baseUrl;  // none: the editor's default site

    bool operator==(const CliArgs&) const = default;

    // The arguments after the program name, in order; a failure is the message to show.
    static std::expected<CliArgs, std::string> parse(const std::vector<std::string>& arguments);
    // Options only; positional arguments are collected in order for assignPositionals.
    static std::expected<CliArgs, std::string> parseOptions(const std::vector<std::string>& arguments,
                                                            std::vector<std::string>& positionals);
    static std::expected<CliArgs, std::string> assignPositionals(CliArgs args,
                                                                 const std::vector<std::string>& positionals);

    // The usage text: 30 lines, each ended by CR LF on every platform.
    static const std::string& usage();

    static std::optional<std::string> resolvedOutput(const std::optional<std::string>& output,
                                                     const std::optional<std::string>& title);
    static std::string resolveOutputPath(const std::optional<std::string>& title, const std::string& output);
    static std::string mapFileName(const std::optional<std::string>& title);
    // Trimmed; each run of path separators, characters file systems refuse, control characters (C0, DEL,
    // C1) and bidirectional overrides and isolates becomes one "_"; trimmed again.
    static std::string sanitizeFileName(std::string_view text);
    static bool isPng(std::string_view path);
};

} // namespace quorvel::cli
