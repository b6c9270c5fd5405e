// Layer blocks and generate lines.
#include "quorvel/dungeon/parse/DslParserDetail.hpp"

#include "quorvel/model/DungeonLimits.hpp"
#include "quorvel/model/DslNumbers.hpp"
#include "quorvel/model/DslText.hpp"
#include "quorvel/model/DslValues.hpp"
#include "quorvel/support/Regex.hpp"
#include "quorvel/support/Text.hpp"

namespace quorvel::dungeon::DslParser {

// Turns a layer block into a flat list of statements and reads the "generate" line into its
// declaration. parseLayerBlock takes the block's lines, lifts out the opacity, runs the rest
// through parseStatements and passes each result to inLayer, which puts the layer's name on it.
// The LayerStmt comes first in the result, ahead of its members in their order. The ParseState is
// shared with the nested parse, so layerDepth there tells how many blocks are open.
// parseGenerateLine stands apart and touches no shared state.
std::expected<Stmts, ParseError> parseLayerBlock(const std::string& name, Cursor& cursor, const Site& site) {
    static const support::Regex opacityPattern(R"(^(opacity)\s*:\s*(.*?)\s*$)");
    // The block's lines stay views into the text, so nesting costs no copies of the text itself; the
    // depth is bounded so that nesting cannot exhaust the stack.
    if (site.state->layerDepth >= maxLayerDepth)
        return std::unexpected(site.error("layer '" + name + "': layer blocks nest at most " +
                                          std::to_string(maxLayerDepth) + " deep"));
    Lines block = dedent(takeBlock(cursor, isBlockLine));
    // The opacity lines are taken out: the lines after each move up by one.
    Lines rest;
    int removed = 0;
    std::optional<std::string_view> opacityText;
    for (std::size_t i = 0; i < block.size(); ++i) {
        if (auto m = opacityPattern.fullMatch(block[i])) {
            // A later opacity line overwrites an earlier one, so only the last is parsed.
            opacityText = unquoteValue(m->view(2));
            ++removed;
        } else {
            rest.add(block[i], block.place(i) - removed);
        }
    }
    std::optional<double> opacity;
    if (opacityText) opacity = DslValues::parseOpacity(*opacityText);

    ++site.state->layerDepth;
    Cursor inner(rest);
    auto nested = parseStatements(inner, *site.state);
    // Lowered before the error check, so that a failed nested parse leaves the count balanced too.
    --site.state->layerDepth;
    if (!nested) return std::unexpected(nested.error());

    Stmts out;
    out.reserve(nested->size() + 1);
    out.push_back(LayerStmt{name, opacity});
    for (Stmt& s : *nested) out.push_back(inLayer(std::move(s), name));
    return out;
}

// Fills the layer only where it is still empty, so a statement's own layer, or one already set by
// an inner block, wins over the outer name. Kinds not named below, such as LayerStmt, pass through
// unchanged.
Stmt inLayer(Stmt statement, const std::string& name) {
    auto fill = [&](std::optional<std::string>& layer) {
        if (!layer) layer = name;
    };
    std::visit(
        [&](auto& s) {
            using T = std::decay_t<decltype(s)>;
            if constexpr (std::is_same_v<T, RoomStmt>) fill(s.room.layer);
            else if constexpr (std::is_same_v<T, ConnStmt>) fill(s.connection.layer);
            else if constexpr (std::is_same_v<T, CorridorStmt>) fill(s.corridor.layer);
            else if constexpr (std::is_same_v<T, WallStmt>) fill(s.wall.layer);
            else if constexpr (std::is_same_v<T, StairwayStmt>) fill(s.stairway.layer);
            else if constexpr (std::is_same_v<T, DoorStmt>) fill(s.door.layer);
        },
        statement);
    return statement;
}

// Expects p to begin with "generate", as that many characters are cut off without a look. The
// pairs go into a map, so of a repeated key the last value counts, and keys other than rooms, seed
// and style are ignored.
std::expected<Line::GenerateDecl, std::string> parseGenerateLine(std::string_view p) {
    static const support::Regex pairPattern(R"((\w[\w-]*)\s*:\s*(\S*))");
    std::string_view text = support::trim(p.substr(std::string_view("generate").size()));
    if (text.starts_with("dungeon")) text.remove_prefix(std::string_view("dungeon").size());
    std::map<std::string, std::string, std::less<>> pairs;
    for (const support::Match& m : pairPattern.searchAll(text)) pairs[m.str(1)] = m.str(2);

    Line::GenerateDecl decl;
    if (auto it = pairs.find("rooms"); it != pairs.end()) {
        auto rooms = parseWholeInt(it->second);
        if (!rooms) return std::unexpected(invalidValueMessage("generate dungeon rooms", it->second));
        decl.rooms = *rooms;
    }
    if (auto it = pairs.find("seed"); it != pairs.end()) {
        auto seed = parseWholeLong(it->second);
        if (!seed) return std::unexpected(invalidValueMessage("generate dungeon seed", it->second));
        decl.seed = *seed;
    }
    if (decl.rooms > maxRooms)
        return std::unexpected("generate dungeon rooms: at most " + std::to_string(maxRooms) + ", got " +
                               std::to_string(decl.rooms));
    if (auto it = pairs.find("style"); it != pairs.end()) decl.style = it->second;
    return decl;
}

} // namespace quorvel::dungeon::DslParser
