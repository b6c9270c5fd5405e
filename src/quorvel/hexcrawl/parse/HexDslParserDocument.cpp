// The document level of a hexcrawl description: lines, imports, the header and its keys, assembly.
#include <utility>

#include "quorvel/hexcrawl/parse/HexDslParserDetail.hpp"
#include "quorvel/model/DslValues.hpp"
#include "quorvel/support/Numbers.hpp"
#include "quorvel/support/Regex.hpp"
#include "quorvel/support/Text.hpp"

namespace quorvel::hexcrawl {

using namespace model;

namespace {

using HexDslParser::AliasMap;

// The settings of the header line, read into the map: a setting the header leaves out keeps the
// map's own default.
std::expected<void, ParseError> readHeader(const HexDslParser::Props& props, int headerLine, HexcrawlMap& h) {
    const auto& values = props.values;
    auto fail = [&](const std::string& key, std::string message) {
        return std::unexpected(props.errorAt(key, headerLine, std::move(message), false));
    };
    const auto blur = HexDslParser::switchProp(values, "blur", h.blur);
    if (!blur) return fail("blur", blur.error());
    h.blur = *blur;
    const auto coords = HexDslParser::switchProp(values, "coords", h.coords);
    if (!coords) return fail("coords", coords.error());
    h.coords = *coords;
    if (const auto v = props.get("topology")) {
        const auto topology = topologyFromKeyword(*v);
        if (!topology) return fail("topology", "topology: unknown value '" + *v + "' (expected plane, sphere or torus)");
        h.topology = *topology;
    }
    if (const auto v = props.get("turn")) {
        const auto turn = HexDslParser::parseTurn(*v);
        if (!turn) return fail("turn", "turn: invalid value '" + *v + "' (expected an angle in degrees, like 90)");
        h.turn = *turn;
    }
    for (auto [key, factor] : {std::pair{"line-width", &h.lineWidth}, std::pair{"text-size", &h.textSize}}) {
        if (!values.contains(key)) continue;
        const auto value = HexDslParser::factorProp(values, key);
        if (!value) return fail(key, value.error());
        *factor = *value;
    }
    return {};
}

// The aliases of every import line of the text, a later import of an alias replacing an earlier one.
AliasMap importAliases(std::string_view text) {
    AliasMap out;
    support::LineReader reader(text);
    for (std::string_view line; reader.next(line);) {
        if (!support::trimStart(line).starts_with("import")) continue;
        if (auto import = Imports::parseImport(line))
            out.insert_or_assign(std::move(import->alias), std::move(import->iconSet));
    }
    return out;
}

// How far a comment line reaches in: blocks go on while lines begin with a space or a tab and lose the
// smallest count of leading spaces and tabs.
std::size_t commentIndent(std::string_view line) {
    const std::size_t n = line.find_first_not_of(" \t");
    return n == std::string_view::npos ? line.size() : n;
}

} // namespace

std::expected<HexcrawlMap, ParseError> HexDslParser::parse(std::string_view text) {
    static const support::Regex headerPattern(R"(^map\s+hexcrawl(?:\s+(.*))?$)", {.spaces = support::Spaces::Hexcrawl});

    // A malformed import anywhere comes first, even before a missing or wrong header.
    support::LineReader reader(text);
    for (std::string_view line; reader.next(line);) {
        if (auto e = Imports::invalidImport(line, reader.taken() - 1)) return std::unexpected(std::move(*e));
    }
    const AliasMap aliases = importAliases(text);

    // Import lines read as blank lines from here on; numbers stay those of the file. The lines are
    // read straight from the text, blank lines and comments that decide nothing left out.
    DescriptionLines source(text, DescriptionLines::ImportLines::Blank, commentIndent);
    Cursor cursor(source);
    while (!cursor.empty() && isCommentLine(cursor.peek().text)) cursor.next();
    if (cursor.empty()) return std::unexpected(error("Empty document", 1));
    const BodyLine header = cursor.next();
    const int headerLine = header.line;
    const std::string_view headerText = support::trim(header.text);
    const auto match = headerPattern.fullMatch(headerText);
    if (!match)
        return std::unexpected(error("Expected 'map hexcrawl' but got: " +
                                         std::string(support::firstCodePoints(headerText, 40)),
                                     headerLine));
    std::optional<std::string> title;
    if (match->has(1)) {
        const std::string_view rest = support::trim(match->view(1));
        if (!rest.empty()) title = std::string(support::unquote(rest));
    }

    const auto props = parseProps(cursor);
    if (!props) return std::unexpected(props.error());
    HexcrawlMap map;
    if (const auto header = readHeader(*props, headerLine, map); !header) return std::unexpected(header.error());

    Document doc{aliases, HexAliasIndex(aliases), {}, {}, {}, {}};
    auto body = parseBody(cursor, Context{}, doc);
    if (!body) return std::unexpected(body.error());

    map.title = std::move(title);
    map.hexes = std::move(body->hexes);
    map.edges = std::move(body->edges);
    map.layers = std::move(doc.layers);
    if (const auto v = props->get("compass")) map.compass = DslValues::parseCompass(*v);
    if (const auto v = props->get("scale")) map.scale = DslValues::parseScale(*v);
    map.countryStyles = std::move(doc.countryStyles);
    return map;
}

} // namespace quorvel::hexcrawl
