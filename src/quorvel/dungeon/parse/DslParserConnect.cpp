// Connect blocks: connections between rooms with their doors and items, and routes drawn square by square.
#include "quorvel/dungeon/parse/DslParserDetail.hpp"

#include "quorvel/model/DungeonLimits.hpp"
#include "quorvel/model/DslNumbers.hpp"
#include "quorvel/model/DslText.hpp"
#include "quorvel/model/DslWords.hpp"
#include "quorvel/model/GridPaths.hpp"
#include "quorvel/model/GridPoints.hpp"
#include "quorvel/model/Imports.hpp"
#include "quorvel/support/Text.hpp"

namespace quorvel::dungeon::DslParser {

namespace {

// The accumulator of one block.
struct ConnParts {
    // Both ends stay unset when the value after the key is empty; a route may leave them so, a
    // connection may not.
    std::optional<std::string> from;
    std::optional<std::string> to;
    // Holds a usable spec even when no door block was written, so fromDoorGiven is what tells a
    // written door from the default one.
    DoorSpec fromDoor;
    std::optional<DoorSpec> toDoor;
    std::optional<int> width;
    std::optional<int> length;
    std::optional<WallSide> direction;
    std::optional<std::string> layer;
    std::vector<PathSegment> path;
    RoomProperties items;
    // The line of the first use of each item key, for errors about that item.
    std::map<std::string, int, std::less<>> itemLines;
    // Route and climb keep their raw text with its line, because they are only interpreted once
    // the whole block has been read.
    std::optional<std::pair<std::string, int>> route;
    std::optional<std::pair<std::string, int>> climb;
    bool fromDoorGiven = false;
    bool toDoorGiven = false;
    // Filled for width, length, direction and path only; a repeated key moves to its latest line,
    // matching the value that is kept.
    std::map<std::string, int, std::less<>> keyLines;
};

bool withinExtent(std::int64_t v) { return v >= -maxExtent && v <= maxExtent; }

// The sub-block under the line at block index `index`; errors move into block terms.
template <class Parse>
auto parseSubBlock(Cursor& cursor, int index, Parse parse) -> decltype(parse(Lines{})) {
    Lines sub = dedent(takeBlock(cursor, isBlockLine));
    auto result = parse(sub);
    if (!result) {
        BlockErr err = result.error();
        err.lineOffset = index + err.lineOffset + 1;
        return std::unexpected(err);
    }
    return result;
}

std::expected<void, BlockErr> applyConnectProp(const std::string& key, const std::string& value, Cursor& cursor,
                                               ConnParts& parts) {
    // Taken before any sub-block is read, as that moves the cursor past the key's own line.
    int a = cursor.count;
    auto invalid = [&] { return std::unexpected(BlockErr{invalidValueMessage("connect: " + key, value), a, value}); };
    if (key == "from" || key == "to") {
        // The lines below are consumed even when the key has no door; parseDoorBlock then gives an
        // empty optional, not an error. A repeated key replaces both the end and its door.
        auto door = parseSubBlock(cursor, a, parseDoorBlock);
        if (!door) return std::unexpected(door.error());
        std::optional<std::string> end = value.empty() ? std::nullopt : std::optional<std::string>(value);
        if (key == "from") {
            parts.from = end;
            parts.fromDoor = door->value_or(DoorSpec::defaultSpec);
            parts.fromDoorGiven = door->has_value();
        } else {
            parts.to = end;
            parts.toDoor = *door;
            parts.toDoorGiven = door->has_value();
        }
    } else if (key == "route") {
        parts.route = std::pair{value, a};
    } else if (key == "climb") {
        parts.climb = std::pair{value, a};
    } else if (key == "width" || key == "length") {
        auto n = parseWholeInt(value);
        if (!n) return invalid();
        (key == "width" ? parts.width : parts.length) = *n;
        parts.keyLines[key] = a;
    } else if (key == "direction") {
        auto side = DslWords::direction(value);
        if (!side) return invalid();
        parts.direction = *side;
        parts.keyLines[key] = a;
    } else if (key == "layer") {
        // Any text is accepted as a layer name, so this branch can't fail.
        parts.layer = value;
    } else if (key == "path" && support::isBlank(value)) {
        // Reached only when nothing follows the colon, since the segments stand on the lines
        // below. A path with text on its own line falls through to the item and unknown-property
        // branches.
        auto segments = parseSubBlock(cursor, a, parsePathSegments);
        if (!segments) return std::unexpected(segments.error());
        parts.path = std::move(*segments);
        parts.keyLines[key] = a;
    } else if (itemKeys().contains(key) || key.find('.') != std::string::npos) {
        // Repeated item keys add up instead of replacing each other. A key with a dot is taken as
        // an imported item here, and its alias is checked later in finishConnection, when all keys
        // are known.
        parts.items[key].push_back(value);
        parts.itemLines.emplace(key, a);
    } else {
        return std::unexpected(unknownPropertyError("connect", key, connectKeys(), a, true));
    }
    return {};
}

std::expected<Stmt, BlockErr> finishRoute(const ConnParts& parts, ParseState& state) {
    const auto& [routeText, r] = *parts.route;
    // These keys are tried in this fixed order, so with several present the error names the first
    // in the list, not the first in the text.
    for (const char* key : {"length", "direction", "path"}) {
        if (auto it = parts.keyLines.find(key); it != parts.keyLines.end())
            return std::unexpected(BlockErr{std::string("connect: '") + key +
                                                ":' doesn't go with 'route:' (a route is drawn square by square)",
                                            it->second, key});
    }
    if (!parts.items.empty()) {
        const std::string& key = parts.items.begin()->first;
        // The lookup of the line can't miss: applyConnectProp records items and itemLines
        // together.
        return std::unexpected(
            BlockErr{"connect: a route can't hold items yet ('" + key + ":')", parts.itemLines.at(key), key});
    }
    // A missing width means 1 square. Both bounds are allowed: 1 and 20 pass, 0 and 21 are
    // rejected.
    int width = parts.width.value_or(1);
    if (width < 1 || width > maxWidth) {
        auto it = parts.keyLines.find("width");
        return std::unexpected(BlockErr{"connect: width must be a whole number of squares from 1 to " +
                                            std::to_string(maxWidth) + ", got " + std::to_string(width),
                                        it == parts.keyLines.end() ? r : it->second, ""});
    }
    // Three states: true for up, false for down, and unset when the block has no climb key.
    std::optional<bool> climb;
    if (parts.climb) {
        std::string word = lowerWord(support::trim(parts.climb->first));
        if (word == "up") climb = true;
        else if (word == "down") climb = false;
        else
            return std::unexpected(BlockErr{"connect: unknown 'climb:' '" + word + "' (expected up or down)",
                                            parts.climb->second, parts.climb->first});
    }
    // Errors from here on all concern the route text, so they share its line and carry the whole
    // text as their key.
    auto routeError = [&](const std::string& message) {
        return std::unexpected(BlockErr{"connect: route: " + message, r, routeText});
    };
    auto points = GridPoints::parse(routeText);
    if (!points) return routeError(points.error());
    // A route without points would reach the layout as a corridor of no squares.
    if (points->empty())
        return routeError("A shape needs two opposite corners or at least three points: " +
                          std::string(first40(support::trim(routeText))));
    // Coordinates are checked before the path is built from them, so far-off points never reach
    // GridPaths.
    if (auto far = checkCoordinates(*points)) return routeError(*far);
    auto path = GridPaths::fromPoints(*points, width);
    if (!path) return routeError(path.error());
    // The squares count against a budget kept in the parse state for the whole description, so a
    // route that is fine alone can still fail after many others. It comes after fromPoints because
    // the charge is made on the finished path.
    if (auto over = chargePathSquares(*path, state)) return routeError(*over);
    // The from door is passed on only if it was written, so the layout can tell an explicit door
    // from none, even when the two specs are equal.
    return CorridorStmt{FreeCorridor{std::move(*path), parts.layer, parts.from, parts.to,
                                     parts.fromDoorGiven ? std::optional<DoorSpec>(parts.fromDoor) : std::nullopt,
                                     parts.toDoor, climb}};
}

std::expected<Stmt, BlockErr> finishConnection(const ConnParts& parts, ParseState& state) {
    const Aliases& aliases = state.aliases;
    // Offset -1 stands for the block as a whole: parseConnectBlock adds 1 to it, which puts the
    // error on the line of the site itself.
    if (!parts.from || !parts.to) return std::unexpected(BlockErr{"connect: block needs both a 'from:' and a 'to:'", -1, ""});
    std::vector<std::string> names;
    for (const auto& [key, values] : parts.items) names.push_back(key);
    if (auto message = Imports::unresolved(names, aliases)) {
        // The message from Imports carries no line, so the first dotted name whose part before the
        // dot is no known alias is looked up again: for "lib.chair" that part is "lib".
        for (const std::string& name : names) {
            std::size_t dot = name.find('.');
            if (dot == std::string::npos || aliases.contains(std::string_view(name).substr(0, dot))) continue;
            return std::unexpected(BlockErr{*message, parts.itemLines.at(name), name});
        }
        return std::unexpected(BlockErr{*message, -1, ""});
    }
    for (const char* key : {"width", "length"}) {
        // Negative values pass as well, from -1000 to 1000. The line lookup below can't miss,
        // since a number is stored only together with its line.
        const std::optional<int>& n = std::string_view(key) == "width" ? parts.width : parts.length;
        if (n && !withinExtent(*n))
            return std::unexpected(BlockErr{withinMessage(std::string("connect: ") + key, maxExtent, std::to_string(*n)),
                                            parts.keyLines.at(key), ""});
    }
    // Items are charged and their extents checked before parseRoomFeatures turns them into
    // features. The budget is shared across the description, so going over it is blamed on the
    // block, not on one item.
    if (auto over = chargeFeatures(parts.items, state)) return std::unexpected(BlockErr{"connect: " + *over, -1, ""});
    if (auto key = featureBeyondLimits(parts.items, aliases))
        return std::unexpected(BlockErr{"connect: " + *key + ": " + extentsMessage(), parts.itemLines.at(*key), *key});
    // An omitted width becomes 1, while an omitted length stays unset.
    return ConnStmt{Connection{*parts.from, *parts.to, parts.fromDoor, parts.toDoor, parts.width.value_or(1),
                               parts.length, parts.path, parts.direction, parts.layer,
                               parseRoomFeatures(parts.items, aliases)}};
}

} // namespace

// Has three outcomes: an error, an empty optional when there are no content lines, or the door.
// Callers need the middle one to tell "no door written" from a door.
std::expected<std::optional<DoorSpec>, BlockErr> parseDoorBlock(const Lines& lines) {
    std::size_t d = 0;
    while (d < lines.size() && !isContentLine(lines[d])) ++d;
    if (d == lines.size()) return std::optional<DoorSpec>{};
    std::string_view trimmed = support::trim(lines[d]);
    auto m = splitKeyValue(trimmed);
    if (!m || support::trim(m->key) != "door") {
        return std::unexpected(BlockErr{"Expected a 'door:' sub-block but got: " + std::string(first40(trimmed)),
                                        lines.place(d), m ? std::string(support::trim(m->key)) : ""});
    }
    static const KeySet doorKeys{"wall", "type", "swing", "position", "leaves"};
    // The property lines are renumbered from the line after "door:", and parseKeyedBlock gets that
    // start to map errors back: with "door:" at 0, a property at place 2 is stored as 1 and the
    // start is 1.
    const int restStart = lines.place(d) + 1;
    Lines rest;
    for (std::size_t k = d + 1; k < lines.size(); ++k) rest.add(lines[k], lines.place(k) - restStart);
    auto props = parseKeyedBlock(rest, restStart, "door", doorKeys);
    if (!props) return std::unexpected(props.error());

    // Properties that aren't written keep the initial values of DoorSpec.
    DoorSpec door;
    auto invalid = [&](const char* context, const PropEntry& e) {
        return std::unexpected(BlockErr{invalidValueMessage(context, e.value), e.lineOffset, e.value});
    };
    if (auto it = props->find("wall"); it != props->end()) {
        auto side = DslWords::direction(it->second.value);
        if (!side) return invalid("door wall", it->second);
        door.wall = *side;
    }
    if (auto it = props->find("type"); it != props->end()) {
        auto type = DslWords::doorType(it->second.value);
        if (!type) return invalid("door type", it->second);
        door.doorType = *type;
    }
    if (auto it = props->find("swing"); it != props->end()) {
        auto swing = DslWords::swing(it->second.value);
        if (!swing) return invalid("door swing", it->second);
        door.swing = *swing;
    }
    if (auto it = props->find("position"); it != props->end()) {
        auto position = parseWholeInt(it->second.value);
        if (!position) return invalid("door position", it->second);
        // Kept apart from the check above so that a number that is too large gets a message naming
        // the limit instead of a plain "invalid value".
        if (!withinExtent(*position))
            return std::unexpected(BlockErr{withinMessage("door position", maxExtent, it->second.value),
                                            it->second.lineOffset, it->second.value});
        door.position = *position;
    }
    if (auto it = props->find("leaves"); it != props->end()) {
        auto leaves = DslWords::parseLeaves(it->second.value);
        if (!leaves) return invalid("door leaves", it->second);
        door.doubleLeaf = *leaves;
    }
    return std::optional<DoorSpec>(door);
}

// Reads all keys first and judges them afterwards, so their order in the block doesn't matter: a
// width may stand above or below the route it belongs to.
std::expected<Stmt, BlockErr> parseConnectBody(const Lines& lines, ParseState& state) {
    ConnParts parts;
    Cursor cursor(lines);
    while (cursor.hasNext()) {
        std::string_view line = cursor.next();
        if (!isContentLine(line)) continue;
        std::string_view trimmed = support::trim(line);
        auto m = splitKeyValue(trimmed);
        if (!m)
            return std::unexpected(
                BlockErr{"connect: expected 'key: value' but got: " + std::string(first40(trimmed)), cursor.count, ""});
        std::string key(support::trim(m->key));
        std::string value(unquoteValue(m->value));
        if (auto applied = applyConnectProp(key, value, cursor, parts); !applied) return std::unexpected(applied.error());
    }
    // The presence of a route key alone decides the kind of statement, and with it which of the
    // other keys are allowed.
    if (parts.route) return finishRoute(parts, state);
    return finishConnection(parts, state);
}

std::expected<Stmts, ParseError> parseConnectBlock(Cursor& cursor, const Site& site) {
    Lines block = dedent(takeBlock(cursor, isBlockLine));
    // Routes and connections share this count. It is raised before the comparison, so the 10000th
    // block passes and the 10001st fails.
    if (++site.state->connects > maxElements)
        return std::unexpected(
            site.error("connect: a map holds at most " + std::to_string(maxElements) + " connect blocks"));
    auto statement = parseConnectBody(block, *site.state);
    if (!statement) {
        const BlockErr& err = statement.error();
        return std::unexpected(makeError(err.message, site.line() + err.lineOffset + 1, err.key));
    }
    return single(std::move(*statement));
}

} // namespace quorvel::dungeon::DslParser
