#include "quorvel/main/IconSetup.hpp"

#include <cstdlib>
#include <system_error>

namespace quorvel::main {

namespace {

std::filesystem::path homeFolder() {
    const char* home = std::getenv("HOME");
    if (home != nullptr && *home != '\0') return home;
    return ".";
}

} // namespace

std::filesystem::path IconSetup::cacheFolder() { return homeFolder() / ".cache" / "quorvel" / "icons"; }

IconSetup::IconSetup() : fetcher_(&icons::IconFetcher::none()) {
    std::error_code ignored;
    std::filesystem::create_directories(cacheFolder(), ignored);
}

} // namespace quorvel::main
