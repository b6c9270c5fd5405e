#include "quorvel/run/Cli.hpp"
#include "quorvel/platform/SignalCleanup.hpp"

#include <csignal>
#include <string>
#include <vector>

namespace {

extern "C" void ignorePipeSignal(int) {}
extern "C" void ignoreFileSizeSignal(int) {}

} // namespace

int main(int argc, char** argv) {
    // A closed pipe on standard output must be a reported write failure, not a silent kill. A handler
    // (rather than ignoring the signal) keeps the default for the programs we start: exec resets it.
    struct sigaction action {};
    action.sa_handler = ignorePipeSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGPIPE, &action, nullptr);
    // Likewise a file-size limit (ulimit -f) passed while writing an output: the write fails with EFBIG
    // and the old file stays, instead of the process dying over a partial new one.
    struct sigaction fileSize {};
    fileSize.sa_handler = ignoreFileSizeSignal;
    sigemptyset(&fileSize.sa_mask);
    sigaction(SIGXFSZ, &fileSize, nullptr);

    // Ctrl-C, a kill or a closed terminal must not leave temporary files or a converter behind.
    quorvel::platform::installSignalCleanup();

    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
    return quorvel::run::cli(arguments);
}
