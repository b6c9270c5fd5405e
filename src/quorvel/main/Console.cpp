#include "quorvel/main/Console.hpp"

#include "quorvel/main/RunFailure.hpp"
#include "quorvel/platform/System.hpp"

#include <cerrno>
#include <cstdio>

namespace quorvel::main {


void writeStdout(std::string_view text) {
    errno = 0;
    const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
    // Flushing here makes a full disk or a closed pipe show up now, not silently at exit.
    if (!written || std::fflush(stdout) != 0) {
        const int error = errno;
        std::clearerr(stdout);
        throw RunFailure(error != 0 ? withErrno("Cannot write to standard output", error)
                                    : "Cannot write to standard output");
    }
}

void writeStderr(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}

void reportLine(std::string_view text) {
    std::string line(text);
    line += platform::lineSeparator();
    writeStderr(line);
}

} // namespace quorvel::main
