/*
 * Answers questions about the host from compile-time macros, the environment and the password
 * database, keeping no state between calls.
 */
#include "quorvel/platform/System.hpp"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace quorvel::platform {

std::string lineSeparator() { return "\n"; }

std::string osName() {
#if defined(_WIN32)
    return "windows";
#elif defined(__APPLE__)
    return "mac os x";
#elif defined(__linux__)
    return "linux";
#else
    return "";
#endif
}

std::optional<std::string> environmentVariable(const std::string& name) {
    const char* value = std::getenv(name.c_str());
    if (value == nullptr) return std::nullopt;
    return std::string(value);
}

std::string homeFolder() {
    // An empty HOME counts as unset.
    if (auto home = environmentVariable("HOME"); home && !home->empty()) return *home;
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when it has no limit to report, so 16384 bytes are used then; an entry too
    // big for the buffer makes getpwuid_r fail and leads to ".".
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
        found->pw_dir != nullptr && found->pw_dir[0] != '\0')
        return found->pw_dir;
    return ".";
}

bool runningAsRoot() { return geteuid() == 0; }

} // namespace quorvel::platform
