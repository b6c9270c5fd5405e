// Room features and connection items: stairs, spiral stairs, ladders, windows and icons.
#include "quorvel/dungeon/parse/DslParserDetail.hpp"

#include "quorvel/model/DungeonLimits.hpp"
#include "quorvel/model/DslNumbers.hpp"
#include "quorvel/model/DslText.hpp"
#include "quorvel/model/DslValues.hpp"
#include "quorvel/model/DslWords.hpp"
#include "quorvel/support/Regex.hpp"
#include "quorvel/support/Text.hpp"

#include <algorithm>
#include <tuple>

namespace quorvel::dungeon::DslParser {

// Takes the first "rot:" number out of the value and returns the remaining text with the angle
// brought into 0 to 359. Without a match the value comes back untrimmed with rotation 0. A second
// "rot:" in the same value stays in the text.
std::pair<std::string, int> extractRotation(std::string_view value) {
    // The number must end at white space or the end of the value, so "rot:90x" does not match and
    // stays in the text.
    static const support::Regex rotPattern(R"((?:^|\s)rot\s*:\s*(-?\d+)(?:\s|$))");
    auto m = rotPattern.search(value);
    if (!m) return {std::string(value), 0};
    std::string_view whole = m->view(0);
    // The match includes the white space around it, so a space is put back: "a rot:90 b" becomes
    // "a b" and not "ab".
    std::string rest = std::string(value.substr(0, m->position)) + " " +
                       std::string(value.substr(m->position + whole.size()));
    // The remainder of the written number by 360, digit by digit, so that no number is too long.
    std::string_view digits = m->view(1);
    bool negative = digits.starts_with('-');
    if (negative) digits.remove_prefix(1);
    int remainder = 0;
    // The remainder stays below 360 after each digit, so the product fits an int; 450 runs 4, 45,
    // 90.
    for (char c : digits) remainder = (remainder * 10 + (c - '0')) % 360;
    if (negative) remainder = -remainder;
    // Brings a negative angle into range: -90 becomes 270.
    if (remainder < 0) remainder += 360;
    return {std::string(support::trim(rest)), remainder};
}

namespace {

// Only the feature keys and icon names (which hold a ".") give features.
bool mayGiveFeatures(std::string_view key) {
    // A quick filter: a key with a "." may still give nothing when no alias matches, but a key
    // refused here is never looked at by featureBeyondLimits, and parseRoomFeatures and
    // countFeatures stop early if no key passes. A new feature key must therefore pass here too.
    return itemKeys().contains(key) || key == "window" || key.find('.') != std::string_view::npos;
}

bool anyFeatureKey(const RoomProperties& properties) {
    for (const auto& [key, values] : properties)
        if (mayGiveFeatures(key)) return true;
    return false;
}

// The words of a stair value and the position written as its last word.
std::pair<std::vector<std::string_view>, FeaturePosition> splitFeatureWords(std::string_view text, std::string& storage) {
    // The returned words are views into storage, so the caller owns it and must keep it alive
    // while it uses them.
    storage = tightenCommas(support::trim(text));
    auto ws = words(storage);
    FeaturePosition position;
    if (!ws.empty()) {
        std::string_view last = ws.back();
        std::size_t comma = last.find(',');
        // Only a last word with exactly one comma and a whole number on both sides is a position:
        // "2,3" gives At{2, 3} and is removed. Anything else, such as "1,2,3", stays among the
        // words and the position keeps its default.
        if (comma != std::string_view::npos && last.find(',', comma + 1) == std::string_view::npos) {
            auto x = parseWholeInt(last.substr(0, comma));
            auto y = parseWholeInt(last.substr(comma + 1));
            if (x && y) {
                position = FeaturePosition::At{*x, *y};
                ws.pop_back();
            }
        }
    }
    return {ws, position};
}

// Reads a direction, then optionally a side, with the position already split off the end. An
// unknown direction or side drops the whole value; words after the second are ignored.
std::optional<RoomFeature> parseStairs(std::string_view value) {
    auto [rest, rotation] = extractRotation(value);
    std::string storage;
    auto [ws, position] = splitFeatureWords(rest, storage);
    if (ws.empty()) return std::nullopt;
    auto dir = DslWords::stair(ws[0]);
    if (!dir) return std::nullopt;
    WallSide side = WallSide::North;
    if (ws.size() >= 2) {
        auto s = DslWords::side(ws[1]);
        if (!s) return std::nullopt;
        side = *s;
    }
    return RoomFeature::Stairs{*dir, side, position, rotation};
}

// Shared by spiral stairs and ladders, which have no side: exactly one word, the direction, may
// remain once rotation and position are taken out.
std::optional<std::tuple<StairDir, FeaturePosition, int>> parseStairWord(std::string_view value) {
    auto [rest, rotation] = extractRotation(value);
    std::string storage;
    auto [ws, position] = splitFeatureWords(rest, storage);
    if (ws.size() != 1) return std::nullopt;
    auto dir = DslWords::stair(ws[0]);
    if (!dir) return std::nullopt;
    return std::tuple{*dir, position, rotation};
}

const std::vector<std::string>& valuesOf(const RoomProperties& properties, std::string_view key) {
    // A static empty list lets a missing key be returned by reference, so callers can loop without
    // a check.
    static const std::vector<std::string> none;
    auto it = properties.find(key);
    return it == properties.end() ? none : it->second;
}

// Splits at every ",", dropping empty parts at the end.
std::vector<std::string_view> commaParts(std::string_view text) {
    // Empty parts in the middle are kept: "a,,b," gives "a", "" and "b". An empty text gives an
    // empty list.
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        std::size_t comma = text.find(',', start);
        parts.push_back(text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    while (!parts.empty() && parts.back().empty()) parts.pop_back();
    return parts;
}

std::vector<RoomFeature> parseIconFeatures(const RoomProperties& properties, const Aliases& aliases) {
    // For every key, the declared aliases that it begins with (followed by "."): found through the
    // key's own dots, so that many aliases and many keys stay linear.
    struct Hit {
        // Hits point into the aliases and properties maps, which stay unchanged while the hits are
        // in use.
        std::string_view alias;
        const std::string* set;
        const std::string* key;
        // Orders by alias and then by key text, not by address, so the icons come out in the same
        // order on every run.
        bool operator<(const Hit& o) const { return std::tie(alias, *key) < std::tie(o.alias, *o.key); }
    };
    std::vector<Hit> hits;
    for (const auto& [key, values] : properties) {
        // Every dot is tried because aliases may hold dots themselves: with aliases "a" and "a.b",
        // the key "a.b.c" gives icon "b.c" from the first and "c" from the second.
        for (std::size_t dot = key.find('.'); dot != std::string::npos; dot = key.find('.', dot + 1)) {
            auto it = aliases.find(std::string_view(key).substr(0, dot));
            if (it != aliases.end()) hits.push_back(Hit{it->first, &it->second, &key});
        }
    }
    std::sort(hits.begin(), hits.end());
    std::vector<RoomFeature> icons;
    for (const Hit& hit : hits) {
        std::string name = hit.key->substr(hit.alias.size() + 1);
        for (const std::string& value : properties.at(*hit.key)) {
            // One rotation is read per value and applies to all its placements;
            // parseIconPlacements takes the same text out again before it reads them.
            int rotation = extractRotation(value).second;
            for (auto [size, position] : parseIconPlacements(value))
                icons.push_back(RoomFeature::Icon{*hit.set, name, size, position, rotation});
        }
    }
    return icons;
}

} // namespace

std::vector<WallSide> parseWindows(std::string_view value) {
    std::vector<WallSide> sides;
    for (std::string_view part : commaParts(value)) {
        // Parts that name no side are skipped, and a side written twice gives two windows.
        if (auto side = DslWords::side(support::trim(part))) sides.push_back(*side);
    }
    return sides;
}

// Never returns an empty list: either one placement per side, or the single one that
// parsePlacement reads from the whole text, even when that is empty.
std::vector<std::pair<FeatureSize, FeaturePosition>> parseIconPlacements(std::string_view value) {
    std::string rest = extractRotation(value).first;
    auto parts = commaParts(support::trim(rest));
    std::vector<std::pair<FeatureSize, FeaturePosition>> placements;
    // A list of sides needs at least two parts; a lone side goes to parsePlacement. One part that
    // is no side, as in "2,3", sends the whole text there too.
    bool allSides = parts.size() >= 2;
    for (std::string_view& part : parts) {
        // Trims the part in place, since the loop below looks up the same parts again and
        // dereferences the result unchecked.
        part = support::trim(part);
        if (!DslWords::side(part)) allSides = false;
    }
    if (allSides) {
        for (std::string_view part : parts) placements.push_back({FeatureSize::unit, FeaturePosition::Side{*DslWords::side(part)}});
        return placements;
    }
    placements.push_back(DslValues::parsePlacement(rest));
    return placements;
}

// Features come out by kind, whatever the order of the keys: stairs, spiral stairs, ladders,
// windows, then icons. Values that cannot be read add nothing.
std::vector<RoomFeature> parseRoomFeatures(const RoomProperties& properties, const Aliases& aliases) {
    std::vector<RoomFeature> features;
    if (!anyFeatureKey(properties)) return features;
    for (const std::string& v : valuesOf(properties, "stairs")) {
        if (auto f = parseStairs(v)) features.push_back(*f);
    }
    for (const std::string& v : valuesOf(properties, "spiral-stairs")) {
        if (auto f = parseStairWord(v)) {
            auto [dir, position, rotation] = *f;
            features.push_back(RoomFeature::SpiralStairs{dir, position, rotation});
        }
    }
    for (const std::string& v : valuesOf(properties, "ladder")) {
        if (auto f = parseStairWord(v)) {
            auto [dir, position, rotation] = *f;
            features.push_back(RoomFeature::Ladder{dir, position, rotation});
        }
    }
    for (const std::string& v : valuesOf(properties, "window")) {
        for (WallSide side : parseWindows(v)) features.emplace_back(RoomFeature::Window{side});
    }
    for (RoomFeature& icon : parseIconFeatures(properties, aliases)) features.push_back(std::move(icon));
    return features;
}

// Must agree with parseRoomFeatures, so it runs the same value parsers; a change to what one
// accepts has to reach the other.
std::int64_t countFeatures(const RoomProperties& properties, const Aliases& aliases) {
    std::int64_t count = 0;
    if (!anyFeatureKey(properties)) return count;
    for (const std::string& v : valuesOf(properties, "stairs")) count += parseStairs(v) ? 1 : 0;
    for (const char* key : {"spiral-stairs", "ladder"}) {
        for (const std::string& v : valuesOf(properties, key)) count += parseStairWord(v) ? 1 : 0;
    }
    for (const std::string& v : valuesOf(properties, "window")) count += static_cast<std::int64_t>(parseWindows(v).size());
    for (const auto& [key, values] : properties) {
        std::int64_t aliasesOfKey = 0;
        for (std::size_t dot = key.find('.'); dot != std::string::npos; dot = key.find('.', dot + 1))
            aliasesOfKey += aliases.contains(std::string_view(key).substr(0, dot)) ? 1 : 0;
        if (aliasesOfKey == 0) continue;
        std::int64_t placements = 0;
        for (const std::string& v : values) placements += static_cast<std::int64_t>(parseIconPlacements(v).size());
        // Each matching alias repeats every placement: two aliases and a value listing three sides
        // make six icons, as in parseIconFeatures.
        count += aliasesOfKey * placements;
    }
    return count;
}

std::optional<std::string> chargeFeatures(const RoomProperties& properties, ParseState& state) {
    // The total grows with each call, even one that fails, so a block should be charged once. A
    // total of exactly maxFeatures still passes.
    state.features += countFeatures(properties, state.aliases);
    if (state.features > maxFeatures)
        return "a map holds at most " + std::to_string(maxFeatures) + " features and items";
    return std::nullopt;
}

std::string extentsMessage() {
    return "sizes and positions must lie within -" + std::to_string(maxExtent) + " to " + std::to_string(maxExtent) +
           " squares";
}

std::optional<std::string> featureBeyondLimits(const RoomProperties& properties, const Aliases& aliases) {
    // Both ends of the range are allowed.
    auto within = [](std::int64_t v) { return v >= -maxExtent && v <= maxExtent; };
    auto positionOk = [&](const FeaturePosition& p) {
        auto at = p.getIf<FeaturePosition::At>();
        // Only At positions carry coordinates to check; other positions pass.
        return !at || (within(at->x) && within(at->y));
    };
    for (const auto& [key, values] : properties) {
        if (!mayGiveFeatures(key)) continue;
        // Parses one key at a time, so that a feature out of range can be traced to the key that
        // gave it.
        RoomProperties one{{key, values}};
        for (const RoomFeature& f : parseRoomFeatures(one, aliases)) {
            bool ok = true;
            if (auto* s = f.getIf<RoomFeature::Stairs>()) ok = positionOk(s->position);
            if (auto* s = f.getIf<RoomFeature::SpiralStairs>()) ok = positionOk(s->position);
            if (auto* s = f.getIf<RoomFeature::Ladder>()) ok = positionOk(s->position);
            if (auto* s = f.getIf<RoomFeature::Icon>())
                ok = positionOk(s->position) && within(s->size.width) && within(s->size.height);
            if (!ok) return key;
        }
    }
    return std::nullopt;
}

} // namespace quorvel::dungeon::DslParser
