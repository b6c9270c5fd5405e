// The parse driver: lines, imports, line numbers, classification, the statement loop and assembly.
#include "quorvel/dsl/DslParser.hpp"
#include "quorvel/dsl/DslParserDetail.hpp"

#include "quorvel/dsl/DslText.hpp"
#include "quorvel/dsl/DslWords.hpp"
#include "quorvel/dsl/Imports.hpp"
#include "quorvel/support/Regex.hpp"
#include "quorvel/support/Text.hpp"

namespace quorvel::dsl::DslParser {

// ---- errors and sites ----

ParseError makeError(std::string message, int line, std::string token) {
    // Only message, line and token vary; the two numbers are the same for every error built here.
    return ParseError{std::move(message), 0, line, 1, std::move(token)};
}

ParseError Site::toParseError(const BlockErr& err) const {
    return makeError(err.message, line() + err.lineOffset, err.key);
}

ParseError Site::error(std::string message, std::string token) const {
    return makeError(std::move(message), line(), std::move(token));
}

// Reports at most one error for all the names. It points at the line of the first unresolved name
// in sorted order, so the order the caller collected them in does not affect the place.
std::optional<ParseError> Site::checkIcons(const std::vector<std::string>& names,
                                           const std::map<std::string, int, std::less<>>& lineOffsets) const {
    auto message = Imports::unresolved(names, aliases());
    if (!message) return std::nullopt;
    std::vector<std::string> sorted = names;
    std::sort(sorted.begin(), sorted.end());
    for (const std::string& name : sorted) {
        std::size_t dot = name.find('.');
        // Names without a dot use no alias and those with a declared alias are fine, so neither
        // can be the one to point at.
        if (dot == std::string::npos || aliases().contains(std::string_view(name).substr(0, dot))) continue;
        auto it = lineOffsets.find(name);
        // Without a known offset the search ends rather than trying later names, and the error
        // falls back to the statement's own line with no token.
        if (it == lineOffsets.end()) break;
        return makeError(*message, line() + it->second, name);
    }
    return makeError(*message, line());
}

// ---- line numbers ----

Occurrence Locator::nextOccurrence(std::string_view line) {
    // Equal lines are told apart by a running count per trimmed text, the first getting index 0.
    // Calls must therefore follow document order, once per line, or later repeats are placed
    // wrongly.
    std::string_view key = support::trim(line);
    int& n = counts_[key];
    return Occurrence{key, n++};
}

int Locator::lineOf(const Occurrence& occurrence) const {
    int seen = 0;
    for (std::size_t i = 0; i < lines_->size(); ++i) {
        if (support::trim((*lines_)[i]) != occurrence.text) continue;
        if (seen++ == occurrence.index) return static_cast<int>(i) + 1;
    }
    return 1;
}

// ---- key sets ----

const KeySet& headerKeys() {
    static const KeySet keys{"seed", "style", "labels", "background", "compass", "scale", "coords"};
    return keys;
}
const KeySet& roomKeys() {
    static const KeySet keys{"label", "shape", "layer", "label-style", "stairs", "spiral-stairs", "ladder",
                             "window", "contour"};
    return keys;
}
const KeySet& itemKeys() {
    static const KeySet keys{"stairs", "spiral-stairs", "ladder"};
    return keys;
}
const KeySet& connectKeys() {
    static const KeySet keys = [] {
        // The item keys are copied in, so a new one is accepted on connections too. The room keys
        // list the same three by hand and need their own edit.
        KeySet k{"from", "to", "width", "length", "direction", "layer", "path", "route", "climb"};
        k.insert(itemKeys().begin(), itemKeys().end());
        return k;
    }();
    return keys;
}

// ---- block machinery ----

bool isBlockLine(std::string_view line) { return isIndented(line) || support::isBlank(line); }

// Stops before the first line that breaks the rule and leaves it in the cursor for the next
// statement. Lines taken are kept unchanged, blank ones included, because parseKeyedBlock counts
// offsets by position.
Lines takeBlock(Cursor& cursor, bool (*rule)(std::string_view)) {
    Lines block;
    while (cursor.hasNext() && rule(cursor.head())) block.push_back(cursor.next());
    return block;
}

// Removes the smallest indent found on a non-blank line, so relative depth stays: indents of 4 and
// 6 become 0 and 2.
Lines dedent(const Lines& lines) {
    std::size_t m = std::string_view::npos;
    for (std::string_view line : lines) {
        if (support::isBlank(line)) continue;
        m = std::min(m, leadingSpaces(line));
    }
    // With no content line there is no indent to remove; leaving the maximum value in place would
    // cut every line to nothing.
    if (m == std::string_view::npos) m = 0;
    Lines out;
    out.reserve(lines.size());
    // A blank line may be shorter than the common indent, and substr throws when it starts past
    // the end.
    for (std::string_view line : lines) out.push_back(line.substr(std::min(m, line.size())));
    return out;
}

bool isContentLine(std::string_view line) {
    std::string_view t = support::trim(line);
    return !t.empty() && t.front() != '#';
}

// Collects the properties by key, each with its offset so that a later check of the value can name
// its line. The first line gets baseOffset and each following line one more. A repeated key
// replaces the earlier value and offset, and the first bad line ends the whole block with an
// error.
std::expected<PropertyMap, BlockErr> parseKeyedBlock(const Lines& lines, int baseOffset, std::string_view context,
                                                     const KeySet& keys) {
    PropertyMap props;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        int offset = static_cast<int>(i) + baseOffset;
        auto kind = classifyLine(lines[i]);
        // Indented lines classify without error, so this skips only unindented ones that
        // classifyLine refuses; blocks taken with isBlockLine hold none of those.
        if (!kind) continue;
        if (auto* prop = std::get_if<Line::Prop>(&*kind)) {
            if (!keys.contains(prop->key)) return std::unexpected(unknownPropertyError(context, prop->key, keys, offset, false));
            props[prop->key] = PropEntry{prop->value, offset};
        } else if (auto* stray = std::get_if<Line::Stray>(&*kind)) {
            return std::unexpected(BlockErr{std::string(context) + ": expected 'key: value' but got: " +
                                                std::string(first40(stray->text)),
                                            offset, ""});
        }
    }
    return props;
}

// The key goes into the error as well as the message, and toParseError turns it into the token.
// The icon hint is for blocks that also accept icon names as keys, which parseKeyedBlock does not.
BlockErr unknownPropertyError(std::string_view context, std::string_view key, const KeySet& keys, int lineOffset,
                              bool allowIcons) {
    std::string list;
    for (const std::string& k : keys) {
        if (!list.empty()) list += ", ";
        list += k;
    }
    std::string message = std::string(context) + ": unknown property '" + std::string(key) + "' (expected " + list +
                          (allowIcons ? ", or an icon (<alias>.<name>)" : "") + ")";
    return BlockErr{std::move(message), lineOffset, std::string(key)};
}

std::string invalidValueMessage(std::string_view context, std::string_view raw) {
    return std::string(context) + ": invalid value '" + std::string(raw) + "'";
}

// Builds the text only; the range test is the caller's. A limit of 50 reads "within -50 to 50
// squares".
std::string withinMessage(std::string_view what, std::int64_t limit, std::string_view got) {
    return std::string(what) + " must lie within -" + std::to_string(limit) + " to " + std::to_string(limit) +
           " squares, got " + std::string(got);
}

// ---- classification ----

std::expected<LineKind, std::string> classifyLine(std::string_view line) {
    // The patterns are static because this function runs for every line, and compiling them each
    // time would be costly.
    static const support::Regex notePattern(R"(^note\s+(\S+)\s+of\s+(\S+)\s*:\s*(.*)$)");
    // The lazy group followed by an optional comment leaves trailing spaces and anything from "#"
    // on out of the capture: "wall: 0,0 5,0 # north" captures "0,0 5,0" in the pattern below. The
    // note pattern has no such part.
    static const support::Regex roomOutlinePattern(R"(^room\s+(\S+)\s+outline:\s*(.*?)\s*(?:#.*)?$)");
    static const support::Regex shapePattern(R"(^(wall|stairs|door):\s*(.*?)\s*(?:#.*)?$)");
    static const support::Regex layerPattern(R"(^layer(?:\s*:\s*|\s+)(.+?)\s*(?:#.*)?$)");

    std::string_view p = stripTrailing(line);
    std::string_view trimmed = support::trim(p);
    if (trimmed.empty() || trimmed.front() == '#') return Line::Blank{};
    // Indentation is decided before any pattern is tried, so an indented "door: x" is a property
    // with the key "door" and not a door declaration.
    if (isIndented(p)) {
        std::size_t colon = trimmed.find(':');
        if (colon == std::string_view::npos) return Line::Stray{std::string(trimmed)};
        // Split at the first colon, so the value keeps any later ones: "label: a: b" has the key
        // "label".
        return Line::Prop{std::string(support::trim(trimmed.substr(0, colon))),
                          std::string(unquoteValue(trimmed.substr(colon + 1)))};
    }
    if (auto m = notePattern.fullMatch(p)) {
        auto side = DslWords::direction(m->view(1));
        if (!side) return std::unexpected("Unknown note side: " + m->str(1));
        return Line::NoteDecl{*side, m->str(2), std::string(support::trim(m->view(3)))};
    }
    // Must come before classifyDeclaration, which would take any line starting with the word
    // "room" for an ordinary room.
    if (auto m = roomOutlinePattern.fullMatch(p)) {
        auto decl = parseOutlineLine(m->str(1), m->view(2));
        if (!decl) return std::unexpected(decl.error());
        return *decl;
    }
    // The shape's text is passed on unread; mistakes in it come up only when the statement is
    // parsed.
    if (auto m = shapePattern.fullMatch(p)) return Line::ShapeDecl{m->str(1), m->str(2)};
    if (auto m = layerPattern.fullMatch(p)) return Line::LayerDecl{std::string(unquoteValue(m->view(1)))};
    return classifyDeclaration(p);
}

// Handles the declarations recognised by their first words. A form that is nearly right, such as
// "room" with no name or "connect:" with text after it, matches no branch and ends in the
// "Unexpected" error.
std::expected<LineKind, std::string> classifyDeclaration(std::string_view p) {
    auto w = splitPattern(p);
    if (w.size() >= 2 && w[0] == "map" && (w[1] == "dungeon" || w[1] == "building")) {
        Line::MapHeader header;
        header.mapType = w[1] == "dungeon" ? MapType::Dungeon : MapType::Building;
        if (w.size() >= 3) {
            std::string title;
            for (std::size_t i = 2; i < w.size(); ++i) {
                if (i > 2) title += ' ';
                title += w[i];
            }
            // The quotes are removed only after the words are joined, since the split has put the
            // opening and closing quote of a longer title in different words.
            header.title = std::string(unquoteValue(title));
        }
        return header;
    }
    if (w.size() >= 2 && w[0] == "room") {
        std::vector<std::string_view> rest(w.begin() + 2, w.end());
        auto decl = parseRoomLine(std::string(w[1]), rest);
        if (!decl) return std::unexpected(decl.error());
        return *decl;
    }
    if (w.size() == 1 && w[0] == "connect:") return Line::ConnBlockHeader{};
    if (w.size() >= 2 && w[0] == "generate" && w[1] == "dungeon") {
        auto decl = parseGenerateLine(p);
        if (!decl) return std::unexpected(decl.error());
        return *decl;
    }
    return std::unexpected("Unexpected: " + std::string(first40(p)));
}

// ---- the statement loop ----

std::expected<Stmts, ParseError> parseStatements(Cursor& cursor, ParseState& state) {
    // Each turn takes one line, and parseStatement may then pull the lines of its block from the
    // same cursor, so the next turn starts at the next statement. A line may give no statement or
    // several. The first error ends the parse and drops what was gathered.
    Stmts statements;
    while (cursor.hasNext()) {
        std::string_view line = cursor.next();
        // Made before classification so that a line that cannot be classified can still be
        // reported with its number.
        Site site{&state, state.locator.nextOccurrence(line)};
        auto kind = classifyLine(line);
        if (!kind) return std::unexpected(site.error(kind.error()));
        auto produced = parseStatement(*kind, cursor, site);
        if (!produced) return std::unexpected(produced.error());
        for (Stmt& s : *produced) statements.push_back(std::move(s));
    }
    return statements;
}

std::expected<Stmts, ParseError> parseStatement(const LineKind& kind, Cursor& cursor, const Site& site) {
    // An overload for each kind of line: std::visit does not compile if a kind has none, so a new
    // kind cannot be forgotten here. The references are valid because the object lives only for
    // the visit.
    struct Dispatch {
        Cursor& cursor;
        const Site& site;
        std::expected<Stmts, ParseError> operator()(const Line::RoomDecl& d) const { return parseRoomBlock(d, cursor, site); }
        std::expected<Stmts, ParseError> operator()(const Line::RoomOutlineDecl& d) const {
            return parseOutlineRoom(d, cursor, site);
        }
        std::expected<Stmts, ParseError> operator()(const Line::ShapeDecl& d) const { return parseShapeBlock(d, cursor, site); }
        std::expected<Stmts, ParseError> operator()(const Line::LayerDecl& d) const {
            return parseLayerBlock(d.name, cursor, site);
        }
        std::expected<Stmts, ParseError> operator()(const Line::ConnBlockHeader&) const {
            return parseConnectBlock(cursor, site);
        }
        std::expected<Stmts, ParseError> operator()(const Line::GenerateDecl& d) const {
            // Generate and note lines take nothing from the cursor, so an indented line below one
            // reaches the loop and is reported as having no declaration.
            return Stmts{GenStmt{DungeonMapSource::Generated{d.rooms, d.style, d.seed}}};
        }
        std::expected<Stmts, ParseError> operator()(const Line::NoteDecl& d) const {
            return Stmts{NoteStmt{Note{d.room, d.side, d.text}}};
        }
        std::expected<Stmts, ParseError> operator()(const Line::Blank&) const { return Stmts{}; }
        // The document's own header is read before this loop, so a further header in the body adds
        // nothing and changes nothing.
        std::expected<Stmts, ParseError> operator()(const Line::MapHeader&) const { return Stmts{}; }
        std::expected<Stmts, ParseError> operator()(const Line::Prop& d) const {
            return std::unexpected(site.error("'" + d.key + ":' is indented but has no declaration above it", d.key));
        }
        std::expected<Stmts, ParseError> operator()(const Line::Stray& d) const {
            return std::unexpected(
                site.error("indented line with no declaration above it: " + std::string(first40(d.text))));
        }
    };
    return std::visit(Dispatch{cursor, site}, kind);
}

std::expected<Stmts, ParseError> parseBody(const Lines& lines, ParseState& state) {
    Cursor cursor(lines);
    return parseStatements(cursor, state);
}

// ---- the parse ----

std::expected<DungeonMap, ParseError> parse(std::string_view text) { return parseLines(support::splitLines(text)); }

std::expected<DungeonMap, ParseError> parseLines(const Lines& lines) {
    // A malformed import anywhere wins over every other error.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // This pass runs to the end before anything else is parsed, which is what gives import
        // errors their precedence.
        if (auto err = Imports::invalidImport(lines[i], i)) return std::unexpected(*err);
    }
    Aliases aliases;
    Lines rest;
    rest.reserve(lines.size());
    for (std::string_view line : lines) {
        if (auto import = Imports::parseImport(line)) {
            // Aliases are gathered from the whole text first, so an import may stand below the
            // lines that use it. If an alias is declared twice, the later icon set holds.
            aliases[import->alias] = import->iconSet;
        } else {
            rest.push_back(line);
        }
    }
    // Gets all lines, while parsing runs over the rest without imports. Positions in the two lists
    // differ, which is why statements are located by text and count, not by index.
    Locator locator(lines);
    ParseState state{aliases, locator};
    auto map = parseDocument(rest, state);
    if (!map) return std::unexpected(map.error());
    return validateMap(std::move(*map), lines);
}

// Splits the document into header line, header block and body, parses them in that order and stops
// at the first error.
std::expected<DungeonMap, ParseError> parseDocument(const Lines& lines, ParseState& state) {
    std::size_t h = 0;
    while (h < lines.size() && !isContentLine(lines[h])) ++h;
    // A text of only blank lines, comments and imports ends here too, as the imports are already
    // removed.
    if (h == lines.size()) return std::unexpected(makeError("Empty document", 1));

    // Taken before the body is parsed, so an equal line further down counts as the second
    // occurrence and not as the header.
    Occurrence headerOccurrence = state.locator.nextOccurrence(lines[h]);
    int headerLine = state.locator.lineOf(headerOccurrence);
    auto meta = parseHeaderLine(lines[h], headerLine);
    if (!meta) return std::unexpected(meta.error());

    // The block is the run of indented or blank lines below the header. With a comment at index 0,
    // the header at 1, "  seed: 3" at 2, a blank at 3 and a room at 4, h is 1, b becomes 4 and the
    // body starts at the room.
    std::size_t b = h + 1;
    while (b < lines.size() && isBlockLine(lines[b])) ++b;
    Lines block(lines.begin() + static_cast<std::ptrdiff_t>(h + 1), lines.begin() + static_cast<std::ptrdiff_t>(b));
    auto full = parseHeaderBlock(block, headerLine, std::move(*meta));
    if (!full) return std::unexpected(full.error());

    Lines body(lines.begin() + static_cast<std::ptrdiff_t>(b), lines.end());
    auto statements = parseBody(body, state);
    if (!statements) return std::unexpected(statements.error());
    return assembleMap(std::move(*full), *statements);
}

// ---- assembly ----

std::optional<std::string> layerOf(const Stmt& statement) {
    // A layer statement names its own layer, so a layer with nothing on it still counts. Notes and
    // generate statements belong to none.
    struct Of {
        std::optional<std::string> operator()(const RoomStmt& s) const { return s.room.layer; }
        std::optional<std::string> operator()(const ConnStmt& s) const { return s.connection.layer; }
        std::optional<std::string> operator()(const CorridorStmt& s) const { return s.corridor.layer; }
        std::optional<std::string> operator()(const WallStmt& s) const { return s.wall.layer; }
        std::optional<std::string> operator()(const StairwayStmt& s) const { return s.stairway.layer; }
        std::optional<std::string> operator()(const DoorStmt& s) const { return s.door.layer; }
        std::optional<std::string> operator()(const LayerStmt& s) const { return s.name; }
        std::optional<std::string> operator()(const NoteStmt&) const { return std::nullopt; }
        std::optional<std::string> operator()(const GenStmt&) const { return std::nullopt; }
    };
    return std::visit(Of{}, statement);
}

// Layers come in the order of first mention, whether by a declaration or by something placed on
// them. A room on "cellar", then "roof" at 0.5, then "cellar" at 0.3 gives cellar 0.3 and roof
// 0.5.
std::vector<LayerSpec> collectLayers(const Stmts& statements) {
    std::vector<std::string> names;
    std::set<std::string, std::less<>> seen;
    for (const Stmt& s : statements) {
        auto name = layerOf(s);
        if (name && seen.insert(*name).second) names.push_back(*name);
    }
    // One pass for the opacities, so that many layers stay linear.
    std::map<std::string, double, std::less<>> opacity;
    for (const Stmt& s : statements) {
        // The last stated opacity wins; a later layer statement without one leaves the earlier
        // value in force.
        if (auto* layer = std::get_if<LayerStmt>(&s); layer && layer->opacity) opacity[layer->name] = *layer->opacity;
    }
    std::vector<LayerSpec> specs;
    specs.reserve(names.size());
    for (const std::string& name : names) {
        auto it = opacity.find(name);
        specs.push_back(LayerSpec{name, it == opacity.end() ? 1.0 : it->second});
    }
    return specs;
}

// Applies the rule of collectLayers to a single name, so the two must change together. A name that
// never occurs gets opacity 1.
LayerSpec layerSpec(const Stmts& statements, const std::string& name) {
    double opacity = 1.0;
    for (const Stmt& s : statements) {
        if (auto* layer = std::get_if<LayerStmt>(&s); layer && layer->name == name && layer->opacity)
            opacity = *layer->opacity;
    }
    return LayerSpec{name, opacity};
}

// Sorts the statements by type, keeping source order within each list. Layer statements have no
// branch, as collectLayers reads them at the end.
DungeonMap assembleMap(MapMeta meta, const Stmts& statements) {
    DungeonMap map;
    map.meta = std::move(meta);
    const GenStmt* generated = nullptr;
    DungeonMapSource::Manual manual;
    int roomsSoFar = 0;
    for (const Stmt& s : statements) {
        if (auto* g = std::get_if<GenStmt>(&s)) {
            // Only the first generate statement counts; further ones are ignored. The pointer
            // refers into the caller's list, which outlives this use.
            if (!generated) generated = g;
        } else if (auto* r = std::get_if<RoomStmt>(&s)) {
            manual.rooms.push_back(r->room);
            ++roomsSoFar;
        } else if (auto* c = std::get_if<ConnStmt>(&s)) {
            manual.connections.push_back(c->connection);
        } else if (auto* n = std::get_if<NoteStmt>(&s)) {
            map.notes.push_back(n->note);
        } else if (auto* w = std::get_if<WallStmt>(&s)) {
            ThickWall wall = w->wall;
            // Records how many rooms were declared above the wall: for room, wall, room, wall the
            // values are 1 and 2.
            wall.roomsBefore = roomsSoFar;
            map.extras.walls.push_back(std::move(wall));
        } else if (auto* st = std::get_if<StairwayStmt>(&s)) {
            map.extras.stairways.push_back(st->stairway);
        } else if (auto* d = std::get_if<DoorStmt>(&s)) {
            map.extras.doors.push_back(d->door);
        } else if (auto* fc = std::get_if<CorridorStmt>(&s)) {
            map.extras.corridors.push_back(fc->corridor);
        }
    }
    // A generate statement replaces the rooms and connections written by hand, wherever it stands.
    // Notes, walls, stairways, doors and corridors went straight into the map and are kept.
    if (generated) {
        map.source = generated->source;
    } else {
        map.source = std::move(manual);
    }
    // Uses every statement, so a layer named only by a dropped room is still listed.
    map.extras.layers = collectLayers(statements);
    return map;
}

} // namespace quorvel::dsl::DslParser
