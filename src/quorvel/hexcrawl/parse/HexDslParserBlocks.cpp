// The body of a hexcrawl description: the declaration loop, property blocks, hex declarations and
// the country and layer blocks that run the loop again over their own lines.
#include <algorithm>
#include <limits>

#include "quorvel/hexcrawl/geometry/HexGeometry.hpp"
#include "quorvel/hexcrawl/parse/HexDslParserDetail.hpp"
#include "quorvel/model/DslValues.hpp"
#include "quorvel/support/Numbers.hpp"
#include "quorvel/support/Regex.hpp"
#include "quorvel/support/Text.hpp"

namespace quorvel::hexcrawl {

using namespace model;

namespace {

// Each line is taken from a one-line-lookahead Cursor and matched against the declaration patterns
// in parseInto; the matching handler then consumes the indented lines below it from that same
// cursor. A country or layer line collects its block, removes the common indent and recurses into
// parseInto with a new Context. Hexes and edges gather in the Body passed down, while the
// declaration counter, layers, country styles and budget live in the one Document that every
// nested level shares. The first ParseError ends the whole run, so handlers return it straight up.
constexpr support::RegexOptions hexSpaces{.spaces = support::Spaces::Hexcrawl};

std::string first40(std::string_view text) { return std::string(support::firstCodePoints(text, 40)); }

// The keys some reader of a property block looks at: the header's, a hex's, a zone's and a route's,
// and every key with a dot (an icon). Any other key is ignored wherever it stands, so it is not kept:
// a block of many different such keys costs nothing.
bool isReadKey(std::string_view key) {
    static constexpr std::string_view named[] = {"blur",  "coords",  "topology", "turn",         "line-width",
                                                 "text-size", "compass", "scale", "terrain",  "label",
                                                 "country", "layer", "name", "color", "axis",
                                                 "hide-terrain", "hide-poi", "hide-paths"};
    // A dotted key is kept whether or not its alias exists, so that checkIcons gets to see it.
    if (key.find('.') != std::string_view::npos) return true;
    for (std::string_view n : named)
        if (key == n) return true;
    return false;
}

bool startsIndented(std::string_view text) { return !text.empty() && (text[0] == ' ' || text[0] == '\t'); }

// The first n characters dropped; a shorter line becomes empty. Never cuts inside a character.
std::string_view dropChars(std::string_view text, std::size_t n) {
    // Counts code points, not bytes, so a blank line made of wider white space is cut on a
    // character boundary as well.
    std::size_t i = 0;
    for (std::size_t k = 0; k < n && i < text.size(); ++k) support::nextCodePoint(text, i);
    return text.substr(std::min(i, text.size()));
}

// Counts bytes, not characters, and includes a country or layer name inherited from an enclosing
// block, because each hex stores its own copy. A hex labelled "Keep" on layer "gm" with no country
// or icons costs 4 + 2 = 6.
std::int64_t textCost(const Hex& hex) {
    std::int64_t cost = 0;
    if (hex.label) cost += static_cast<std::int64_t>(hex.label->size());
    if (hex.layer) cost += static_cast<std::int64_t>(hex.layer->size());
    if (hex.country && hex.country->is<CountryAssign::In>())
        cost += static_cast<std::int64_t>(hex.country->get<CountryAssign::In>().name.size());
    for (const auto& icon : hex.icons) cost += static_cast<std::int64_t>(icon.set.size() + icon.name.size());
    return cost;
}

// Expects values that hexDeclaration has already checked: terrainOf and parseFactor answer an
// unreadable value with an empty optional, so without those checks a typo would vanish silently
// instead of being reported.
Hex hexFromLine(std::int32_t q, std::int32_t r, const HexDslParser::Props& props, const HexAliasIndex& aliases,
                const HexDslParser::Context& context, int order) {
    const auto& values = props.values;
    Hex hex;
    hex.q = q;
    hex.r = r;
    if (auto t = props.get("terrain")) hex.terrain = HexDslParser::terrainOf(*t);
    hex.label = props.get("label");
    hex.icons = HexDslParser::hexIcons(values, aliases);
    // The hex's own country or layer wins over that of the enclosing block, which only fills the
    // gap.
    if (auto c = props.get("country"))
        hex.country = HexDslParser::countryOf(*c);
    else
        hex.country = context.country;
    if (auto l = props.get("layer"))
        hex.layer = *l;
    else
        hex.layer = context.layer;
    hex.hideTerrain = true;
    hex.hidePoi = false;
    hex.hidePaths = false;
    hex.order = order;
    hex.labelSpan = 1;
    if (auto s = props.get("text-size")) hex.textSize = HexDslParser::parseFactor(*s);
    return hex;
}

std::optional<ParseError> parseInto(HexDslParser::Cursor& cursor, const HexDslParser::Context& context,
                                    HexDslParser::Document& doc, HexDslParser::Body& out);

std::optional<ParseError> parseBlockInto(std::span<const HexDslParser::BodyLine> lines,
                                         const HexDslParser::Context& context, HexDslParser::Document& doc,
                                         HexDslParser::Body& out) {
    HexDslParser::Cursor cursor(lines);
    return parseInto(cursor, context, doc, out);
}

// Reads the properties, checks them, builds the hex, charges the budget and only then stores it.
std::optional<ParseError> hexDeclaration(const support::Match& coordinates, const HexDslParser::BodyLine& line,
                                         std::string_view trimmed, HexDslParser::Cursor& cursor,
                                         const HexDslParser::Context& context, HexDslParser::Document& doc,
                                         HexDslParser::Body& out) {
    // The pattern admits any number of digits, so "hex 3000000000, 0" gets this far and is refused
    // here, being above 2147483647.
    const auto q = HexDslParser::parseInt32(coordinates.view(1));
    const auto r = HexDslParser::parseInt32(coordinates.view(2));
    if (!q || !r) return HexDslParser::error("hex coordinates out of range: " + first40(trimmed), line.line);
    auto props = HexDslParser::parseProps(cursor);
    if (!props) return props.error();
    // The checks stop at the first failure in this fixed order, so a bad terrain is reported
    // before a bad icon even when the icon stands higher in the block.
    auto bad = HexDslParser::checkTerrain(props->values);
    if (!bad) bad = HexDslParser::checkFactors(props->values);
    if (!bad) bad = HexDslParser::checkIcons(props->values, doc.aliases);
    if (bad) return props->errorAt(bad->key, line.line, "hex: " + bad->message, bad->iconError);
    // Drawn from the counter in the Document, so numbering runs on through nested blocks instead
    // of restarting in each.
    const int order = doc.counter.next();
    Hex hex = hexFromLine(*q, *r, *props, doc.aliasIndex, context, order);
    if (auto e = HexDslParser::spend(doc, line.line, 1, 0, textCost(hex))) return e;
    out.hexes.push_back(std::move(hex));
    return std::nullopt;
}

// Bounds the recursion between parseInto and the block handlers. The depth tested is that of the
// enclosing run, which is 0 at the top: with a limit of 3, blocks opened at depths 0, 1 and 2 pass
// and one opened at depth 3 is refused.
std::optional<ParseError> tooDeep(const HexDslParser::Context& context, int line) {
    if (context.depth < model::HexcrawlLimits::maxBlockDepth) return std::nullopt;
    return HexDslParser::error("country and layer blocks nested too deeply: more than " +
                                   std::to_string(model::HexcrawlLimits::maxBlockDepth) + " levels",
                               line);
}

std::optional<ParseError> countryBlock(std::string_view captured, const HexDslParser::BodyLine& line,
                                       HexDslParser::Cursor& cursor, const HexDslParser::Context& context,
                                       HexDslParser::Document& doc, HexDslParser::Body& out) {
    static const support::Regex stylePattern(R"(^(line-width|text-size)\s*:\s*(.*?)\s*$)", hexSpaces);
    if (auto e = tooDeep(context, line.line)) return e;
    const std::string countryName(support::unquote(support::trim(captured)));
    auto block = HexDslParser::collectBlock(cursor);
    // Must come before the style match, whose pattern is anchored at the line start. With a common
    // indent of 2, the country's own "  text-size: 2" becomes "text-size: 2" and matches, while a
    // hex's "    text-size: 3" keeps two spaces and stays with its hex.
    HexDslParser::dedentBlock(block);
    // The other lines are kept in place. A line at depth d is indented by at least d characters, so
    // the blocks held along the nesting never hold more entries than the text has characters.
    std::size_t kept = 0;
    std::optional<double> lineWidth;
    std::optional<double> textSize;
    bool styled = false;
    for (const auto& blockLine : block) {
        const auto style = stylePattern.fullMatch(blockLine.text);
        if (!style) {
            // The write position never passes the line being read, so no line is overwritten
            // before it has been looked at.
            block[kept++] = blockLine;
            continue;
        }
        const std::string key = style->str(1);
        const std::string value = style->str(2);
        const auto factor = HexDslParser::parseFactor(value);
        if (!factor)
            return HexDslParser::error("country: " + key + ": " + HexDslParser::factorError(key, value),
                                       blockLine.line);
        (key == "line-width" ? lineWidth : textSize) = *factor;
        // A repeated key simply overwrites the earlier number; the flag records only that some
        // style line was seen, so an unstyled country adds no entry.
        styled = true;
    }
    if (styled) {
        // A country may be opened several times, and each block changes only the sizes it names.
        // After "line-width: 2" in one block and "text-size: 1.5" in a later one, the entry holds
        // 2 and 1.5.
        const auto previous = doc.countryStyles.find(countryName);
        ElementSize size = previous == doc.countryStyles.end() ? ElementSize{1.0, 1.0} : previous->second;
        if (lineWidth) size.lineWidth = *lineWidth;
        if (textSize) size.textSize = *textSize;
        doc.countryStyles.insert_or_assign(countryName, size);
    }
    // Cuts off the leftover tail, which would otherwise be parsed a second time.
    block.resize(kept);
    // Only the country is replaced; the surrounding layer carries on into the block.
    const HexDslParser::Context inner{HexDslParser::countryOf(countryName), context.layer, context.depth + 1};
    return parseBlockInto(block, inner, doc, out);
}

std::optional<ParseError> layerBlock(std::string_view captured, const HexDslParser::BodyLine& line,
                                     HexDslParser::Cursor& cursor, const HexDslParser::Context& context,
                                     HexDslParser::Document& doc, HexDslParser::Body& out) {
    static const support::Regex opacityPattern(R"(^opacity\s*:\s*(.*?)\s*$)", hexSpaces);
    if (auto e = tooDeep(context, line.line)) return e;
    const std::string layerName(support::unquote(support::trim(captured)));
    auto block = HexDslParser::collectBlock(cursor);
    // As with a country, only lines at the block's shallowest indent can then match the opacity
    // pattern.
    HexDslParser::dedentBlock(block);
    std::size_t kept = 0;
    std::optional<std::string> opacityText;
    for (const auto& blockLine : block) {
        if (const auto opacityLine = opacityPattern.fullMatch(blockLine.text))
            opacityText = opacityLine->str(1);
        else
            block[kept++] = blockLine;
    }
    block.resize(kept);
    double opacity = 1.0;
    // An opacity that does not read falls back to 1.0 without an error, unlike a country's
    // factors. If the line is repeated, the last one counts.
    if (opacityText) opacity = DslValues::parseOpacity(*opacityText).value_or(1.0);
    // Added before the nested lines are parsed, so an outer layer precedes the layers inside it.
    // Names are not compared: opening a layer twice gives two entries.
    doc.layers.push_back(LayerSpec{layerName, opacity});
    const HexDslParser::Context inner{context.country, layerName, context.depth + 1};
    return parseBlockInto(block, inner, doc, out);
}

std::optional<ParseError> parseInto(HexDslParser::Cursor& cursor, const HexDslParser::Context& context,
                                    HexDslParser::Document& doc, HexDslParser::Body& out) {
    // These patterns see the trimmed line and must match all of it, so "hex 1,2 extra" is no hex
    // declaration and ends as "Unexpected".
    static const support::Regex hexPattern(R"(^hex\s+(-?\d+)\s*,\s*(-?\d+)$)", hexSpaces);
    static const support::Regex zonePattern(R"(^zone\s+(.+)$)", hexSpaces);
    static const support::Regex routePattern(R"(^(road|river|path):\s*(.+)$)", hexSpaces);
    static const support::Regex countryPattern(R"(^country:\s*(.+)$)", hexSpaces);
    static const support::Regex layerPattern(R"(^layer(?:\s*:\s*|\s+)(.+?)\s*$)", hexSpaces);

    while (!cursor.empty()) {
        // Taken off the cursor before dispatch, so a handler starts at the first line below its
        // declaration.
        const HexDslParser::BodyLine line = cursor.next();
        if (support::isBlank(line.text)) continue;
        const std::string_view trimmed = support::trim(line.text);
        if (trimmed.starts_with('#')) continue;
        // Handlers consume their indented lines, so one that turns up here belongs to nothing, for
        // instance after an unindented comment has closed the block. Blank lines and indented
        // comments were already skipped above.
        if (startsIndented(line.text))
            return HexDslParser::error("indented line with no declaration above it: " + first40(trimmed), line.line,
                                       std::string(trimmed));
        if (const auto hexLine = hexPattern.fullMatch(trimmed)) {
            if (auto e = hexDeclaration(*hexLine, line, trimmed, cursor, context, doc, out)) return e;
        } else if (const auto zone = zonePattern.fullMatch(trimmed)) {
            auto props = HexDslParser::parseProps(cursor);
            if (!props) return props.error();
            // Taken after the properties parse and before the zone is expanded, so all of a zone's
            // hexes share one number.
            const int order = doc.counter.next();
            if (auto e = HexDslParser::zoneDecl(zone->view(1), line.line, *props, context, order, doc, out.hexes))
                return e;
        } else if (const auto route = routePattern.fullMatch(trimmed)) {
            auto edges = HexDslParser::routeDecl(route->view(1), route->view(2), line.line, cursor, context, doc);
            if (!edges) return edges.error();
            out.edges.insert(out.edges.end(), std::make_move_iterator(edges->begin()),
                             std::make_move_iterator(edges->end()));
        } else if (const auto country = countryPattern.fullMatch(trimmed)) {
            if (auto e = countryBlock(country->view(1), line, cursor, context, doc, out)) return e;
        } else if (const auto layer = layerPattern.fullMatch(trimmed)) {
            if (auto e = layerBlock(layer->view(1), line, cursor, context, doc, out)) return e;
        } else {
            // The error's token is the first word alone: "hexx 1,2" yields "hexx".
            const auto words = support::splitAtWhiteSpace(trimmed);
            return HexDslParser::error("Unexpected: " + first40(trimmed), line.line,
                                       words.empty() ? std::string() : std::string(words.front()));
        }
    }
    return std::nullopt;
}

} // namespace

std::expected<HexDslParser::Body, ParseError> HexDslParser::parseBody(std::span<const BodyLine> lines,
                                                                      const Context& context, Document& doc) {
    Cursor cursor(lines);
    return parseBody(cursor, context, doc);
}

std::expected<HexDslParser::Body, ParseError> HexDslParser::parseBody(Cursor& cursor, const Context& context,
                                                                      Document& doc) {
    Body body;
    // On an error the partly filled body is dropped, but what the run added to the Document stays
    // there.
    if (auto e = parseInto(cursor, context, doc, body)) return std::unexpected(std::move(*e));
    return body;
}

// Holds only a view, so the lines must outlive the cursor. Advancing here makes empty() and peek()
// valid from the start.
HexDslParser::Cursor::Cursor(std::span<const BodyLine> lines) : lines_(lines) { advance(); }

HexDslParser::Cursor::Cursor(DescriptionLines& source) : source_(&source) { advance(); }

// Copies the head because advance() overwrites it; a reference obtained from peek() shows the
// following line after this call.
HexDslParser::BodyLine HexDslParser::Cursor::next() {
    BodyLine taken = head_;
    advance();
    return taken;
}

// A null source selects the block mode. At the end the old head may remain, so peek() means
// something only while empty() is false.
void HexDslParser::Cursor::advance() {
    if (source_ == nullptr) {
        hasHead_ = pos_ < lines_.size();
        if (hasHead_) head_ = lines_[pos_++];
        return;
    }
    std::int64_t place = 0;
    hasHead_ = source_->next(head_.text, place);
    if (hasHead_) head_.line = support::clampToInt32(place + 1);
}

// Blank lines carry a block on, so a gap between properties does not end it. Any other unindented
// line does, comments included.
bool HexDslParser::continuesBlock(const Cursor& cursor) {
    if (cursor.empty()) return false;
    const std::string_view text = cursor.peek().text;
    return startsIndented(text) || support::isBlank(text);
}

std::vector<HexDslParser::BodyLine> HexDslParser::collectBlock(Cursor& cursor) {
    std::vector<BodyLine> block;
    while (continuesBlock(cursor)) block.push_back(cursor.next());
    return block;
}

// Removes the smallest indent found among the non-blank lines, a tab counting as one character
// like a space. Indents of 4, 2 and 6 become 2, 0 and 4, so relative nesting survives for the next
// run.
void HexDslParser::dedentBlock(std::vector<BodyLine>& lines) {
    std::size_t n = std::numeric_limits<std::size_t>::max();
    for (const auto& bl : lines) {
        if (support::trim(bl.text).empty()) continue;
        const std::size_t indent = bl.text.find_first_not_of(" \t");
        n = std::min(n, indent == std::string_view::npos ? bl.text.size() : indent);
    }
    // The untouched maximum means that there were only blank lines, or none.
    if (n == std::numeric_limits<std::size_t>::max() || n == 0) return;
    for (auto& bl : lines) bl.text = dropChars(bl.text, n);
}

std::expected<HexDslParser::Props, ParseError> HexDslParser::parseProps(Cursor& cursor) {
    Props props;
    while (continuesBlock(cursor)) {
        const BodyLine line = cursor.next();
        const std::string_view t = support::trim(line.text);
        if (t.empty() || t.starts_with('#')) continue;
        // Splits at the first colon, so "label: Gate: north" gives the value "Gate: north".
        const std::size_t colon = t.find(':');
        if (colon == std::string_view::npos)
            return std::unexpected(error("expected 'key: value' but got: " + first40(t), line.line, std::string(t)));
        std::string key(support::trim(t.substr(0, colon)));
        if (!isReadKey(key)) continue;
        const std::string_view raw = support::trim(t.substr(colon + 1));
        // Both maps are written together, so a repeated key leaves the last value and its matching
        // location. The key is copied here and moved on the next line, so the two must not be
        // swapped.
        props.values.insert_or_assign(key, std::string(support::unquote(raw)));
        props.locations.insert_or_assign(std::move(key), Location{line.line, std::string(raw)});
    }
    return props;
}

std::optional<std::string> HexDslParser::Props::get(const std::string& key) const {
    const auto found = values.find(key);
    if (found == values.end()) return std::nullopt;
    return found->second;
}

// Points at the property's own line with its raw value as the token, or with the key when the icon
// key itself is at fault or the value is empty. A property that was not written is reported at the
// declaration, without a token.
ParseError HexDslParser::Props::errorAt(const std::string& key, int declarationLine, std::string message,
                                        bool iconError) const {
    const auto found = locations.find(key);
    if (found == locations.end()) return error(std::move(message), declarationLine);
    const std::string token = iconError || found->second.raw.empty() ? key : found->second.raw;
    return error(std::move(message), found->second.line, token);
}

// Adds first and compares afterwards, so a total exactly at its limit passes. The totals cover the
// whole description and are not reduced when a block ends.
std::optional<ParseError> HexDslParser::spend(Document& doc, int line, std::int64_t hexes, std::int64_t routeSteps,
                                              std::int64_t text) {
    doc.budget.hexes += hexes;
    doc.budget.routeSteps += routeSteps;
    doc.budget.text += text;
    if (doc.budget.hexes > maxTotalHexes)
        return error("too many hexes: the description would produce more than " + std::to_string(maxTotalHexes),
                     line);
    if (doc.budget.routeSteps > maxTotalRouteSteps)
        return error("too many route steps: the description would produce more than " +
                         std::to_string(maxTotalRouteSteps),
                     line);
    if (doc.budget.text > maxRecordText)
        return error("too much repeated text: the names, labels and icons of all hexes and route steps would exceed " +
                         std::to_string(maxRecordText) + " bytes",
                     line);
    return std::nullopt;
}

ParseError HexDslParser::error(std::string message, int line, std::string token) {
    return ParseError{std::move(message), 0, line, 1, std::move(token)};
}

} // namespace quorvel::hexcrawl
