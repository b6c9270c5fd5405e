#include "quorvel/main/Roads.hpp"

#include "quorvel/dsl/MapKind.hpp"

namespace quorvel::main {

namespace {

std::expected<std::string, std::string> hexcrawlRoad(const std::string& /*text*/, icons::IconFetcher& /*fetcher*/) {
    return std::unexpected("Hexcrawl maps are not supported yet");
}

std::expected<std::string, std::string> dungeonRoad(const std::string& /*text*/, icons::IconFetcher& /*fetcher*/) {
    return std::unexpected("Dungeon maps are not supported yet");
}

} // namespace

std::expected<std::string, std::string> drawMap(const std::string& text, icons::IconFetcher& fetcher) {
    // Only the exact kind word "hexcrawl" leaves the dungeon road, whose parser judges every other header.
    if (dsl::MapKind::kind(text) == dsl::MapKind::Hexcrawl) return hexcrawlRoad(text, fetcher);
    return dungeonRoad(text, fetcher);
}

} // namespace quorvel::main
