#pragma once
// The inner steps of the dungeon parser, shared by its source files and open to tests.
#include <cstdint>
#include <expected>
#include <initializer_list>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "quorvel/model/DescriptionLines.hpp"
#include "quorvel/model/DslNumbers.hpp"
#include "quorvel/model/DslText.hpp"
#include "quorvel/model/DungeonLimits.hpp"
#include "quorvel/model/DungeonMap.hpp"
#include "quorvel/model/ParseError.hpp"

namespace quorvel::dungeon::DslParser {

// The parser builds the model's records and holds descriptions to the language's limits.
using namespace model;
using namespace model::DungeonLimits;

// The parser reads numbers and words with the text helpers both description languages share.
using namespace DslNumbers;
using namespace DslText;

// The lines of a block: views into the description text, which outlives the parse, each with its
// place, its 0-based index in the block counting the blank and comment lines the description reader
// leaves out (DescriptionLines). Block offsets of errors are places, so they count every line.
class Lines {
public:
    Lines() = default;
    // Each text at its own place, from 0; blank texts are left out as the description reader does.
    Lines(std::initializer_list<std::string_view> texts);

    void add(std::string_view text, int place);
    // Cuts up to n leading bytes off every line.
    void dropLeading(std::size_t n);
    std::size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    std::string_view operator[](std::size_t i) const { return {items_[i].data, items_[i].size}; }
    int place(std::size_t i) const { return items_[i].place; }
    bool operator==(const Lines& other) const;

private:
    // Sixteen bytes a line: descriptions are far below 4 GiB.
    struct Item {
        const char* data;
        std::uint32_t size;
        std::int32_t place;
    };
    std::vector<Item> items_;
};
using Aliases = std::map<std::string, std::string, std::less<>>;
using KeySet = std::set<std::string, std::less<>>;

// The kind of one line.
struct Line {
    struct Blank { bool operator==(const Blank&) const = default; };
    struct Prop {
        std::string key;
        std::string value;
        bool operator==(const Prop&) const = default;
    };
    struct Stray {
        std::string text;
        bool operator==(const Stray&) const = default;
    };
    struct NoteDecl {
        WallSide side = WallSide::North;
        std::string room;
        std::string text;
        bool operator==(const NoteDecl&) const = default;
    };
    struct RoomOutlineDecl {
        std::string id;
        std::vector<GridPoint> points;
        bool operator==(const RoomOutlineDecl&) const = default;
    };
    struct ShapeDecl {
        std::string kind;  // "wall", "stairs" or "door"
        std::string rest;
        bool operator==(const ShapeDecl&) const = default;
    };
    struct LayerDecl {
        std::string name;
        bool operator==(const LayerDecl&) const = default;
    };
    struct MapHeader {
        std::optional<std::string> title;
        MapType mapType = MapType::Dungeon;
        bool operator==(const MapHeader&) const = default;
    };
    struct RoomDecl {
        std::string id;
        RoomSize size;
        std::optional<GridPos> pos;
        bool operator==(const RoomDecl&) const = default;
    };
    struct ConnBlockHeader { bool operator==(const ConnBlockHeader&) const = default; };
    struct GenerateDecl {
        int rooms = 8;
        std::optional<std::string> style;
        std::optional<std::int64_t> seed;
        bool operator==(const GenerateDecl&) const = default;
    };
    using Case = std::variant<Blank, Prop, Stray, NoteDecl, RoomOutlineDecl, ShapeDecl, LayerDecl, MapHeader,
                              RoomDecl, ConnBlockHeader, GenerateDecl>;
};
using LineKind = Line::Case;

// Statement records, in document order.
struct RoomStmt { Room room; bool operator==(const RoomStmt&) const = default; };
struct ConnStmt { Connection connection; bool operator==(const ConnStmt&) const = default; };
struct CorridorStmt { FreeCorridor corridor; bool operator==(const CorridorStmt&) const = default; };
struct WallStmt { ThickWall wall; bool operator==(const WallStmt&) const = default; };
struct StairwayStmt { Stairway stairway; bool operator==(const StairwayStmt&) const = default; };
struct DoorStmt { FreeDoor door; bool operator==(const DoorStmt&) const = default; };
struct LayerStmt {
    std::string name;
    std::optional<double> opacity;
    bool operator==(const LayerStmt&) const = default;
};
struct NoteStmt { Note note; bool operator==(const NoteStmt&) const = default; };
struct GenStmt { DungeonMapSource::Generated source; bool operator==(const GenStmt&) const = default; };
using Stmt = std::variant<RoomStmt, ConnStmt, CorridorStmt, WallStmt, StairwayStmt, DoorStmt, LayerStmt, NoteStmt,
                          GenStmt>;
using Stmts = std::vector<Stmt>;
// A list of one statement, moved in (a braced list would copy it).
Stmts single(Stmt statement);

// An error inside a block, before its document line is known.
struct BlockErr {
    std::string message;
    int lineOffset = 0;
    std::string key;
    // A limit of the language was passed: reported even where other errors of the block are dropped.
    bool limit = false;
    bool operator==(const BlockErr&) const = default;
};

// A keyed block: key to (value, line offset); a key written twice keeps the later line.
struct PropEntry {
    std::string value;
    int lineOffset = 0;
    bool operator==(const PropEntry&) const = default;
};
using PropertyMap = std::map<std::string, PropEntry, std::less<>>;

// Reads lines front to back, from a block or straight from the description; count is the place of
// the line last taken (-1 before the first).
class Cursor {
public:
    explicit Cursor(const Lines& lines);
    explicit Cursor(DescriptionLines& source);
    bool hasNext() const { return hasHead_; }
    std::string_view head() const { return head_; }
    std::string_view next();
    int count = -1;

private:
    void advance();

    const Lines* lines_ = nullptr;
    std::size_t pos_ = 0;
    DescriptionLines* source_ = nullptr;
    bool hasHead_ = false;
    std::string_view head_;
    int headPlace_ = 0;
};

// A registered line: the how-manieth registration it was.
struct Occurrence {
    std::size_t registration = 0;
};

// Recovers document lines from registered occurrences of trimmed line texts: the n-th registration
// of a trimmed text is the n-th document line (import lines included) with that trimmed text. The
// lines are registered as they are, and both counts are made only when a line is asked for, which
// happens for the header and for an error.
class Locator {
public:
    explicit Locator(std::string_view text) : text_(text) {}
    Occurrence nextOccurrence(std::string_view line);
    int lineOf(const Occurrence& occurrence) const;

private:
    std::string_view text_;
    std::vector<std::string_view> registered_;
};

// What one parse keeps beside its lines: imports, line numbers, and the running totals that the
// limits are checked against.
struct ParseState {
    const Aliases& aliases;
    Locator& locator;
    int layerDepth = 0;
    std::int64_t rooms = 0;
    std::int64_t connects = 0;
    std::int64_t walls = 0;
    std::int64_t stairways = 0;
    std::int64_t doors = 0;
    std::int64_t pathSquares = 0;
    std::int64_t features = 0;
};

// Where a declaration stands.
struct Site {
    ParseState* state = nullptr;
    Occurrence occurrence;

    const Aliases& aliases() const { return state->aliases; }
    int line() const { return state->locator.lineOf(occurrence); }
    ParseError toParseError(const BlockErr& err) const;
    // An error at the declaration's own line.
    ParseError error(std::string message, std::string token = {}) const;
    std::optional<ParseError> checkIcons(const std::vector<std::string_view>& names,
                                         const std::map<std::string, int, std::less<>>& lineOffsets) const;
};

ParseError makeError(std::string message, int line, std::string token = {});

// Constant key sets.
const KeySet& headerKeys();
const KeySet& roomKeys();
const KeySet& itemKeys();
const KeySet& connectKeys();

// Driver. The document is read from a cursor straight on the description.
std::expected<DungeonMap, ParseError> parseDocument(Cursor& cursor, ParseState& state);
std::expected<Stmts, ParseError> parseBody(const Lines& lines, ParseState& state);
std::expected<Stmts, ParseError> parseStatements(Cursor& cursor, ParseState& state);
std::expected<Stmts, ParseError> parseStatement(const LineKind& kind, Cursor& cursor, const Site& site);
DungeonMap assembleMap(MapMeta meta, Stmts statements);

// Classification.
std::expected<LineKind, std::string> classifyLine(std::string_view line);
std::expected<LineKind, std::string> classifyDeclaration(std::string_view p);

// Block machinery.
bool isBlockLine(std::string_view line);
Lines takeBlock(Cursor& cursor, bool (*rule)(std::string_view));
Lines dedent(Lines lines);
bool isContentLine(std::string_view line);
// A "key:value" line as the blocks read it: the key is the text before the first ":" (at least one
// character), the value the rest (no line feed). The key and value are not trimmed.
struct KeyValue {
    std::string_view key;
    std::string_view value;
    bool operator==(const KeyValue&) const = default;
};
std::optional<KeyValue> splitKeyValue(std::string_view line);
std::expected<PropertyMap, BlockErr> parseKeyedBlock(const Lines& lines, int baseOffset, std::string_view context,
                                                     const KeySet& keys);
BlockErr unknownPropertyError(std::string_view context, std::string_view key, const KeySet& keys, int lineOffset,
                              bool allowIcons);
std::string invalidValueMessage(std::string_view context, std::string_view raw);
std::string withinMessage(std::string_view what, std::int64_t limit, std::string_view got);
// "sizes and positions must lie within -1000 to 1000 squares", for features and items.
std::string extentsMessage();

// Assembly.
std::optional<std::string> layerOf(const Stmt& statement);
std::vector<LayerSpec> collectLayers(const Stmts& statements);

// Header.
std::expected<MapMeta, ParseError> parseHeaderLine(std::string_view line, int lineNumber);
std::expected<MapMeta, ParseError> parseHeaderBlock(const Lines& blockLines, int headerLine, MapMeta meta);

// Rooms.
std::expected<Line::RoomDecl, std::string> parseRoomLine(const std::string& id, std::span<const std::string_view> words);
std::expected<RoomSize, std::string> parseRoomSize(std::string_view text);
std::optional<GridPos> parsePos(std::string_view text);
std::expected<Line::RoomOutlineDecl, std::string> parseOutlineLine(const std::string& id, std::string_view pointText);
std::expected<Stmts, ParseError> parseRoomBlock(const Line::RoomDecl& decl, Cursor& cursor, const Site& site);
std::expected<Stmts, ParseError> parseOutlineRoom(const Line::RoomOutlineDecl& decl, Cursor& cursor, const Site& site);
std::expected<std::vector<PathSegment>, BlockErr> parsePathSegments(const Lines& lines);
std::optional<std::string> checkContour(const Room& room);

// Features.
using RoomProperties = std::map<std::string, std::vector<std::string>, std::less<>>;
std::vector<RoomFeature> parseRoomFeatures(const RoomProperties& properties, const Aliases& aliases);
std::pair<std::string, int> extractRotation(std::string_view value);
std::vector<WallSide> parseWindows(std::string_view value);
std::vector<std::pair<FeatureSize, FeaturePosition>> parseIconPlacements(std::string_view value);
// The first key, in key order, whose features have a size or position beyond the limits.
std::optional<std::string> featureBeyondLimits(const RoomProperties& properties, const Aliases& aliases);
// How many features the properties give, counted without building them (an icon key that begins with
// several aliases gives icons for each, so the count can outgrow the text).
std::int64_t countFeatures(const RoomProperties& properties, const Aliases& aliases);
// Adds the count to the description's total; a message once the total passes the limit.
std::optional<std::string> chargeFeatures(const RoomProperties& properties, ParseState& state);

// Connect blocks.
std::expected<Stmts, ParseError> parseConnectBlock(Cursor& cursor, const Site& site);
std::expected<Stmt, BlockErr> parseConnectBody(const Lines& lines, ParseState& state);
std::expected<std::optional<DoorSpec>, BlockErr> parseDoorBlock(const Lines& lines);

// Free walls, stairways and doors.
std::expected<Stmts, ParseError> parseShapeBlock(const Line::ShapeDecl& decl, Cursor& cursor, const Site& site);

// Layers, notes, generate lines.
std::expected<Stmts, ParseError> parseLayerBlock(const std::string& name, Cursor& cursor, const Site& site);
Stmt inLayer(Stmt statement, const std::string& name);
std::expected<Line::GenerateDecl, std::string> parseGenerateLine(std::string_view p);

// Validation. The lines of declarations are found in the text afterwards, counting every document
// line (import lines included); 1 when there is none.
std::expected<DungeonMap, ParseError> validateMap(DungeonMap map, std::string_view text);
int roomLineOf(std::string_view text, std::string_view id, int n);
int connectLineOf(std::string_view text, const Connection& connection, int n);

// Limits shared by the readers: a message when a point lies too far out, or a path would push the
// description's squares beyond the budget.
std::optional<std::string> checkCoordinates(const std::vector<GridPoint>& points);
std::optional<std::string> chargePathSquares(const GridPath& path, ParseState& state);

} // namespace quorvel::dungeon::DslParser
