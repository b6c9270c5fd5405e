/*
 * Refuses an output that is the input file, and delivers the SVG to standard output, to a file or,
 * for a PNG path, through PngExporter; failures are thrown as RunFailure.
 */
#include "quorvel/cli/CliArgs.hpp"
#include "quorvel/run/Cli.hpp"
#include "quorvel/run/Console.hpp"
#include "quorvel/run/PngExporter.hpp"
#include "quorvel/run/RunFailure.hpp"
#include "quorvel/platform/Files.hpp"
#include "quorvel/platform/OutputFile.hpp"
#include "quorvel/platform/System.hpp"

#include <unistd.h>

namespace quorvel::run {

void Cli::refuseOutputOverInput(const std::optional<std::string>& input, const std::optional<std::string>& output) {
    if (!output) return;
    // Without an input path the text comes from standard input, so its open descriptor is
    // compared: a file redirected into the run is recognised too.
    const bool overInput = input ? platform::sameFile(*input, *output) : platform::sameOpenFile(STDIN_FILENO, *output);
    if (overInput)
        throw RunFailure("Output '" + *output + "' is the input file; choose another output");
}

void Cli::writeOutput(const std::string& svg, const std::optional<std::string>& path) {
    if (!path) {
        writeStdoutLine(svg);
        return;
    }
    if (cli::CliArgs::isPng(*path)) {
        if (auto exported = PngExporter::exportPng(svg, *path); !exported) throw RunFailure(exported.error());
    } else if (auto written = platform::writeOutputFile(*path, svg); !written) throw RunFailure(written.error());
    // Reached only after a successful write, since both failures above throw.
    reportLine("Written to " + *path);
}

} // namespace quorvel::run
