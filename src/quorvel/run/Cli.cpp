/*
 * Drives one run from arguments to exit status. Input is read whole and the output path settled
 * before drawing starts. Bad options and a map that cannot be drawn are reported where they occur
 * and return 1; what is thrown further down unwinds to the outer function, which turns it into one
 * message and the same status.
 */
#include "quorvel/run/Cli.hpp"

#include "quorvel/cli/CliArgs.hpp"
#include "quorvel/model/MapKind.hpp"
#include "quorvel/run/Console.hpp"
#include "quorvel/run/IconSetup.hpp"
#include "quorvel/run/DrawMap.hpp"
#include "quorvel/run/RunFailure.hpp"
#include "quorvel/share/ShareLink.hpp"

#include <exception>
#include <new>

namespace quorvel::run {

namespace {

int run(const std::vector<std::string>& arguments) {
    IconSetup setup;

    const auto args = cli::CliArgs::parse(arguments);
    if (!args) {
        reportLine(args.error());
        reportVerbatim(cli::CliArgs::usage());
        return 1;
    }
    if (args->help) {
        writeStdout(cli::CliArgs::usage());
        return 0;
    }

    const std::string text = Cli::readInput(args->input);
    const std::optional<std::string> title = model::MapKind::title(text);
    const std::optional<std::string> output = cli::CliArgs::resolvedOutput(args->output, title);
    Cli::refuseOutputOverInput(args->input, output);

    // Drawing comes before the link, so a description that does not parse ends the run with no
    // link printed.
    const auto svg = drawMap(text, setup.fetcher());
    if (!svg) {
        reportLine(svg.error());
        return 1;
    }
    if (args->url) {
        const std::string base = args->baseUrl.value_or(std::string(share::ShareLink::defaultBaseUrl));
        writeStdoutLine(share::ShareLink::editorUrl(text, base));
        // This looks at the option as given, not at the resolved path, which also takes the map's
        // title into account.
        if (!args->output) return 0;  // the link alone was asked for
    }
    Cli::writeOutput(*svg, output);
    return 0;
}

} // namespace

int cli(const std::vector<std::string>& arguments) {
    // Failures the run does not handle itself end up here: one report on standard error, status 1.
    try {
        return run(arguments);
    } catch (const RunFailure& failure) {
        reportLine(failure.what());
    } catch (const std::bad_alloc&) {
        // Caught ahead of std::exception, its base class, which would add the "Unexpected failure"
        // prefix.
        reportLine("Out of memory");
    } catch (const std::exception& e) {
        reportLine(std::string("Unexpected failure: ") + e.what());
    }
    return 1;
}

} // namespace quorvel::run
