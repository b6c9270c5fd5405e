/*
 * Turns a written point list into absolute grid points and checks that a list makes a usable
 * polygon. parse cuts the text at its separators and hands each piece to parsePoint with the
 * points read so far, because a step is measured from the last of them. shape then works on such a
 * list: it expands two corners to a rectangle, drops a closing point and rejects degenerate
 * results. Failures come back as message text in std::expected.
 */
#include "quorvel/model/GridPoints.hpp"

#include "quorvel/support/LocaleFree.hpp"
#include "quorvel/support/Numbers.hpp"
#include "quorvel/support/Regex.hpp"
#include "quorvel/support/Text.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace quorvel::model::GridPoints {
namespace {

// The match needs a ")" before the hyphen and a "(" after it, so the minus sign in "(2,-3)" never
// splits a piece.
const support::Regex& separatorPattern() {
    static const support::Regex re(R"(\)\s*-\s*\()");
    return re;
}

const support::Regex& absolutePattern() {
    static const support::Regex re(R"(^\s*(-?\d+(?:\.\d+)?)\s*,\s*(-?\d+(?:\.\d+)?)\s*$)");
    return re;
}

// The distance takes no sign; going back is written with the opposite direction word.
const support::Regex& relativePattern() {
    static const support::Regex re(R"(^\s*([a-zA-Z]+)\s+(\d+(?:\.\d+)?)\s*$)");
    return re;
}

// A decimal of the patterns above ("-"? digits, optional fraction) as the nearest double. from_chars
// leaves its value alone when the text is out of range: then the nearest double is an infinity
// (a non-zero whole part) or zero.
double readDecimal(std::string_view text) {
    double value = 0.0;
    auto res = std::from_chars(text.data(), text.data() + text.size(), value);
    if (res.ec == std::errc::result_out_of_range) {
        const bool negative = !text.empty() && text.front() == '-';
        std::string_view whole = text.substr(negative ? 1 : 0);
        whole = whole.substr(0, whole.find('.'));
        // The whole part tells overflow from underflow: a non-zero digit in it means too large,
        // while "0.000...1" is too small and becomes zero.
        const bool huge = whole.find_first_not_of('0') != std::string_view::npos;
        value = huge ? HUGE_VAL : 0.0;
        if (negative) value = -value;
    }
    return value;
}

std::string quoted40(std::string_view text) { return std::string(support::firstCodePoints(support::trim(text), 40)); }

} // namespace

// Since y grows south, north is -1. Diagonals move the full distance on both axes: "ne 2" goes 2
// right and 2 up.
std::optional<std::pair<int, int>> direction(std::string_view word) {
    const std::string w = support::LocaleFree::lower(word);
    if (w == "n" || w == "north" || w == "u" || w == "up") return std::pair{0, -1};
    if (w == "s" || w == "south" || w == "d" || w == "down") return std::pair{0, 1};
    if (w == "e" || w == "east" || w == "r" || w == "right") return std::pair{1, 0};
    if (w == "w" || w == "west" || w == "l" || w == "left") return std::pair{-1, 0};
    if (w == "ne" || w == "northeast") return std::pair{1, -1};
    if (w == "nw" || w == "northwest") return std::pair{-1, -1};
    if (w == "se" || w == "southeast") return std::pair{1, 1};
    if (w == "sw" || w == "southwest") return std::pair{-1, 1};
    return std::nullopt;
}

// After (2,3), "e 4" gives (6,3), and "s 2" after that gives (6,5).
std::expected<GridPoint, std::string> parsePoint(std::string_view piece, const std::vector<GridPoint>& pointsSoFar) {
    if (auto m = absolutePattern().fullMatch(piece)) return GridPoint{readDecimal(m->view(1)), readDecimal(m->view(2))};
    if (auto m = relativePattern().fullMatch(piece)) {
        const std::string written = m->str(1) + " " + m->str(2);
        // Tested before the direction word, so a first piece with an unknown word is reported as
        // not absolute.
        if (pointsSoFar.empty())
            return std::unexpected("The first point must be absolute, e.g. (2,3), not (" + written + ")");
        const auto step = direction(m->view(1));
        if (!step) return std::unexpected("Unknown direction '" + m->str(1) + "' in (" + written + ")");
        const double d = readDecimal(m->view(2));
        const GridPoint& last = pointsSoFar.back();
        // An axis the step does not move along stays as it is, even for an infinite distance
        // (0 x infinity would make it NaN).
        auto move = [d](double from, int unit) { return unit == 0 ? from : from + unit * d; };
        return GridPoint{move(last.x, step->first), move(last.y, step->second)};
    }
    return std::unexpected("Invalid point: (" + std::string(support::trim(piece)) + ")");
}

std::expected<std::vector<GridPoint>, std::string> parse(std::string_view text) {
    const std::string_view t = support::trim(text);
    // The size test comes first because front and back need a non-empty view; it also rejects a
    // lone "(", which would pass both character tests.
    if (t.size() < 2 || t.front() != '(' || t.back() != ')')
        return std::unexpected("Expected points like (2,3)-(e 4)-(s 2) but got: " +
                               std::string(support::firstCodePoints(t, 40)));
    // Only the outermost parentheses go here; the inner ones belong to the separators, so
    // "(2,3)-(e 4)" leaves "2,3)-(e 4".
    const std::string_view inner = t.substr(1, t.size() - 2);

    std::vector<std::string_view> pieces;
    std::size_t from = 0;
    for (const auto& m : separatorPattern().searchAll(inner)) {
        pieces.push_back(inner.substr(from, m.position - from));
        from = m.position + m.view(0).size();
    }
    // The text after the last separator is a piece too. Empty pieces at the end are then dropped,
    // so "()" parses to an empty list, while an empty piece in the middle fails in parsePoint.
    pieces.push_back(inner.substr(from));
    while (!pieces.empty() && pieces.back().empty()) pieces.pop_back();

    std::vector<GridPoint> points;
    points.reserve(pieces.size());
    for (std::string_view piece : pieces) {
        auto p = parsePoint(piece, points);
        if (!p) return std::unexpected(std::move(p.error()));
        points.push_back(*p);
    }
    return points;
}

// Corners may come in either diagonal order: (5,1) and (2,4) give (2,1), (5,1), (5,4), (2,4).
// Lists of any other length pass through unchanged.
std::vector<GridPoint> rectangleCorners(std::vector<GridPoint> points) {
    if (points.size() != 2) return points;
    const double x0 = std::min(points[0].x, points[1].x), x1 = std::max(points[0].x, points[1].x);
    const double y0 = std::min(points[0].y, points[1].y), y1 = std::max(points[0].y, points[1].y);
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

// A closed triangle has four points and becomes three. Shorter lists keep their repeat, and shape
// rejects them by counting different points.
std::vector<GridPoint> dropClosingPoint(std::vector<GridPoint> points) {
    if (points.size() > 3 && points.back() == points.front()) points.pop_back();
    return points;
}

double area(const std::vector<GridPoint>& points) {
    const std::size_t n = points.size();
    double sum = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        const GridPoint& a = points[i];
        // The modulo joins the last point back to the first, closing the polygon.
        const GridPoint& b = points[(i + 1) % n];
        sum += a.x * b.y - b.x * a.y;
    }
    return std::fabs(sum) / 2.0;
}

std::expected<std::vector<GridPoint>, std::string> shape(std::string_view text, std::vector<GridPoint> points) {
    // Two points must become a rectangle before anything is counted. Corners on one row, such as
    // (1,1) and (4,1), then yield only two different points and fail below.
    points = dropClosingPoint(rectangleCorners(std::move(points)));
    // Count different points, stopping at three: linear however long the list.
    std::vector<GridPoint> different;
    for (const GridPoint& p : points) {
        if (std::find(different.begin(), different.end(), p) == different.end()) different.push_back(p);
        if (different.size() > 2) break;
    }
    if (different.size() <= 2)
        return std::unexpected("A shape needs two opposite corners or at least three points: " + quoted40(text));
    // Catches points on one line, and also crossing outlines whose signed halves cancel, such as
    // (0,0), (2,2), (2,0), (0,2).
    if (area(points) == 0.0) return std::unexpected("Shape has no area: " + quoted40(text));
    return points;
}

std::string formatNumber(double x) {
    // An infinity equals its own floor, so it takes this branch and relies on the saturation.
    if (x == std::floor(x)) return std::to_string(support::saturateToInt64(x));
    return support::shortestDouble(x);
}

} // namespace quorvel::model::GridPoints
