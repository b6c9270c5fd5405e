#pragma once
// The hexcrawl description parser: the text of a "map hexcrawl" description to a HexcrawlMap, or the
// first ParseError. Stateless; every limit below is a named constant with its own message.
#include <cstdint>
#include <expected>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "quorvel/model/DescriptionLines.hpp"
#include "quorvel/hexcrawl/parse/HexAliasIndex.hpp"
#include "quorvel/hexcrawl/parse/HexParseCache.hpp"
#include "quorvel/model/HexcrawlMap.hpp"
#include "quorvel/model/Imports.hpp"
#include "quorvel/model/ParseError.hpp"

namespace quorvel::dsl {

class HexDslParser {
public:
    static std::expected<HexcrawlMap, ParseError> parse(std::string_view text, const HexParseCache& cache);

    // Limits of the language.
    static constexpr double minFactor = 0.01;
    static constexpr double maxFactor = 100.0;
    // Cells a zone may examine: the corners' box, and the box its span walks.
    static constexpr std::int64_t maxZoneArea = 100000;
    // Steps of one road, river or path.
    static constexpr std::int64_t maxRouteLength = 20000;
    // Hexes and route steps of the whole description, so a short text cannot expand without bound.
    static constexpr std::int64_t maxTotalHexes = 1000000;
    static constexpr std::int64_t maxTotalRouteSteps = 1000000;
    // Bytes of names, labels and icons copied into those hexes and steps.
    static constexpr std::int64_t maxRecordText = 64LL * 1024 * 1024;
    // Cells all zones together may examine, a polygon's box counting once per corner: the time bound
    // of zone filling.
    static constexpr std::int64_t maxZoneCellTests = 100000000;
    // Country and layer blocks inside one another.
    static constexpr int maxBlockDepth = 64;

    // ---- Pieces shared by the parser's files; exposed for tests. ----

    using AliasMap = Imports::Aliases;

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

    struct Location {
        int line = 0;
        std::string raw;  // trimmed, quotes kept
        bool operator==(const Location&) const = default;
    };

    struct Props {
        std::map<std::string, std::string> values;
        std::map<std::string, Location> locations;

        std::optional<std::string> get(const std::string& key) const;
        ParseError errorAt(const std::string& key, int declarationLine, std::string message, bool iconError) const;
        bool operator==(const Props&) const = default;
    };

    struct BadProp {
        std::string key;
        std::string message;
        bool iconError = false;
        bool operator==(const BadProp&) const = default;
    };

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
        const HexParseCache& cache;
        Budget budget;
    };

    // Enclosing country and layer of one run of the body loop.
    struct Context {
        std::optional<CountryAssign> country;
        std::optional<std::string> layer;
        int depth = 0;
    };

    struct Body {
        std::vector<Hex> hexes;
        std::vector<HexEdge> edges;
    };

    static std::expected<Body, ParseError> parseBody(std::span<const BodyLine> lines, const Context& context,
                                                     Document& doc);
    static std::expected<Body, ParseError> parseBody(Cursor& cursor, const Context& context, Document& doc);
    static std::expected<Props, ParseError> parseProps(Cursor& cursor);
    static bool continuesBlock(const Cursor& cursor);
    static std::vector<BodyLine> collectBlock(Cursor& cursor);
    static void dedentBlock(std::vector<BodyLine>& lines);

    static std::optional<BadProp> checkTerrain(const std::map<std::string, std::string>& values);
    static std::optional<BadProp> checkFactors(const std::map<std::string, std::string>& values);
    static std::optional<BadProp> checkIcons(const std::map<std::string, std::string>& values,
                                             const AliasMap& aliases);

    static std::optional<double> parseFactor(std::string_view text);
    static std::string factorError(std::string_view key, std::string_view value);
    static std::expected<double, std::string> factorProp(const std::map<std::string, std::string>& values,
                                                         const std::string& key);
    static double factorOrOne(const std::map<std::string, std::string>& values, const std::string& key);
    static std::expected<bool, std::string> switchProp(const std::map<std::string, std::string>& values,
                                                       const std::string& key, bool defaultValue);
    static std::optional<Terrain> terrainOf(std::string_view value);
    static CountryAssign countryOf(std::string_view name);
    static std::vector<HexIcon> hexIcons(const std::map<std::string, std::string>& values,
                                         const HexAliasIndex& aliases);

    static std::optional<double> parseTurn(std::string_view text);

    // Zones: the text after "zone".
    static std::expected<std::vector<Hex>, ParseError> zoneDecl(std::string_view text, int line, const Props& props,
                                                                const Context& context, int order, Document& doc);
    // Routes: the matched kind word and route text.
    static std::expected<std::vector<HexEdge>, ParseError> routeDecl(std::string_view kindWord,
                                                                     std::string_view routeText, int line,
                                                                     Cursor& cursor, const Context& context,
                                                                     Document& doc);

    struct Waypoint {
        std::int32_t q = 0;
        std::int32_t r = 0;
        bool operator==(const Waypoint&) const = default;
    };
    static std::optional<std::vector<Waypoint>> parseWaypoints(std::string_view text);
    static std::int64_t routeLength(const std::vector<Waypoint>& waypoints);

    // Error of a limit over the whole description, at the declaration's line; none while within.
    static std::optional<ParseError> spend(Document& doc, int line, std::int64_t hexes, std::int64_t routeSteps,
                                           std::int64_t text);

    static ParseError error(std::string message, int line, std::string token = {});
};

} // namespace quorvel::dsl
