// Value rules of hexcrawl properties: factors, switches, turn angles, terrains, countries, icons.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

#include "quorvel/hexcrawl/parse/HexDslParserDetail.hpp"
#include "quorvel/model/DslValues.hpp"
#include "quorvel/support/LocaleFree.hpp"
#include "quorvel/support/Regex.hpp"
#include "quorvel/support/Text.hpp"

namespace quorvel::hexcrawl {

using namespace model;

namespace {

// Decimal text already checked by a pattern (optional sign, digits, point, exponent) to a double.
// Out of range means beyond the doubles: huge values become infinite, tiny ones zero.
double toDouble(std::string_view text) {
    // The sign is taken off by hand because std::from_chars accepts a leading minus but not a
    // plus.
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    (void)end;
    // The same error code covers too large and too small, and the value is left untouched, so the
    // text itself has to tell which of the two it was.
    if (ec == std::errc::result_out_of_range) {
        // Decimal magnitude: position of the first significant digit, plus the exponent.
        const std::size_t exponentAt = text.find_first_of("eE");
        const std::string_view mantissa = text.substr(0, exponentAt);
        std::int64_t exponent = 0;
        if (exponentAt != std::string_view::npos) {
            std::string_view digits = text.substr(exponentAt + 1);
            bool exponentNegative = false;
            if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
                exponentNegative = digits.front() == '-';
                digits.remove_prefix(1);
            }
            // The cap keeps a long run of exponent digits from overflowing 64 bits, while staying
            // far beyond the exponent range of a double.
            for (const char c : digits) exponent = std::min<std::int64_t>(exponent * 10 + (c - '0'), 1'000'000'000);
            if (exponentNegative) exponent = -exponent;
        }
        const std::size_t point = mantissa.find('.');
        const std::size_t firstDigit = mantissa.find_first_of("123456789");
        std::int64_t magnitude = 0;
        if (firstDigit != std::string_view::npos) {
            const std::size_t intEnd = point == std::string_view::npos ? mantissa.size() : point;
            // Digits before the point count up and zeros after it count down. "123e400" has
            // magnitude 3, and 3 + 400 is positive, so infinity; "0.001e-400" has -2, and -2 - 400
            // is negative, so zero.
            magnitude = firstDigit < intEnd ? static_cast<std::int64_t>(intEnd - firstDigit)
                                            : -static_cast<std::int64_t>(firstDigit - intEnd - 1);
        }
        value = magnitude + exponent > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    }
    return negative ? -value : value;
}

// Built on the first call and kept. The map puts the lower-case names in string order for the
// message of checkTerrain.
const std::string& terrainList() {
    static const std::string list = [] {
        std::map<std::string, Terrain> sorted;
        for (const Terrain t : terrainValues) sorted.emplace(support::LocaleFree::lower(name(t)), t);
        std::string out;
        for (const auto& [word, t] : sorted) {
            if (!out.empty()) out += ", ";
            out += word;
        }
        return out;
    }();
    return list;
}

} // namespace

// Takes a plain number or a percentage, with no sign or exponent. The percent sign is divided out
// before the range test, so "150%" is judged as 1.5 and not as 150.
std::optional<double> HexDslParser::parseFactor(std::string_view text) {
    static const support::Regex number(R"([0-9]+(\.[0-9]+)?|\.[0-9]+)", {.spaces = support::Spaces::Hexcrawl});
    std::string_view t = support::trim(text);
    bool percent = false;
    if (!t.empty() && t.back() == '%') {
        percent = true;
        t = support::trim(t.substr(0, t.size() - 1));
    }
    if (!number.matches(t)) return std::nullopt;
    double v = toDouble(t);
    if (percent) v /= 100;
    if (!(v >= minFactor && v <= maxFactor)) return std::nullopt;
    return v;
}

// Shared by factorProp and checkFactors so both report alike. The bounds in the text are typed by
// hand and have to follow minFactor and maxFactor if those change.
std::string HexDslParser::factorError(std::string_view key, std::string_view value) {
    return std::string(key) + ": invalid value '" + std::string(value) +
           "' (expected a factor between 0.01 and 100.0, like 1.5 or 150%)";
}

// An absent key means 1.0, while a present but unreadable value is an error; factorOrOne treats
// both as 1.0.
std::expected<double, std::string> HexDslParser::factorProp(const std::map<std::string, std::string>& values,
                                                            const std::string& key) {
    const auto found = values.find(key);
    if (found == values.end()) return 1.0;
    if (auto f = parseFactor(found->second)) return *f;
    return std::unexpected(factorError(key, found->second));
}

// Meant for use after checkFactors, as in routeDecl. Without that check a mistyped factor would
// silently count as 1.0.
double HexDslParser::factorOrOne(const std::map<std::string, std::string>& values, const std::string& key) {
    const auto found = values.find(key);
    if (found == values.end()) return 1.0;
    return parseFactor(found->second).value_or(1.0);
}

// The default applies only to an absent key and never hides a bad value. zoneValues dereferences
// the result without testing it, relying on checkZoneProps having called this for the same keys
// first.
std::expected<bool, std::string> HexDslParser::switchProp(const std::map<std::string, std::string>& values,
                                                          const std::string& key, bool defaultValue) {
    const auto found = values.find(key);
    if (found == values.end()) return defaultValue;
    if (auto b = DslValues::parseSwitch(found->second)) return *b;
    return std::unexpected(key + ": invalid value '" + found->second + "' (expected on/off or true/false)");
}

// More lenient than parseFactor: a sign, an exponent and a bare trailing point are accepted. The
// angle is neither limited nor wrapped, so "-90°" gives -90 and "450" stays 450.
std::optional<double> HexDslParser::parseTurn(std::string_view text) {
    // Plain decimal notation with an optional exponent; no hexadecimal forms, type letters or words.
    static const support::Regex number(R"([+-]?(?:[0-9]+(?:\.[0-9]*)?|\.[0-9]+)(?:[eE][+-]?[0-9]+)?)",
                                       {.spaces = support::Spaces::Hexcrawl});
    std::string_view t = support::trim(text);
    constexpr std::string_view degree = "\xC2\xB0";
    // The degree sign takes two bytes in UTF-8, so its whole size is cut off. Trimming again
    // allows a space before it, as in "90 °".
    if (t.ends_with(degree)) t = support::trim(t.substr(0, t.size() - degree.size()));
    if (!number.matches(t)) return std::nullopt;
    const double v = toDouble(t);
    if (!std::isfinite(v)) return std::nullopt;
    return v;
}

// The table keys are lower-cased just as in terrainList, which keeps the words offered in the
// error message and the words accepted here the same. Changing one means changing the other.
std::optional<Terrain> HexDslParser::terrainOf(std::string_view value) {
    static const std::map<std::string, Terrain> byName = [] {
        std::map<std::string, Terrain> m;
        for (const Terrain t : terrainValues) m.emplace(support::LocaleFree::lower(name(t)), t);
        return m;
    }();
    const auto found = byName.find(support::LocaleFree::lower(support::trim(value)));
    if (found == byName.end()) return std::nullopt;
    return found->second;
}

// Trimming and lower-casing serve the comparison only: " None " clears the country, while any
// other name is stored exactly as given, outer spaces included.
CountryAssign HexDslParser::countryOf(std::string_view countryName) {
    if (support::LocaleFree::lower(support::trim(countryName)) == "none") return CountryAssign{CountryAssign::Clear{}};
    return CountryAssign{CountryAssign::In{std::string(countryName)}};
}

// An absent terrain passes, as nullopt means nothing to report. The final false marks a problem
// that is not about icons, which zoneDecl hands on to errorAt.
std::optional<HexDslParser::BadProp> HexDslParser::checkTerrain(const std::map<std::string, std::string>& values) {
    const auto found = values.find("terrain");
    if (found == values.end() || terrainOf(found->second)) return std::nullopt;
    return BadProp{"terrain", "unknown terrain '" + found->second + "' (expected one of " + terrainList() + ")",
                   false};
}

// Stops at the first bad key, so line-width is reported before text-size when both are wrong.
std::optional<HexDslParser::BadProp> HexDslParser::checkFactors(const std::map<std::string, std::string>& values) {
    for (const char* key : {"line-width", "text-size"}) {
        const auto found = values.find(key);
        if (found != values.end() && !parseFactor(found->second))
            return BadProp{key, factorError(key, found->second), false};
    }
    return std::nullopt;
}

std::optional<HexDslParser::BadProp> HexDslParser::checkColour(const std::map<std::string, std::string>& values) {
    const auto found = values.find("color");
    if (found == values.end()) return std::nullopt;
    // A colour is written into the picture as it stands, where such a character would make it
    // ill-formed; every other colour that cannot be read falls back to the route's own.
    const std::string character = support::firstXmlForbidden(found->second);
    if (character.empty()) return std::nullopt;
    return BadProp{"color", "color: invalid character " + character + " in '" + support::escapeXml(found->second) + "'", false};
}

// Imports::unresolved decides whether there is an error and words it; the loop afterwards only
// finds the key that the error should point at.
std::optional<HexDslParser::BadProp> HexDslParser::checkIcons(const std::map<std::string, std::string>& values,
                                                              const AliasMap& aliases) {
    std::vector<std::string> keys;
    keys.reserve(values.size());
    for (const auto& entry : values) keys.push_back(entry.first);
    const auto message = Imports::unresolved(keys, aliases);
    if (!message) return std::nullopt;
    // The first key, in string order, whose alias is not declared.
    std::string key;
    // The alias is the part before the first dot, so "a.b.c" is looked up as "a", and keys without
    // a dot are passed over. The keys came from a map, so they are already in string order.
    for (const auto& k : keys) {
        const std::size_t dot = k.find('.');
        if (dot != std::string::npos && !aliases.contains(k.substr(0, dot))) {
            key = k;
            break;
        }
    }
    return BadProp{key, *message, true};
}

// One key can yield several icons, one for each hit, all sized from the same value; a key without
// hits adds nothing. Icons follow the string order of the keys, whereas zoneIcons sorts by alias
// first.
std::vector<HexIcon> HexDslParser::hexIcons(const std::map<std::string, std::string>& values,
                                            const HexAliasIndex& aliases) {
    std::vector<HexIcon> icons;
    for (const auto& [key, value] : values) {
        for (const auto& hit : aliases.hits(key))
            icons.push_back(HexIcon{std::string(hit.iconSet), std::string(hit.name), DslValues::parseFeatureSize(value)});
    }
    return icons;
}

} // namespace quorvel::hexcrawl
