#include "quorvel/cli/CliArgs.hpp"
#include "quorvel/main/Cli.hpp"
#include "quorvel/main/Console.hpp"
#include "quorvel/main/RunFailure.hpp"

#include <cerrno>
#include <cstdio>

namespace quorvel::main {

namespace {

// Creates or empties the file and writes the text exactly; the file is closed also when writing fails,
// and a failure of the close (a full disk shows up there) counts.
void writeFile(const std::string& path, const std::string& text) {
    const std::string what = "Cannot write output file '" + path + "'";
    errno = 0;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) throw RunFailure(withErrno(what, errno));
    errno = 0;
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    int error = errno;
    const bool flushed = std::fflush(file) == 0;
    if (error == 0) error = errno;
    const bool closed = std::fclose(file) == 0;
    if (error == 0) error = errno;
    if (!written || !flushed || !closed) throw RunFailure(error != 0 ? withErrno(what, error) : what);
}

void exportPng(const std::string& /*svg*/, const std::string& /*path*/) {
    throw RunFailure("PNG output is not supported yet");
}

} // namespace

void Cli::writeOutput(const std::string& svg, const std::optional<std::string>& path) {
    if (!path) {
        std::string text = svg;
        text += lineSeparator();
        writeStdout(text);
        return;
    }
    if (cli::CliArgs::isPng(*path)) exportPng(svg, *path);
    else writeFile(*path, svg);
    reportLine("Written to " + *path);
}

} // namespace quorvel::main
