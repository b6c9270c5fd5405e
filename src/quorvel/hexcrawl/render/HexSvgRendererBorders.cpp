// Country borders along hex sides and one label per country.
#include "quorvel/hexcrawl/geometry/HexGeometry.hpp"
#include "quorvel/hexcrawl/render/HexSvgRendererDetail.hpp"
#include "quorvel/hexcrawl/render/HexSvgRendererConstants.hpp"
#include "quorvel/support/LocaleFree.hpp"
#include "quorvel/furniture/Palette.hpp"
#include "quorvel/hexcrawl/render/LoopPath.hpp"

#include <cmath>
#include <cstdio>
#include <unordered_map>

namespace quorvel::hexcrawl::HexSvgRenderer {
namespace {

namespace k = constants;

// Null stands both for a hex without an assignment and for one whose assignment is not In. The
// name is not copied: the pointer leads into the hex and lives no longer than it.
const std::string* countryOf(const Hex& h) {
    if (!h.country) return nullptr;
    const auto* in = h.country->getIf<model::CountryAssign::In>();
    return in ? &in->name : nullptr;
}

// Null equals only null, so two hexes without a country have no border between them, while a
// country next to none has one.
bool sameCountry(const std::string* a, const std::string* b) {
    if (!a || !b) return a == b;
    return *a == *b;
}

// A hex without terrain takes the background colour, the same one borders() uses where there is no
// hex.
std::string_view hexColor(const Hex& h) { return h.terrain ? terrainColor(*h.terrain) : k::background; }

// Reads the two hex digits of channel c (0 to 2) from "#rrggbb": for "#4a7c3f" and c = 1 it starts
// at position 3 and gives 0x7c = 124. Text too short for the channel, or a character that is no
// hex digit, counts as 0.
int channel(std::string_view colour, std::size_t c) {
    const std::size_t at = 1 + 2 * c;
    if (at + 1 >= colour.size()) return 0;
    const auto digit = [](char ch) {
        if (ch >= '0' && ch <= '9') return ch - '0';
        if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
        if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
        return 0;
    };
    return digit(colour[at]) * 16 + digit(colour[at + 1]);
}

// No country and a country without a style both give the neutral factor 1.0.
double styleWidth(const HexcrawlMap& map, const std::string* country) {
    if (!country) return 1.0;
    const auto it = map.countryStyles.find(*country);
    return it == map.countryStyles.end() ? 1.0 : it->second.lineWidth;
}

// One text per key in order of first appearance, grown by appending.
class Groups {
public:
    // The reference holds only until the next call, as a new key may move the texts; callers
    // append at once.
    std::string& at(const std::string& key) {
        auto [it, fresh] = index_.try_emplace(key, texts_.size());
        if (fresh) {
            keys_.push_back(key);
            texts_.emplace_back();
        }
        return texts_[it->second];
    }
    const std::vector<std::string>& keys() const { return keys_; }
    const std::vector<std::string>& texts() const { return texts_; }

private:
    std::unordered_map<std::string, std::size_t> index_;  // looked up only
    std::vector<std::string> keys_;
    std::vector<std::string> texts_;
};

} // namespace

// Averages each channel, rounding down: white and #1a1a1a give (255 + 26) / 2 = 140, so "#8c8c8c".
// Averages stay within 255, so the text is always seven characters plus the terminator, just what
// the array holds.
std::string bandColor(std::string_view a, std::string_view b) {
    char out[8];
    std::snprintf(out, sizeof out, "#%02x%02x%02x", (channel(a, 0) + channel(b, 0)) / 2,
                  (channel(a, 1) + channel(b, 1)) / 2, (channel(a, 2) + channel(b, 2)) / 2);
    return out;
}

// Goes over the six sides of each hex and keeps those where the country changes, collecting every
// segment twice: by mixed colour for the bands and by width factor for casings and lines. Segments
// of one kind share a single path element, which keeps the document small.
std::string borders(const HexcrawlMap& map, const HexGrid& grid) {
    Groups bands;
    std::map<double, std::string> byFactor;  // ascending factor
    // Saves mixing the same two colours for every side. Grouping goes by the result, so different
    // pairs that mix to one colour still end up in one band.
    std::map<std::pair<std::string_view, std::string_view>, std::string> bandMemo;
    const auto hexes = grid.hexes();
    for (const Hex& h : hexes) {
        const std::string* mine = countryOf(h);
        for (const TerrainBleed::Side& side : TerrainBleed::sides()) {
            const std::int32_t neighbour = grid.index().lookupStep(h.q, h.r, side.dq, side.dr);
            const std::string* theirs = nullptr;
            std::string_view theirColor = k::background;
            // A side facing no hex is a border only if this hex has a country.
            if (neighbour < 0) {
                if (!mine) continue;
            } else {
                const Hex& other = hexes[static_cast<std::size_t>(neighbour)];
                // Both hexes meet their common side, so only the one that comes first in
                // coordinate order draws it; otherwise the segment would appear twice.
                if (!hexcrawl::HexGeometry::coordLess(h.q, h.r, other.q, other.r)) continue;
                theirs = countryOf(other);
                if (sameCountry(mine, theirs)) continue;
                theirColor = hexColor(other);
            }
            // Starts with its own move command, so segments can be strung together in any order.
            const std::string path = "M" + LoopPath::pointText(TerrainBleed::hexCorner(h.q, h.r, side.from)) + "L" +
                                     LoopPath::pointText(TerrainBleed::hexCorner(h.q, h.r, side.to));
            const std::pair key(hexColor(h), theirColor);
            auto memo = bandMemo.find(key);
            if (memo == bandMemo.end()) memo = bandMemo.emplace(key, bandColor(key.first, key.second)).first;
            bands.at(memo->second) += path;
            double factor = 1.0;
            // The wider of the two sides wins, and a side without country or style counts as 1.0:
            // a country with 0.5 is still drawn at 1.0 against open land.
            if (!map.countryStyles.empty()) factor = std::max(styleWidth(map, mine), styleWidth(map, theirs));
            if (std::isnan(factor)) factor = 1.0;  // keeps the ordering of the factors sound
            byFactor[factor] += path;
        }
    }
    // Both collections are filled together, so no factor means no bands either.
    if (byFactor.empty()) return "";
    std::string out = "<g class=\"border-bands\">\r\n";
    for (std::size_t i = 0; i < bands.keys().size(); ++i) {
        if (i > 0) out += '\n';
        out += "<path class=\"border-band\" stroke=\"" + bands.keys()[i] + "\" d=\"" + bands.texts()[i] + "\"/>";
    }
    out += "\r\n</g>";
    // Kept apart so that all casings come before all lines; written in pairs, the casing of one
    // factor could cover the line of another.
    std::string casings, lines;
    for (const auto& [factor, path] : byFactor) {
        if (factor == 1.0) {
            casings += "\n<path class=\"border-casing\" d=\"" + path + "\"/>";
            lines += "\n<path class=\"border\" d=\"" + path + "\"/>";
        } else {
            const double width = factor * map.lineWidth;
            casings += "\n<path class=\"border-casing\" style=\"stroke-width:" + num(3.0 * width) + "\" d=\"" + path +
                       "\"/>";
            lines += "\n<path class=\"border\" style=\"stroke-width:" + num(1.2 * width) +
                     ";stroke-dasharray:" + num(6 * width) + "," + num(4 * width) + "\" d=\"" + path + "\"/>";
        }
    }
    return out + casings + lines;
}

// One factor, the map's text size times the country's, scales font, letter spacing and halo alike,
// so the label keeps its proportions.
std::string countryLabel(const HexcrawlMap& map, const std::string& country, Vec2 position) {
    double textFactor = map.textSize;
    if (const auto it = map.countryStyles.find(country); it != map.countryStyles.end())
        textFactor *= it->second.textSize;
    // The name is put in capitals before it is escaped; the other way round, "&amp;" would become
    // "&AMP;", which XML does not know.
    return "<text class=\"country-label\" x=\"" + support::LocaleFree::formatOneDecimal(position.x) + "\" y=\"" +
           support::LocaleFree::formatOneDecimal(position.y) +
           "\" text-anchor=\"middle\" dominant-baseline=\"middle\" fill=\"" + std::string(furniture::Palette::red) +
           "\" font-weight=\"bold\" font-size=\"" + num((k::labelSize + 5) * textFactor) + "\" font-family=\"" +
           std::string(k::countryFont) + "\" letter-spacing=\"" + num(1.5 * textFactor) + "\" stroke=\"" +
           std::string(k::casingColor) + "\" stroke-width=\"" + num(k::haloWidth * textFactor) +
           "\" stroke-linejoin=\"round\" paint-order=\"stroke\">" + escape(support::LocaleFree::upper(country)) + "</text>";
}

// Places each label at the mean of its country's hex centres. A country in separate pieces gets
// one label, which may fall between them.
std::vector<std::string> countryLabels(const HexcrawlMap& map) {
    struct Sum {
        const std::string* name;
        double x = 0.0, y = 0.0;
        std::size_t count = 0;
    };
    // Labels follow the order in which countries first appear in the hex list; the map beside it
    // only finds positions, so its own order never shows.
    std::vector<Sum> sums;
    std::unordered_map<std::string_view, std::size_t> at;  // looked up only
    for (const Hex& h : map.hexes) {
        const std::string* name = countryOf(h);
        if (!name) continue;
        auto [it, fresh] = at.try_emplace(*name, sums.size());
        if (fresh) sums.push_back({name});
        // Taken after the push, which may move the sums. Each sum gets at least one hex, so the
        // division below never meets a zero count.
        Sum& s = sums[it->second];
        const Vec2 c = hexcrawl::HexGeometry::center(h.q, h.r, k::hexSize);
        s.x += c.x;
        s.y += c.y;
        ++s.count;
    }
    std::vector<std::string> labels;
    labels.reserve(sums.size());
    for (const Sum& s : sums)
        labels.push_back(countryLabel(map, *s.name, {s.x / static_cast<double>(s.count), s.y / static_cast<double>(s.count)}));
    return labels;
}

} // namespace quorvel::hexcrawl::HexSvgRenderer
