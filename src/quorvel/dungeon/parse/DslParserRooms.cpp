// Room lines, room blocks, outline rooms, path segments and the contour check.
#include "quorvel/dungeon/parse/DslParserDetail.hpp"

#include "quorvel/model/DungeonLimits.hpp"
#include "quorvel/model/DslNumbers.hpp"
#include "quorvel/model/DslText.hpp"
#include "quorvel/model/DslValues.hpp"
#include "quorvel/model/DslWords.hpp"
#include "quorvel/model/GridPoints.hpp"
#include "quorvel/support/Numbers.hpp"
#include "quorvel/support/Text.hpp"

#include <algorithm>
#include <cmath>

namespace quorvel::dungeon::DslParser {

namespace {

// Reads rooms in their two forms, a size with an optional position or an outline of points, along
// with the blocks under them and the contour paths inside those blocks. The line readers yield a
// declaration; the block readers then take it with the cursor, and both go through readRoomBlock
// and buildRoom to a RoomStmt. Errors inside a block carry offsets from the room's line, which the
// Site turns into a full ParseError. The room count and feature budget live in the shared
// ParseState. checkContour works on a finished Room, once its size and shape are known.
struct RoomWord {
    std::optional<std::string_view> key;
    std::string_view text;
};

// Takes 64 bits so that a difference of two 32-bit coordinates can be tested before it is
// narrowed. Both bounds are inclusive, and negative values pass.
bool withinExtent(std::int64_t v) { return v >= -maxExtent && v <= maxExtent; }
bool withinCoordinates(std::int64_t v) { return v >= -maxCoordinate && v <= maxCoordinate; }

std::string sizeText(std::int64_t w, std::int64_t h) { return std::to_string(w) + "x" + std::to_string(h); }

} // namespace

// Splits at the first 'x', so "4x6" gives width 4 and height 6. The range is not checked here;
// parseRoomLine does that, where the room's id is at hand for the message.
std::expected<RoomSize, std::string> parseRoomSize(std::string_view text) {
    std::size_t x = text.find('x');
    if (x != std::string_view::npos) {
        auto w = parseWholeInt(text.substr(0, x));
        auto h = parseWholeInt(text.substr(x + 1));
        if (w && h) return RoomSize{*w, *h};
    }
    return std::unexpected("Invalid size: " + std::string(text));
}

// Wants exactly one comma: "12, 5" gives (12,5), while "12" and "1,2,3" give nothing. The caller
// checks the range.
std::optional<GridPos> parsePos(std::string_view text) {
    std::size_t comma = text.find(',');
    if (comma == std::string_view::npos) return std::nullopt;
    std::string_view second = text.substr(comma + 1);
    if (second.find(',') != std::string_view::npos) return std::nullopt;
    auto x = parseWholeInt(support::trim(text.substr(0, comma)));
    auto y = parseWholeInt(support::trim(second));
    if (!x || !y) return std::nullopt;
    return GridPos{*x, *y};
}

// Works in three steps: cut the line into words, pair keys with values, then pick the size and the
// position. The size is required, while a room without "pos" keeps an empty position.
std::expected<Line::RoomDecl, std::string> parseRoomLine(const std::string& id,
                                                          std::span<const std::string_view> lineWords) {
    // The words before a comment, joined by single spaces, with the spaces around commas taken out,
    // and split again. Without a comma that gives back the words themselves (no word is empty or
    // holds a space), so only a line with a comma builds the joined text.
    std::size_t count = 0;
    bool comma = false;
    for (; count < lineWords.size() && !lineWords[count].starts_with('#'); ++count)
        comma = comma || lineWords[count].find(',') != std::string_view::npos;
    std::string tight;
    std::vector<std::string_view> ws;
    // Closing up the commas makes a spaced value a single word: "pos: 3 , 4" becomes "pos:" and
    // "3,4", which the pairing below can then read as key and value.
    if (comma) {
        std::string joined;
        for (std::string_view w : lineWords.first(count)) {
            if (!joined.empty()) joined += ' ';
            joined += w;
        }
        tight = tightenCommas(joined);
        ws = words(tight);
    } else {
        ws.assign(lineWords.begin(), lineWords.begin() + static_cast<std::ptrdiff_t>(count));
    }

    std::vector<RoomWord> roomWords;
    roomWords.reserve(ws.size());
    for (std::size_t i = 0; i < ws.size(); ++i) {
        std::string_view w = ws[i];
        // A word ending in a colon takes the whole next word as its value, so "size: 4x4" is one
        // pair, and the extra step of i keeps "4x4" from being read again on its own. A lone ":"
        // has no key and falls through to the keyless case.
        if (w.ends_with(':')) {
            if (i + 1 == ws.size()) return std::unexpected("Missing value for '" + std::string(w) + "' on room '" + id + "'");
            if (w.size() > 1) {
                roomWords.push_back(RoomWord{w.substr(0, w.size() - 1), ws[i + 1]});
                ++i;
                continue;
            }
        }
        // The joined form "size:4x4" splits at its first colon. A word with no colon, or with
        // nothing on one side of it, is kept whole without a key.
        std::size_t colon = w.find(':');
        if (colon != std::string_view::npos && colon > 0 && colon + 1 < w.size()) {
            roomWords.push_back(RoomWord{w.substr(0, colon), w.substr(colon + 1)});
        } else {
            roomWords.push_back(RoomWord{std::nullopt, w});
        }
    }

    std::optional<std::string_view> sizeWord;
    std::optional<std::string_view> posWord;
    // On the room's line the first size and the first pos count, unlike in the block below it,
    // where the last value of a key such as "label" is used.
    for (const RoomWord& rw : roomWords) {
        if (!sizeWord && rw.key == "size") sizeWord = rw.text;
        if (!posWord && rw.key == "pos") posWord = rw.text;
    }
    // A bare size is accepted only as the first word: "4x4 pos: 0,0" works, but "pos: 0,0 4x4"
    // ends in the missing size error.
    if (!sizeWord && !roomWords.empty() && !roomWords.front().key) sizeWord = roomWords.front().text;
    if (!sizeWord)
        return std::unexpected("Missing size for room '" + id + "' (expected e.g. 'room " + id + " 4x4' or 'room " + id +
                               " size: 4x4 pos: 0,0')");
    auto size = parseRoomSize(*sizeWord);
    if (!size) return std::unexpected(size.error());
    if (!withinExtent(size->width) || !withinExtent(size->height))
        return std::unexpected("room '" + id + "': " + withinMessage("width and height", maxExtent, *sizeWord));

    Line::RoomDecl decl{id, *size, std::nullopt};
    if (posWord) {
        auto pos = parsePos(*posWord);
        if (!pos) return std::unexpected("Invalid pos: " + std::string(*posWord) + " (expected <col>,<row>, e.g. 12,5)");
        if (!withinCoordinates(pos->x) || !withinCoordinates(pos->y))
            return std::unexpected("room '" + id + "': " + withinMessage("pos", maxCoordinate, *posWord));
        decl.pos = *pos;
    }
    return decl;
}

// ---- room blocks ----

namespace {

// What a room's block holds. The properties keep their values in line order, and firstLines gives,
// for each key, the offset of its first line from the room's line, for use in error messages.
struct RoomProps {
    RoomProperties properties;
    std::vector<PathSegment> contour;
    std::map<std::string, int, std::less<>> firstLines;
};

// Any key but these four counts as a feature, dotted keys included, so all its values are kept.
bool givesFeatures(std::string_view key) {
    return key != "label" && key != "shape" && key != "layer" && key != "label-style";
}

// `reportContourLimits`: whether a contour beyond the limits is an error (outline rooms drop their contour).
std::expected<RoomProps, BlockErr> parseRoomProps(Cursor& cursor, bool reportContourLimits) {
    RoomProps out;
    // Offsets count from the room's own line, the line last taken.
    const int roomPlace = cursor.count;
    while (cursor.hasNext()) {
        std::string_view head = cursor.head();
        // The head is looked at before it is taken, so the line that ends the block stays for the
        // caller. Blank lines do not end it.
        if (!isIndented(head) && !support::isBlank(head)) break;
        std::string_view line = cursor.next();
        const int counter = cursor.count - roomPlace;
        if (!isContentLine(line)) continue;
        std::string_view trimmed = support::trim(line);
        auto m = splitKeyValue(trimmed);
        if (!m) return std::unexpected(BlockErr{"room: expected 'key: value' but got: " + std::string(first40(trimmed)), counter, ""});
        std::string key(support::trim(m->key));
        std::string_view raw = m->value;
        // Only a "contour:" with nothing after it opens a nested path. With text on the same line
        // it is handled like any other key.
        if (key == "contour" && support::isBlank(raw)) {
            Lines sub = takeBlock(cursor, isBlockLine);
            int contourLine = counter;
            auto segments = parsePathSegments(dedent(sub));
            if (segments) {
                out.contour = std::move(*segments);
            } else if (segments.error().limit && reportContourLimits) {
                // A contour that does not read is dropped, but one beyond the limits is an error.
                BlockErr err = segments.error();
                err.lineOffset += contourLine + 1;
                return std::unexpected(err);
            } else {
                // A contour that fails here also wipes one read earlier in the same block, so no
                // stale path is left.
                out.contour.clear();
            }
            continue;
        }
        // Keys with a dot pass without being listed in roomKeys.
        if (!roomKeys().contains(key) && key.find('.') == std::string::npos)
            return std::unexpected(unknownPropertyError("room", key, roomKeys(), counter, true));
        std::vector<std::string>& values = out.properties[key];
        std::string value(unquoteValue(raw));
        // Of a key that gives no features only the last value is read: a long block of such lines
        // keeps one.
        if (!values.empty() && !givesFeatures(key)) values.back() = std::move(value);
        else values.push_back(std::move(value));
        // emplace leaves an existing entry alone, so a repeated key still points to its first
        // line.
        out.firstLines.emplace(key, counter);
    }
    return out;
}

// Where a key is repeated, its last line decides.
std::optional<std::string> lastValue(const RoomProperties& properties, std::string_view key) {
    auto it = properties.find(key);
    if (it == properties.end() || it->second.empty()) return std::nullopt;
    return it->second.back();
}

// Reads the block under a room line, checks its icons and feature limits.
std::expected<RoomProps, ParseError> readRoomBlock(const std::string& id, Cursor& cursor, const Site& site,
                                                   bool keepContour) {
    // Both forms of room come through here, so they share one count. It is raised before the block
    // is read, which stops an excess room before any work on its properties.
    if (++site.state->rooms > maxElements)
        return std::unexpected(site.error("room '" + id + "': a map holds at most " + std::to_string(maxElements) + " rooms"));
    auto props = parseRoomProps(cursor, keepContour);
    if (!props) return std::unexpected(site.toParseError(props.error()));
    std::vector<std::string_view> names;
    names.reserve(props->properties.size());
    for (const auto& [key, values] : props->properties) names.push_back(key);
    if (auto err = site.checkIcons(names, props->firstLines)) return std::unexpected(*err);
    if (auto over = chargeFeatures(props->properties, *site.state))
        return std::unexpected(site.error("room '" + id + "': " + *over));
    if (auto key = featureBeyondLimits(props->properties, site.aliases())) {
        // at() throws for an unknown key. parseRoomProps enters each property key in firstLines as
        // well, so a key out of the properties is found.
        return std::unexpected(makeError("room: " + *key + ": " + extentsMessage(),
                                         site.line() + props->firstLines.at(*key), *key));
    }
    return std::move(*props);
}

// Never fails: a shape word that parseShape does not know leaves the room with its default shape.
// Position and contour are taken as given.
Room buildRoom(const std::string& id, RoomSize size, std::optional<GridPos> pos, const RoomProps& props,
               const Aliases& aliases) {
    Room room;
    room.id = id;
    room.size = size;
    room.label = lastValue(props.properties, "label");
    if (auto shape = lastValue(props.properties, "shape")) {
        if (auto s = DslWords::parseShape(*shape)) room.shape = *s;
    }
    room.features = parseRoomFeatures(props.properties, aliases);
    room.layer = lastValue(props.properties, "layer");
    room.contour = props.contour;
    room.position = pos;
    if (auto style = lastValue(props.properties, "label-style")) room.labelStyle = DslValues::parseLabelStyle(*style);
    return room;
}

} // namespace

// Keeps the contour, so one beyond the limits is an error here. Whether it closes and fits the
// size is left to checkContour, which validateMap runs on the whole map.
std::expected<Stmts, ParseError> parseRoomBlock(const Line::RoomDecl& decl, Cursor& cursor, const Site& site) {
    auto props = readRoomBlock(decl.id, cursor, site, true);
    if (!props) return std::unexpected(props.error());
    return single(RoomStmt{buildRoom(decl.id, decl.size, decl.pos, *props, site.aliases())});
}

// ---- outline rooms ----

std::expected<Line::RoomOutlineDecl, std::string> parseOutlineLine(const std::string& id, std::string_view pointText) {
    // Adds the room's id unless the message already starts with "room", so that no message names
    // the room twice.
    auto prefix = [&](std::string message) {
        if (message.starts_with("room")) return message;
        return "room '" + id + "': " + message;
    };
    auto points = GridPoints::parse(pointText);
    if (!points) return std::unexpected(prefix(points.error()));
    // The coordinates are checked as written, before shape turns them into the outline that the
    // steps below work on.
    if (auto far = checkCoordinates(*points)) return std::unexpected(prefix(*far));
    auto shaped = GridPoints::shape(pointText, std::move(*points));
    if (!shaped) return std::unexpected(prefix(shaped.error()));
    // Fractions are refused because the room's size and position are later derived from these
    // points as integers: (2,3) passes, (2.5,3) does not.
    for (const GridPoint& p : *shaped) {
        if (p.x != std::floor(p.x) || p.y != std::floor(p.y))
            return std::unexpected(prefix("room '" + id + "': outline points must be whole grid points"));
    }
    // front() needs at least one point in the outline that shape returned.
    double minX = shaped->front().x, maxX = minX, minY = shaped->front().y, maxY = minY;
    for (const GridPoint& p : *shaped) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    // The extent is the difference between the outermost coordinates: an outline from (2,3) to
    // (6,5) is 4 wide and 2 high.
    std::int64_t w = support::saturateToInt64(maxX) - support::saturateToInt64(minX);
    std::int64_t h = support::saturateToInt64(maxY) - support::saturateToInt64(minY);
    if (!withinExtent(w) || !withinExtent(h))
        return std::unexpected(prefix(withinMessage("width and height", maxExtent, sizeText(w, h))));
    return Line::RoomOutlineDecl{id, std::move(*shaped)};
}

// An outline room gets its size and position from the bounding box of its points: an outline from
// (2,3) to (6,5) yields size 4x2 at position (2,3). The points themselves stay in absolute
// coordinates. decl.points must not be empty.
std::expected<Stmts, ParseError> parseOutlineRoom(const Line::RoomOutlineDecl& decl, Cursor& cursor, const Site& site) {
    auto props = readRoomBlock(decl.id, cursor, site, false);
    if (!props) return std::unexpected(props.error());
    double minX = decl.points.front().x, maxX = minX, minY = decl.points.front().y, maxY = minY;
    for (const GridPoint& p : decl.points) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    int x0 = support::saturateToInt32(minX), x1 = support::saturateToInt32(maxX);
    int y0 = support::saturateToInt32(minY), y1 = support::saturateToInt32(maxY);
    // The outline takes the place of a contour, so a contour in the block is dropped. checkContour
    // then has nothing to test for this room.
    RoomProps noContour = *props;
    noContour.contour.clear();
    Room room = buildRoom(decl.id,
                          RoomSize{support::clampToInt32(std::int64_t(x1) - x0), support::clampToInt32(std::int64_t(y1) - y0)},
                          GridPos{x0, y0}, noContour, site.aliases());
    // Set after buildRoom, so that a "shape" line in the block cannot override the custom shape.
    room.shape = RoomShape::Custom{};
    room.outline = decl.points;
    return single(RoomStmt{std::move(room)});
}

// ---- path segments ----

namespace {

// Reads one segment such as "- east: 4", plus the deeper lines under it that may give a width. The
// cursor has already taken the segment's own line, so cursor.count is that line's place and the
// offset for its errors.
std::expected<PathSegment, BlockErr> parsePathSegment(std::string_view line, Cursor& cursor) {
    int a = cursor.count;
    std::size_t indent = leadingSpaces(line);
    std::string_view t = support::trim(line);
    if (!t.starts_with('-'))
        return std::unexpected(BlockErr{"Expected a '-' path segment but got: " + std::string(first40(t)), a, ""});
    std::string invalid = "Invalid path segment: " + std::string(first40(t));
    auto m = splitKeyValue(support::trim(t.substr(1)));
    if (!m) return std::unexpected(BlockErr{invalid, a, ""});
    std::string_view dirWord = support::trim(m->key);
    std::string_view lengthText = support::trim(m->value);
    auto direction = DslWords::direction(dirWord);
    if (!direction) return std::unexpected(BlockErr{invalid, a, std::string(dirWord)});
    auto length = parseWholeInt(lengthText);
    if (!length) return std::unexpected(BlockErr{invalid, a, std::string(lengthText)});
    // The final true marks the error as one of limits. parseRoomProps relies on it to tell a
    // contour that is too large, which it may report, from one that cannot be read, which it
    // drops.
    if (!withinExtent(*length))
        return std::unexpected(BlockErr{withinMessage("path segment: length", maxExtent, lengthText), a,
                                        std::string(lengthText), true});

    Lines sub;
    // Lines indented deeper than the dash belong to this segment. The next dash at the same depth
    // stops the loop and is left for parsePathSegments.
    while (cursor.hasNext() && (support::isBlank(cursor.head()) || leadingSpaces(cursor.head()) > indent)) {
        std::string_view next = cursor.next();
        sub.add(next, cursor.count - (a + 1));
    }
    static const KeySet widthKey{"width"};
    auto props = parseKeyedBlock(sub, a + 1, "path segment", widthKey);
    if (!props) return std::unexpected(props.error());
    PathSegment segment{*direction, *length, std::nullopt};
    if (auto it = props->find("width"); it != props->end()) {
        // A width that is not a whole number leaves the segment without one instead of failing;
        // only a number out of range is an error.
        segment.width = parseWholeInt(it->second.value);
        if (segment.width && !withinExtent(*segment.width))
            return std::unexpected(BlockErr{withinMessage("path segment: width", maxExtent, it->second.value),
                                            it->second.lineOffset, it->second.value, true});
    }
    return segment;
}

} // namespace

// Stops at the first segment that fails, so the caller gets the whole path or an error. Lines
// without content are skipped, and no segments at all give an empty path.
std::expected<std::vector<PathSegment>, BlockErr> parsePathSegments(const Lines& lines) {
    std::vector<PathSegment> segments;
    Cursor cursor(lines);
    while (cursor.hasNext()) {
        std::string_view line = cursor.next();
        if (!isContentLine(line)) continue;
        auto segment = parsePathSegment(line, cursor);
        if (!segment) return std::unexpected(segment.error());
        segments.push_back(*segment);
    }
    return segments;
}

// Walks the contour from (0,0), with y growing southwards, and returns a message if it does not
// close or does not fit. For a 4x3 room, east 4, south 3, west 4, north 3 ends at (0,0) with a box
// from (0,0) to (4,3) and passes. Rooms that are not custom or have no contour pass untested.
std::optional<std::string> checkContour(const Room& room) {
    if (!room.shape.is<RoomShape::Custom>() || room.contour.empty()) return std::nullopt;
    // Sums of description values stay in 64 bits.
    std::int64_t x = 0, y = 0, minX = 0, maxX = 0, minY = 0, maxY = 0;
    for (const PathSegment& s : room.contour) {
        std::int64_t n = s.length;
        switch (s.direction) {
        case WallSide::North: y -= n; break;
        case WallSide::South: y += n; break;
        case WallSide::East: x += n; break;
        case WallSide::West: x -= n; break;
        }
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    }
    if (x != 0 || y != 0)
        return "room '" + room.id + "': contour doesn't close back to its start (ended at (" + std::to_string(x) + "," +
               std::to_string(y) + "), not (0,0))";
    // The bounds start at 0, so they include the start point. Requiring both minimums to stay 0
    // means the path must begin at the top left corner of its box: the same 4x3 loop begun with
    // west 4 reaches minX -4 and is refused.
    if (minX != 0 || minY != 0 || maxX != room.size.width || maxY != room.size.height)
        return "room '" + room.id + "': contour's bounding box doesn't match its declared size " +
               std::to_string(room.size.width) + "x" + std::to_string(room.size.height);
    return std::nullopt;
}

} // namespace quorvel::dungeon::DslParser
