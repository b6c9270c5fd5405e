#pragma once
// Whether a process a test started (or one it started in turn) has gone.
#include "quorvel/platform/Files.hpp"

#include <cstdlib>
#include <string>
#include <sys/types.h>
#include <unistd.h>

namespace quorvel::testing {

// Gone, or ended and waiting only to be reaped by whoever inherited it.
inline bool processGone(pid_t pid) {
    std::string stat;
    if (auto text = platform::readFile("/proc/" + std::to_string(pid) + "/stat")) stat = *text;
    auto close = stat.rfind(')');
    return close == std::string::npos || stat.compare(close, 3, ") Z") == 0;
}

// A killed process takes a moment to go; this waits for it, within a bound far above that moment.
inline bool becomesGone(pid_t pid) {
    for (int i = 0; i < 1000 && !processGone(pid); ++i) ::usleep(10000);
    return processGone(pid);
}

// The process id written in a file, or 0.
inline pid_t pidIn(const std::string& path) {
    auto text = platform::readFile(path);
    return text ? static_cast<pid_t>(std::atol(text->c_str())) : 0;
}

} // namespace quorvel::testing
