// The parse driver: imports, the header, line classification and the statement loop.
#include "quorvel/dungeon/parse/DslParser.hpp"
#include "quorvel/dungeon/parse/DslParserDetail.hpp"

#include "quorvel/model/DslText.hpp"
#include "quorvel/model/DslWords.hpp"
#include "quorvel/model/Imports.hpp"
#include "quorvel/support/Regex.hpp"
#include "quorvel/support/Text.hpp"

#include <initializer_list>
#include <optional>

namespace quorvel::dungeon::DslParser {


// ---- classification ----

namespace {

// Each declaration pattern below starts with its keyword (and the outline pattern holds "outline:"),
// so a line without them cannot match it. Checking the text first means a pattern is compiled (a
// tenth of a millisecond each) only for a description that has such a line, not for every one.
std::optional<support::Match> matchDeclaration(std::string_view line, std::initializer_list<std::string_view> keywords,
                                               const support::Regex& (*pattern)(), std::string_view alsoHolds = {}) {
    // The first keyword that begins the line settles the outcome, match or not. A longer word such
    // as "roommate" passes this test too and is left to the pattern to refuse. An empty result
    // means "not this form", and classifyLine goes on to the next one.
    for (std::string_view keyword : keywords) {
        if (!line.starts_with(keyword)) continue;
        if (!alsoHolds.empty() && line.find(alsoHolds) == std::string_view::npos) return std::nullopt;
        return pattern().fullMatch(line);
    }
    return std::nullopt;
}

// The room name may hold colons, because the greedy group gives back just the last one it needs:
// "note S of a:b: dark" gives room a:b and text "dark". There is no comment tail as in the
// patterns below, so a "#" stays part of the text.
const support::Regex& notePattern() {
    static const support::Regex re(R"(^note\s+(\S+)\s+of\s+(\S+)\s*:\s*(.*)$)");
    return re;
}
// The lazy body ends at the first "#", with the spaces before it dropped: "room hall outline: 0,0
// 4,0 # yard" gives "hall" and "0,0 4,0".
const support::Regex& roomOutlinePattern() {
    static const support::Regex re(R"(^room\s+(\S+)\s+outline:\s*(.*?)\s*(?:#.*)?$)");
    return re;
}
// The keyword itself is captured, since one ShapeDecl serves all three. The colon must follow it
// directly.
const support::Regex& shapePattern() {
    static const support::Regex re(R"(^(wall|stairs|door):\s*(.*?)\s*(?:#.*)?$)");
    return re;
}
// Takes "layer: upper floor" as well as "layer upper floor". The name may hold spaces and must
// have at least one character; a colon or a space has to follow the keyword, so "layers: x" does
// not match.
const support::Regex& layerPattern() {
    static const support::Regex re(R"(^layer(?:\s*:\s*|\s+)(.+?)\s*(?:#.*)?$)");
    return re;
}

} // namespace

// The order of the tests decides the kind. Comments and blanks go first at any indentation, then
// every indented line is a property or a stray, and only lines at the left edge can be
// declarations. Errors are plain text without a position; the caller adds the line.
std::expected<LineKind, std::string> classifyLine(std::string_view line) {
    std::string_view p = stripTrailing(line);
    std::string_view trimmed = support::trim(p);
    if (trimmed.empty() || trimmed.front() == '#') return Line::Blank{};
    // Must come before the declaration patterns: "  door: x" is a property of the block above, not
    // a new shape.
    if (isIndented(p)) {
        // Split at the first colon, so further colons stay in the value: "label: a: b" has the key
        // "label".
        std::size_t colon = trimmed.find(':');
        if (colon == std::string_view::npos) return Line::Stray{std::string(trimmed)};
        return Line::Prop{std::string(support::trim(trimmed.substr(0, colon))),
                          std::string(unquoteValue(trimmed.substr(colon + 1)))};
    }
    if (auto m = matchDeclaration(p, {"note"}, notePattern)) {
        auto side = DslWords::direction(m->view(1));
        if (!side) return std::unexpected("Unknown note side: " + m->str(1));
        return Line::NoteDecl{*side, m->str(2), std::string(support::trim(m->view(3)))};
    }
    // Must come before classifyDeclaration, whose room branch would take an outline line for a
    // plain room.
    if (auto m = matchDeclaration(p, {"room"}, roomOutlinePattern, "outline:")) {
        auto decl = parseOutlineLine(m->str(1), m->view(2));
        if (!decl) return std::unexpected(decl.error());
        return *decl;
    }
    if (auto m = matchDeclaration(p, {"wall", "stairs", "door"}, shapePattern)) return Line::ShapeDecl{m->str(1), m->str(2)};
    if (auto m = matchDeclaration(p, {"layer"}, layerPattern)) return Line::LayerDecl{std::string(unquoteValue(m->view(1)))};
    return classifyDeclaration(p);
}

// Handles the declarations told apart by their first words. A lone "room" or "map", or "map" with
// another type, falls through to the final error.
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
            // The quotes are removed after the words are joined, so a pair that spans several
            // words goes as one.
            header.title = std::string(unquoteValue(title));
        }
        return header;
    }
    if (w.size() >= 2 && w[0] == "room") {
        // The words after the name are passed on; the size check above keeps subspan(2) in range,
        // with an empty rest when only a name is given.
        auto decl = parseRoomLine(std::string(w[1]), std::span<const std::string_view>(w).subspan(2));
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
    // Used for the whole document and again for the body of each layer. The first error ends the
    // loop, and the statements gathered so far are discarded.
    Stmts statements;
    while (cursor.hasNext()) {
        std::string_view line = cursor.next();
        // Taken before the line is classified, so that errors in the line itself and in the block
        // below it can be placed.
        Site site{&state, state.locator.nextOccurrence(line)};
        auto kind = classifyLine(line);
        if (!kind) return std::unexpected(site.error(kind.error()));
        // May move the cursor past the indented block of the declaration, so the next round starts
        // at the first line after it.
        auto produced = parseStatement(*kind, cursor, site);
        if (!produced) return std::unexpected(produced.error());
        // One declaration can give several statements, as a layer does, or none, as a blank line
        // does.
        for (Stmt& s : *produced) statements.push_back(std::move(s));
    }
    return statements;
}

std::expected<Stmts, ParseError> parseStatement(const LineKind& kind, Cursor& cursor, const Site& site) {
    // One overload for each kind of line; std::visit will not compile if a new kind is added
    // without one. It holds references, so it must not outlive the call.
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
            return single(GenStmt{DungeonMapSource::Generated{d.rooms, d.style, d.seed}});
        }
        std::expected<Stmts, ParseError> operator()(const Line::NoteDecl& d) const {
            return single(NoteStmt{Note{d.room, d.side, d.text}});
        }
        // An empty list counts as success, so the loop simply goes on.
        std::expected<Stmts, ParseError> operator()(const Line::Blank&) const { return Stmts{}; }
        std::expected<Stmts, ParseError> operator()(const Line::MapHeader&) const { return Stmts{}; }
        // Block parsers consume their own indented lines, so a property that reaches this point
        // belongs to no block.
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

// Walks a separate set of lines with its own cursor but the caller's state, so the running totals
// and the layer depth carry on.
std::expected<Stmts, ParseError> parseBody(const Lines& lines, ParseState& state) {
    Cursor cursor(lines);
    return parseStatements(cursor, state);
}

// ---- the parse ----

namespace {

// How far a comment line reaches in, as blocks compare it: a block goes on while its lines, less the
// spaces its enclosing blocks dropped, begin with a space or a tab, and drops the smallest count of
// leading spaces. Two units a space, one more for a tab after them.
std::size_t commentIndent(std::string_view line) {
    const std::size_t spaces = leadingSpaces(line);
    // Two spaces give 4, two spaces and a tab 5, three spaces 6, so a tab ranks between its own
    // count of spaces and the next.
    return 2 * spaces + (spaces < line.size() && line[spaces] == '\t' ? 1 : 0);
}

} // namespace

// Works in two passes. The first collects the imports of the whole text, so an icon may use an
// alias whose import stands further down; the second parses the document, and validateMap then
// checks the finished map.
std::expected<DungeonMap, ParseError> parse(std::string_view text) {
    // A malformed import anywhere wins over every other error.
    Aliases aliases;
    support::LineReader reader(text);
    for (std::string_view line; reader.next(line);) {
        // Only a line that begins with the keyword can be an import, well-formed or not.
        if (!support::trimStart(line).starts_with("import")) continue;
        if (auto err = Imports::invalidImport(line, reader.taken() - 1)) return std::unexpected(*err);
        // An alias imported twice keeps the icon set of the later line.
        if (auto import = Imports::parseImport(line)) aliases[import->alias] = import->iconSet;
    }
    // Built on the full text, while the cursor below reads a source without the import lines, so a
    // line's place in that source cannot serve as its line number.
    Locator locator(text);
    ParseState state{aliases, locator};
    // The parser reads the text without its import lines.
    DescriptionLines source(text, DescriptionLines::ImportLines::Uncounted, commentIndent);
    Cursor cursor(source);
    auto map = parseDocument(cursor, state);
    if (!map) return std::unexpected(map.error());
    return validateMap(std::move(*map), text);
}

// Runs in the order of the text: the first content line has to be the header, its indented block
// follows, and all the rest are statements. Each step continues where the last one left the
// cursor, so they cannot be reordered.
std::expected<DungeonMap, ParseError> parseDocument(Cursor& cursor, ParseState& state) {
    while (cursor.hasNext() && !isContentLine(cursor.head())) cursor.next();
    if (!cursor.hasNext()) return std::unexpected(makeError("Empty document", 1));

    std::string_view header = cursor.next();
    Occurrence headerOccurrence = state.locator.nextOccurrence(header);
    // Worked out before parsing, since the header's own error and each error in its block are
    // counted from this line.
    int headerLine = state.locator.lineOf(headerOccurrence);
    auto meta = parseHeaderLine(header, headerLine);
    if (!meta) return std::unexpected(meta.error());

    // Taken here so that the header's properties do not reach parseStatements, which would refuse
    // them as indented lines without a declaration.
    Lines block = takeBlock(cursor, isBlockLine);
    auto full = parseHeaderBlock(block, headerLine, std::move(*meta));
    if (!full) return std::unexpected(full.error());

    auto statements = parseStatements(cursor, state);
    if (!statements) return std::unexpected(statements.error());
    return assembleMap(std::move(*full), std::move(*statements));
}

} // namespace quorvel::dungeon::DslParser
