// The header line "map dungeon|building [title]" and its block of header properties.
#include "quorvel/dungeon/parse/DslParserDetail.hpp"

#include "quorvel/model/DslNumbers.hpp"
#include "quorvel/model/DslText.hpp"
#include "quorvel/model/DslValues.hpp"
#include "quorvel/support/Text.hpp"

namespace quorvel::dungeon::DslParser {

// Builds the map's meta data in two steps: the header line gives type and title, then the indented
// block below it fills in the optional settings. The block is first gathered into a property map
// and checked for form and known keys, and only then are the values read. Errors inside the block
// carry an offset from the header line, which is turned into a line number in one place.
std::expected<MapMeta, ParseError> parseHeaderLine(std::string_view line, int lineNumber) {
    auto kind = classifyLine(line);
    // A line that fails to classify and a line of another kind end in the same error below; the
    // classifier's own message is not passed on.
    if (kind) {
        if (auto* header = std::get_if<Line::MapHeader>(&*kind)) {
            MapMeta meta;
            meta.title = header->title;
            meta.mapType = header->mapType;
            return meta;
        }
    }
    return std::unexpected(makeError(
        "Expected 'map dungeon' or 'map building' but got: " + std::string(first40(line)), lineNumber));
}

namespace {

// Keeps three outcomes apart: a missing key is a success holding an empty optional, a readable
// value is a success holding it, and a value that read turns down is an error placed at the line
// of that property.
template <class T, class Read>
std::expected<std::optional<T>, BlockErr> headerValue(const std::string& key, Read read, const PropertyMap& props) {
    auto it = props.find(key);
    if (it == props.end()) return std::optional<T>{};
    std::optional<T> value = read(it->second.value);
    if (!value)
        return std::unexpected(BlockErr{"map header " + key + ": invalid value '" + it->second.value + "'",
                                        it->second.lineOffset, std::string(support::trim(it->second.value))});
    return value;
}

} // namespace

std::expected<MapMeta, ParseError> parseHeaderBlock(const Lines& blockLines, int headerLine, MapMeta meta) {
    auto fail = [&](const BlockErr& err) { return makeError(err.message, headerLine + err.lineOffset, err.key); };
    PropertyMap props;
    for (std::size_t i = 0; i < blockLines.size(); ++i) {
        if (!isContentLine(blockLines[i])) continue;
        int offset = blockLines.place(i) + 1;
        auto kind = classifyLine(blockLines[i]);
        // The lines must arrive with their indentation, since classifyLine gives a Prop only for
        // an indented line. A classification error and any other kind both become null here.
        auto* prop = kind ? std::get_if<Line::Prop>(&*kind) : nullptr;
        if (!prop) {
            return std::unexpected(fail(BlockErr{"map header: expected 'key: value', got '" +
                                                     std::string(first40(support::trim(blockLines[i]))) + "'",
                                                 offset, ""}));
        }
        if (!headerKeys().contains(prop->key))
            return std::unexpected(fail(unknownPropertyError("map header", prop->key, headerKeys(), offset, false)));
        // A repeated key replaces the earlier entry along with its offset, so "seed: x" followed
        // by "seed: 5" gives 5 and no error.
        props[prop->key] = PropEntry{prop->value, offset};
    }

    // The values are read in this fixed order, so with several bad ones the error names the first
    // in this order, not the first in the text.
    auto seed = headerValue<std::int64_t>("seed", [](std::string_view v) { return parseWholeLong(support::trim(v)); }, props);
    if (!seed) return std::unexpected(fail(seed.error()));
    auto labels = headerValue<LabelStyle>("labels", DslValues::parseLabelStyle, props);
    if (!labels) return std::unexpected(fail(labels.error()));
    auto background = headerValue<BackgroundStyle>("background", DslValues::parseBackground, props);
    if (!background) return std::unexpected(fail(background.error()));
    auto compass = headerValue<Compass>("compass", DslValues::parseCompass, props);
    if (!compass) return std::unexpected(fail(compass.error()));
    auto scale = headerValue<MapScale>("scale", DslValues::parseScale, props);
    if (!scale) return std::unexpected(fail(scale.error()));
    auto coords = headerValue<bool>("coords", DslValues::parseSwitch, props);
    if (!coords) return std::unexpected(fail(coords.error()));

    meta.seed = *seed;
    // Any text is accepted as a style here, and a missing key leaves the field as it came in.
    if (auto it = props.find("style"); it != props.end()) meta.style = it->second.value;
    meta.labels = *labels;
    meta.background = *background;
    meta.compass = *compass;
    meta.scale = *scale;
    // The other settings may stay empty, but this one is a plain switch, so a missing key means
    // off.
    meta.coords = coords->value_or(false);
    return meta;
}

} // namespace quorvel::dungeon::DslParser
