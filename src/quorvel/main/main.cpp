#include "quorvel/main/Cli.hpp"

#include <csignal>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    // A closed pipe on standard output must be a reported write failure, not a silent kill.
    std::signal(SIGPIPE, SIG_IGN);
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
    return quorvel::main::cli(arguments);
}
