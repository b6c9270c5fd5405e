#include "quorvel/run/DrawMap.hpp"

#include "quorvel/dungeon/parse/DslParser.hpp"
#include "quorvel/hexcrawl/parse/HexDslParser.hpp"
#include "quorvel/model/DungeonLimits.hpp"
#include "quorvel/model/MapKind.hpp"
#include "quorvel/dungeon/generate/DungeonGenerator.hpp"
#include "quorvel/dungeon/layout/DrawnExtent.hpp"
#include "quorvel/dungeon/layout/LayoutEngine.hpp"
#include "quorvel/hexcrawl/render/HexSvgRenderer.hpp"
#include "quorvel/dungeon/render/SvgStringRenderer.hpp"

#include <map>

namespace quorvel::run {

namespace {

std::expected<std::string, std::string> hexcrawlRoad(const std::string& text, icons::IconFetcher& fetcher) {
    auto parsed = hexcrawl::HexDslParser::parse(text);
    if (!parsed) return std::unexpected(parseErrorMessage(parsed.error()));
    if (auto tooFar = hexcrawl::HexSvgRenderer::tooFarToDraw(*parsed)) return std::unexpected(std::move(*tooFar));
    return hexcrawl::HexSvgRenderer::render(*parsed, fetcher, std::nullopt, std::map<std::string, double>{});
}

std::expected<std::string, std::string> dungeonRoad(const std::string& text, icons::IconFetcher& fetcher) {
    auto parsed = dungeon::DslParser::parse(text);
    if (!parsed) return std::unexpected(parseErrorMessage(parsed.error()));
    // Generated rooms take the place of the request before the layout, so they count as the map's own
    // rooms (free walls may cut them). The layout stops as soon as the rooms and corridors pass the
    // limit; the whole map is checked once more.
    dungeon::DrawnExtent extent(model::DungeonLimits::maxDrawnSpan);
    const auto rendered =
        dungeon::LayoutEngine::layout(dungeon::DungeonGenerator::withGeneratedRooms(std::move(*parsed)), extent);
    if (!rendered || drawnSpan(*rendered) > model::DungeonLimits::maxDrawnSpan) return std::unexpected(tooLargeMessage());
    if (auto tooFar = dungeon::SvgStringRenderer::tooFarToDraw(*rendered)) return std::unexpected(std::move(*tooFar));
    return dungeon::SvgStringRenderer::render(*rendered, fetcher, std::nullopt, false);
}

} // namespace

std::int64_t drawnSpan(const dungeon::RenderedMap& map) {
    dungeon::DrawnExtent extent(model::DungeonLimits::maxDrawnSpan);
    extent.add(map.width, map.height);
    for (const auto& room : map.rooms) extent.add(room.width, room.height);
    for (const auto& corridor : map.corridors)
        for (const auto& piece : corridor.rects) extent.add(piece.w, piece.h);
    return extent.total();
}

std::string tooLargeMessage() {
    return "The map is too large to draw: its rooms and corridors span more than " + std::to_string(model::DungeonLimits::maxDrawnSpan) +
           " squares";
}

std::string parseErrorMessage(const model::ParseError& error) {
    return "Parse error at line " + std::to_string(error.line) + ": " + error.message;
}

std::expected<std::string, std::string> drawMap(const std::string& text, icons::IconFetcher& fetcher) {
    // Only the exact kind word "hexcrawl" leaves the dungeon road, whose parser judges every other header.
    if (model::MapKind::kind(text) == model::MapKind::Hexcrawl) return hexcrawlRoad(text, fetcher);
    return dungeonRoad(text, fetcher);
}

} // namespace quorvel::run
