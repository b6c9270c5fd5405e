// The checks behind the language's limits on coordinates and path squares.
#include "quorvel/dungeon/parse/DslParserDetail.hpp"

#include "quorvel/model/DungeonLimits.hpp"
#include "quorvel/model/GridPaths.hpp"
#include "quorvel/model/GridPoints.hpp"
#include "quorvel/support/Numbers.hpp"

#include <cmath>

namespace quorvel::dungeon::DslParser {

namespace {

std::string number(double v) {
    // Whole numbers as digits; huge or non-finite ones in their shortest text.
    if (std::isfinite(v) && std::fabs(v) < 1e15) return GridPoints::formatNumber(v);
    return support::shortestDouble(v);
}

} // namespace

std::optional<std::string> checkCoordinates(const std::vector<GridPoint>& points) {
    auto within = [](double v) { return v >= -double(maxCoordinate) && v <= double(maxCoordinate); };
    for (const GridPoint& p : points) {
        if (!within(p.x) || !within(p.y)) {
            std::string got = "(";
            got += number(p.x);
            got += ',';
            got += number(p.y);
            got += ')';
            return withinMessage("points", maxCoordinate, got);
        }
    }
    return std::nullopt;
}

std::optional<std::string> chargePathSquares(const GridPath& path, ParseState& state) {
    // Counted from the rectangles, before any square is listed, so the budget bounds the work too.
    std::int64_t squares = 0;
    for (const GridPaths::Box& b : GridPaths::boxes(path))
        squares += (std::int64_t(b.x1) - b.x0) * (std::int64_t(b.y1) - b.y0);
    state.pathSquares += squares;
    if (state.pathSquares > maxPathSquares)
        return "walls and routes may cover at most " + std::to_string(maxPathSquares) + " squares in all";
    return std::nullopt;
}

} // namespace quorvel::dungeon::DslParser
