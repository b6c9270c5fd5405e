// Free-standing walls, stairways and doors.
#include "quorvel/dungeon/parse/DslParserDetail.hpp"

#include "quorvel/model/DungeonLimits.hpp"
#include "quorvel/model/DslNumbers.hpp"
#include "quorvel/model/DslText.hpp"
#include "quorvel/model/DslWords.hpp"
#include "quorvel/model/GridPaths.hpp"
#include "quorvel/model/GridPoints.hpp"
#include "quorvel/support/Text.hpp"

#include <algorithm>

namespace quorvel::dungeon::DslParser {

namespace {

// Turns the declaration of a free wall, stairway or door, with the block of keys under it, into
// one statement. parseShapeBlock drives it: it takes the block, counts the shape in the shared
// ParseState, checks the keys against the set for that kind and hands the points and properties to
// the matching builder. The builders return plain messages, and parseShapeBlock gives them their
// place through the Site. Any kind other than "wall" and "stairs" is treated as a door throughout.
const KeySet& keysOf(std::string_view kind) {
    static const KeySet wallKeys{"layer", "width"};
    static const KeySet stairKeys{"up", "layer"};
    static const KeySet doorKeys{"type", "swing", "leaves", "layer"};
    if (kind == "wall") return wallKeys;
    if (kind == "stairs") return stairKeys;
    return doorKeys;
}

std::optional<std::string> valueOf(const PropertyMap& props, std::string_view key) {
    auto it = props.find(key);
    if (it == props.end()) return std::nullopt;
    return it->second.value;
}

// Gives the points as written, with their coordinates checked. Walls with a width and doors use
// this, as they need a line and not a closed shape.
std::expected<std::vector<GridPoint>, std::string> readPoints(std::string_view kind, std::string_view rest) {
    auto points = GridPoints::parse(rest);
    if (!points) return std::unexpected(points.error());
    if (auto far = checkCoordinates(*points)) return std::unexpected(std::string(kind) + ": " + *far);
    return points;
}

// Goes one step beyond readPoints and makes an outline of the points, for walls without a width
// and for stairways.
std::expected<std::vector<GridPoint>, std::string> readShape(std::string_view kind, std::string_view rest) {
    auto points = readPoints(kind, rest);
    if (!points) return points;
    return GridPoints::shape(rest, std::move(*points));
}

// The width decides what the points mean. Without one they are the wall's outline; with one they
// are a path, which is widened into squares whose outline is then worked out, and the path is
// stored along with it.
std::expected<Stmt, std::string> buildWall(std::string_view rest, const PropertyMap& props, ParseState& state) {
    auto layer = valueOf(props, "layer");
    auto widthText = valueOf(props, "width");
    if (!widthText) {
        auto outline = readShape("wall", rest);
        if (!outline) return std::unexpected(outline.error());
        return WallStmt{ThickWall{std::move(*outline), layer, std::nullopt, INT_MAX}};
    }
    auto width = parseWholeInt(support::trim(*widthText));
    // The empty case is tested first, so the width is read only when there is one.
    if (!width || *width < 1 || *width > maxWidth)
        return std::unexpected("wall: width must be a whole number of squares from 1 to " + std::to_string(maxWidth) +
                               ", got '" + *widthText + "'");
    auto points = readPoints("wall", rest);
    if (!points) return std::unexpected(points.error());
    // A wall without points would reach the picture as a wall of no squares.
    if (points->empty())
        return std::unexpected("A shape needs two opposite corners or at least three points: " +
                               std::string(first40(support::trim(rest))));
    auto path = GridPaths::fromPoints(*points, *width);
    if (!path) return std::unexpected(path.error());
    // Must come before cells() lists the squares, so that a huge path is refused by its count
    // alone. The budget is shared with the other paths in the map.
    if (auto over = chargePathSquares(*path, state)) return std::unexpected("wall: " + *over);
    auto outline = GridPaths::outline(GridPaths::cells(*path));
    return WallStmt{ThickWall{std::move(outline), layer, std::move(*path), INT_MAX}};
}

std::expected<Stmt, std::string> buildStairway(std::string_view rest, const PropertyMap& props) {
    auto points = readShape("stairs", rest);
    if (!points) return std::unexpected(points.error());
    // Without an "up" line the longer side of the bounding box decides: 2 wide and 5 high gives
    // North, while 5 by 2 gives East. A square one is a tie and gives East as well.
    WallSide up;
    if (auto value = valueOf(props, "up")) {
        auto side = DslWords::direction(*value);
        if (!side)
            return std::unexpected("stairs: unknown 'up:' direction '" + *value + "' (expected north/south/east/west)");
        up = *side;
    } else {
        auto [minX, maxX] = std::minmax_element(points->begin(), points->end(),
                                                [](const GridPoint& a, const GridPoint& b) { return a.x < b.x; });
        auto [minY, maxY] = std::minmax_element(points->begin(), points->end(),
                                                [](const GridPoint& a, const GridPoint& b) { return a.y < b.y; });
        up = (maxY->y - minY->y) > (maxX->x - minX->x) ? WallSide::North : WallSide::East;
    }
    return StairwayStmt{Stairway{std::move(*points), up, valueOf(props, "layer")}};
}

std::expected<Stmt, std::string> buildFreeDoor(std::string_view rest, const PropertyMap& props) {
    auto points = readPoints("door", rest);
    if (!points) return std::unexpected(points.error());
    // Exactly one coordinate must match. (10.5,7)-(11.5,7) shares only y and passes; a slanted
    // pair shares neither and the same point twice shares both, so both are refused.
    bool oneLine = points->size() == 2 && (((*points)[0].x == (*points)[1].x) != ((*points)[0].y == (*points)[1].y));
    if (!oneLine)
        return std::unexpected("door: expected two points along one wall line, e.g. (10.5,7)-(11.5,7), got: " +
                               std::string(first40(rest)));
    FreeDoor door{(*points)[0], (*points)[1], DoorType::Open, DoorSwing::Default, std::nullopt, valueOf(props, "layer"), false};
    if (auto value = valueOf(props, "swing")) {
        // A side word is tried first and means a door that swings inside towards that side. Other
        // words must name a swing, and without the key the door keeps the default one.
        if (auto side = DslWords::side(*value)) {
            door.swing = DoorSwing::Inside;
            door.swingSide = *side;
        } else if (auto swing = DslWords::swing(*value)) {
            door.swing = *swing;
        } else {
            return std::unexpected("door: unknown swing '" + lowerWord(*value) + "'");
        }
    }
    // Without this key the door stays the open type set above.
    if (auto value = valueOf(props, "type")) {
        auto type = DslWords::doorType(*value);
        if (!type) return std::unexpected(invalidValueMessage("door type", *value));
        door.doorType = *type;
    }
    if (auto value = valueOf(props, "leaves")) {
        auto leaves = DslWords::parseLeaves(*value);
        if (!leaves) return std::unexpected(invalidValueMessage("door leaves", *value));
        door.doubleLeaf = *leaves;
    }
    return DoorStmt{std::move(door)};
}

} // namespace

std::expected<Stmts, ParseError> parseShapeBlock(const Line::ShapeDecl& decl, Cursor& cursor, const Site& site) {
    // Taken before anything can fail, so the cursor stands past the block on every way out.
    Lines block = takeBlock(cursor, isBlockLine);
    // A reference into the shared state, so the count carries over to later shapes of the same
    // kind. Each kind has its own count, and a shape that fails further on has still been counted.
    std::int64_t& count = decl.kind == "wall" ? site.state->walls : decl.kind == "stairs" ? site.state->stairways
                                                                                          : site.state->doors;
    if (++count > maxElements) {
        const char* plural = decl.kind == "wall" ? "walls" : decl.kind == "stairs" ? "stairways" : "doors";
        return std::unexpected(
            site.error(decl.kind + ": a map holds at most " + std::to_string(maxElements) + " free " + plural));
    }
    // The block begins one line below the declaration, hence the 1 that its offsets start from.
    auto props = parseKeyedBlock(block, 1, decl.kind, keysOf(decl.kind));
    if (!props) return std::unexpected(site.toParseError(props.error()));
    std::expected<Stmt, std::string> built = decl.kind == "wall"     ? buildWall(decl.rest, *props, *site.state)
                                             : decl.kind == "stairs" ? buildStairway(decl.rest, *props)
                                                                     : buildFreeDoor(decl.rest, *props);
    if (!built) return std::unexpected(site.error(built.error()));
    return single(std::move(*built));
}

} // namespace quorvel::dungeon::DslParser
