/*
 * Passes the hexcrawl parser's requests on to the shared import, text and value readers, so those
 * modules are named in one place. Only the collection of aliases has logic of its own: it scans
 * the whole text line by line and keeps the imports that parse.
 */
#include "quorvel/hexcrawl/parse/HexDslLinks.hpp"

#include "quorvel/model/DslValues.hpp"
#include "quorvel/support/LocaleFree.hpp"
#include "quorvel/support/Text.hpp"

namespace quorvel::dsl::HexDslLinks {

std::optional<ParseError> invalidImport(std::string_view line, std::size_t index) {
    return Imports::invalidImport(line, index);
}

bool isImport(std::string_view line) { return Imports::isImport(line); }

AliasMap aliases(std::string_view text) {
    AliasMap out;
    support::LineReader reader(text);
    for (std::string_view line; reader.next(line);) {
        // A cheap prefix test that spares other lines the full import parse.
        if (!support::trimStart(line).starts_with("import")) continue;
        // An import line that does not parse adds nothing here; its error comes from
        // invalidImport. Overwriting makes the last import of an alias win.
        if (auto import = Imports::parseImport(line)) out.insert_or_assign(std::move(import->alias), std::move(import->iconSet));
    }
    return out;
}

std::optional<std::string> unresolved(const std::vector<std::string>& names, const AliasMap& aliases) {
    return Imports::unresolved(names, aliases);
}

std::string lower(std::string_view text) { return render::LocaleFree::lower(text); }

std::optional<Topology> topology(std::string_view word) { return topologyFromKeyword(word); }

std::optional<bool> parseSwitch(std::string_view text) { return DslParser::parseSwitch(text); }
std::optional<double> parseOpacity(std::string_view text) { return DslParser::parseOpacity(text); }
FeatureSize parseFeatureSize(std::string_view text) { return DslParser::parseFeatureSize(text); }
std::pair<FeatureSize, FeaturePosition> parsePlacement(std::string_view text) {
    return DslParser::parsePlacement(text);
}
std::optional<Compass> parseCompass(std::string_view text) { return DslParser::parseCompass(text); }
std::optional<MapScale> parseScale(std::string_view text) { return DslParser::parseScale(text); }

} // namespace quorvel::dsl::HexDslLinks
