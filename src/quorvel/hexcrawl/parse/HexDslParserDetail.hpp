#pragma once
// The inner steps of the hexcrawl parser, shared by its source files and open to tests: lines and
// property blocks, the state of one parse, the value rules of properties, zones, routes, and the
// text of coordinates and relative steps.
#include <array>
#include <cstdint>
#include <expected>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "quorvel/hexcrawl/geometry/HexGeometry.hpp"
#include "quorvel/hexcrawl/parse/HexAliasIndex.hpp"
#include "quorvel/hexcrawl/parse/HexDslParser.hpp"
#include "quorvel/model/DescriptionLines.hpp"
#include "quorvel/model/HexcrawlLimits.hpp"
#include "quorvel/model/HexcrawlMap.hpp"
#include "quorvel/model/Imports.hpp"
#include "quorvel/model/ParseError.hpp"

namespace quorvel::hexcrawl::HexDslParser {

// The parser builds the model's records and holds descriptions to the language's limits.
using namespace model;
using namespace model::HexcrawlLimits;

using AliasMap = Imports::Aliases;

// ---- lines, property blocks and the state of one parse ----

// One line of the description: its text (no break) and 1-based number.
struct BodyLine {
    std::string_view text;
    int line = 0;
    bool operator==(const BodyLine&) const = default;
};

// Lines looked at one ahead, from a block or straight from the description; blocks and the body
// loop consume from the same cursor.
class Cursor {
public:
    explicit Cursor(std::span<const BodyLine> lines);
    explicit Cursor(DescriptionLines& source);
    bool empty() const { return !hasHead_; }
    const BodyLine& peek() const { return head_; }
    BodyLine next();

private:
    void advance();

    std::span<const BodyLine> lines_;
    std::size_t pos_ = 0;
    DescriptionLines* source_ = nullptr;
    bool hasHead_ = false;
    BodyLine head_;
};

// Where a property stood: its line, and its value as written.
struct Location {
    int line = 0;
    std::string raw;  // trimmed, quotes kept
    bool operator==(const Location&) const = default;
};

// The indented "key: value" lines under a declaration; only keys some reader looks at are kept.
struct Props {
    std::map<std::string, std::string> values;
    std::map<std::string, Location> locations;

    std::optional<std::string> get(const std::string& key) const;
    ParseError errorAt(const std::string& key, int declarationLine, std::string message, bool iconError) const;
    bool operator==(const Props&) const = default;
};

// A property value that does not read: its key and the message about it.
struct BadProp {
    std::string key;
    std::string message;
    bool iconError = false;
    bool operator==(const BadProp&) const = default;
};

// Numbers the declarations in the order they stand: the `order` of their hexes and route steps.
struct DeclCounter {
    std::int64_t count = 0;
    int next() { return static_cast<int>(count++); }
};

// What the whole description may still produce.
struct Budget {
    std::int64_t hexes = 0;
    std::int64_t routeSteps = 0;
    std::int64_t text = 0;
    std::int64_t zoneCellTests = 0;
};

// State of one parse, shared by every nested block.
struct Document {
    const AliasMap& aliases;
    HexAliasIndex aliasIndex;
    DeclCounter counter;
    std::vector<LayerSpec> layers;
    std::map<std::string, ElementSize> countryStyles;
    Budget budget;
};

// Enclosing country and layer of one run of the body loop.
struct Context {
    std::optional<CountryAssign> country;
    std::optional<std::string> layer;
    int depth = 0;
};

// What one run of the body loop declared.
struct Body {
    std::vector<Hex> hexes;
    std::vector<HexEdge> edges;
};

std::expected<Body, ParseError> parseBody(std::span<const BodyLine> lines, const Context& context, Document& doc);
std::expected<Body, ParseError> parseBody(Cursor& cursor, const Context& context, Document& doc);
std::expected<Props, ParseError> parseProps(Cursor& cursor);
bool continuesBlock(const Cursor& cursor);
std::vector<BodyLine> collectBlock(Cursor& cursor);
void dedentBlock(std::vector<BodyLine>& lines);

// ---- value rules of properties ----

std::optional<BadProp> checkTerrain(const std::map<std::string, std::string>& values);
std::optional<BadProp> checkFactors(const std::map<std::string, std::string>& values);
// A colour holding a character XML forbids.
std::optional<BadProp> checkColour(const std::map<std::string, std::string>& values);
std::optional<BadProp> checkIcons(const std::map<std::string, std::string>& values, const AliasMap& aliases);

std::optional<double> parseFactor(std::string_view text);
std::string factorError(std::string_view key, std::string_view value);
std::expected<double, std::string> factorProp(const std::map<std::string, std::string>& values,
                                              const std::string& key);
double factorOrOne(const std::map<std::string, std::string>& values, const std::string& key);
std::expected<bool, std::string> switchProp(const std::map<std::string, std::string>& values,
                                            const std::string& key, bool defaultValue);
std::optional<Terrain> terrainOf(std::string_view value);
CountryAssign countryOf(std::string_view name);
std::vector<HexIcon> hexIcons(const std::map<std::string, std::string>& values, const HexAliasIndex& aliases);

std::optional<double> parseTurn(std::string_view text);

// ---- zones and routes ----

// Zones: the text after "zone". The zone's hexes are built in place at the end of `hexes`.
std::optional<ParseError> zoneDecl(std::string_view text, int line, const Props& props, const Context& context,
                                   int order, Document& doc, std::vector<Hex>& hexes);
// Routes: the matched kind word and route text.
std::expected<std::vector<HexEdge>, ParseError> routeDecl(std::string_view kindWord, std::string_view routeText,
                                                          int line, Cursor& cursor, const Context& context,
                                                          Document& doc);

struct Waypoint {
    std::int32_t q = 0;
    std::int32_t r = 0;
    bool operator==(const Waypoint&) const = default;
};
std::optional<std::vector<Waypoint>> parseWaypoints(std::string_view text);
std::int64_t routeLength(const std::vector<Waypoint>& waypoints);

// Error of a limit over the whole description, at the declaration's line; none while within.
std::optional<ParseError> spend(Document& doc, int line, std::int64_t hexes, std::int64_t routeSteps,
                                std::int64_t text);

ParseError error(std::string message, int line, std::string token = {});

// ---- coordinates and relative steps as text ----

// The integer rule of coordinates and steps: an optional sign, then ASCII digits, within 32 bits.
std::optional<std::int32_t> parseInt32(std::string_view text);

// A direction word of a relative step and the hex step it stands for.
struct Direction {
    std::string_view word;
    hexcrawl::HexGeometry::Step step;
};
inline constexpr std::array<Direction, 6> directions{{
    {"r", {1, 0}},
    {"l", {-1, 0}},
    {"br", {0, 1}},
    {"bl", {-1, 1}},
    {"tr", {1, -1}},
    {"tl", {0, -1}},
}};
// A direction word and a count: "br 3" -> (0, 3). Direction words are case-sensitive; the count
// times the direction wraps in 32 bits.
std::optional<hexcrawl::HexGeometry::Step> parseStep(std::string_view text);

} // namespace quorvel::hexcrawl::HexDslParser
