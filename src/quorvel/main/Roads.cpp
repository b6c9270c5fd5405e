#include "quorvel/main/Roads.hpp"

namespace quorvel::main {

std::expected<std::string, std::string> drawMap(const std::string& /*text*/, icons::IconFetcher& /*fetcher*/) {
    return std::unexpected("Dungeon maps are not supported yet");
}

} // namespace quorvel::main
