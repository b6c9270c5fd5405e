/*
 * Rotates the hexes of a wrapped map along their rows. The turn function measures each row's span
 * of q, builds a Turning whose constructor fixes one whole-cell shift per row, and then passes
 * hexes and edges through move. An edge is tested against the seam with its original coordinates
 * before it is moved, because crossesSeam does the moving itself. Row arithmetic is done in 64
 * bits, since a row can span the whole 32-bit range of q.
 */
#include "quorvel/hexcrawl/geometry/HexWorld.hpp"
#include "quorvel/hexcrawl/geometry/HexWorldDetail.hpp"

#include "quorvel/support/Numbers.hpp"

#include <algorithm>
#include <cmath>

namespace quorvel::hexcrawl::HexWorld {
namespace {

// The % operator keeps the sign of a, so -1 % 5 is -1, which becomes 4 here. n must be positive.
std::int64_t floorMod(std::int64_t a, std::int64_t n) {
    const std::int64_t m = a % n;
    return m < 0 ? m + n : m;
}

} // namespace

bool Row::contains(std::int32_t q) const {
    return q >= firstQ && std::int64_t{q} < std::int64_t{firstQ} + width;
}

// rowShift reads angle, so both members are set before the loop. active stays false when each row
// rounds to a shift of 0.
Turning::Turning(std::map<std::int32_t, Row> rowsByR, double turnAngle) : rows(std::move(rowsByR)), angle(turnAngle) {
    for (const auto& [r, row] : rows) {
        const std::int64_t shift = rowShift(row);
        shifts[r] = shift;
        if (shift != 0) active = true;
    }
}

std::int64_t Turning::rowShift(const Row& row) const {
    // The double fmod brings negative angles into range: -90 becomes 270.
    const double a = std::fmod(std::fmod(angle, 360.0) + 360.0, 360.0);
    const std::int64_t n = std::max<std::int64_t>(row.width, 1);
    const std::int64_t k = support::roundHalfUp(a / 360.0 * static_cast<double>(n));
    // Rounding can reach n itself: 359 degrees on 10 cells gives 9.97, hence 10, which wraps to 0.
    return floorMod(k, n);
}

std::pair<std::int32_t, std::int32_t> Turning::move(std::int32_t q, std::int32_t r) const {
    const auto it = rows.find(r);
    // Hexes outside the measured rows, such as terrainless ones beyond a row's ends, stay where
    // they are.
    if (it == rows.end() || !it->second.contains(q)) return {q, r};
    const Row& row = it->second;
    const std::int64_t shift = shifts.at(r);
    // All in 64 bits: q + shift can leave the 32-bit range before the modulus brings it back.
    const std::int64_t moved = row.firstQ + floorMod(std::int64_t{q} - row.firstQ + shift, row.width);
    // With firstQ -2, width 5 and shift 3, q = 1 becomes -2 + (3 + 3) mod 5 = -1.
    return {static_cast<std::int32_t>(moved), r};
}

double Turning::rowFraction(std::int32_t q, std::int32_t r) const {
    const auto it = rows.find(r);
    if (it == rows.end() || !it->second.contains(q)) return 0.0;
    const Row& row = it->second;
    return (static_cast<double>(std::int64_t{q} - row.firstQ) + 0.5) / static_cast<double>(row.width);
}

bool Turning::crossesSeam(std::int32_t q1, std::int32_t r1, std::int32_t q2, std::int32_t r2) const {
    const auto [m1q, m1r] = move(q1, r1);
    const auto [m2q, m2r] = move(q2, r2);
    const double after = rowFraction(m2q, m2r) - rowFraction(m1q, m1r);
    const double before = rowFraction(q2, r2) - rowFraction(q1, r1);
    // A wrap of just one end changes the difference by about 1. With width 10 and shift 3, the
    // step from q 6 to 7 lands on 9 and 0: 0.1 before, -0.9 after.
    return std::abs(after - before) > 0.5;
}

std::map<std::int32_t, Row> rows(const std::vector<model::Hex>& hexes) {
    const bool anyTerrain = std::any_of(hexes.begin(), hexes.end(), [](const model::Hex& h) { return h.terrain.has_value(); });
    std::map<std::int32_t, std::pair<std::int32_t, std::int32_t>> spans;  // r -> (min q, max q)
    for (const model::Hex& h : hexes) {
        // Once some hex has a terrain, hexes without one no longer stretch a row.
        if (anyTerrain && !h.terrain) continue;
        auto [it, fresh] = spans.try_emplace(h.r, h.q, h.q);
        if (!fresh) {
            it->second.first = std::min(it->second.first, h.q);
            it->second.second = std::max(it->second.second, h.q);
        }
    }
    std::map<std::int32_t, Row> result;
    for (const auto& [r, span] : spans)
        result.emplace(r, Row{r, span.first, std::int64_t{span.second} - span.first + 1});
    return result;
}

model::Hex turnHex(const Turning& turning, const model::Hex& hex) {
    model::Hex out = hex;
    const auto [q, r] = turning.move(hex.q, hex.r);
    out.q = q;
    out.r = r;
    return out;
}

model::HexEdge turnEdge(const Turning& turning, const model::HexEdge& edge) {
    model::HexEdge out = edge;
    const auto [q1, r1] = turning.move(edge.q1, edge.r1);
    const auto [q2, r2] = turning.move(edge.q2, edge.r2);
    out.q1 = q1;
    out.r1 = r1;
    out.q2 = q2;
    out.r2 = r2;
    return out;
}

model::HexcrawlMap turn(const model::HexcrawlMap& map, double angle) {
    model::HexcrawlMap result = map;
    if (!(map.turn == 0.0)) result.turn = 0.0;  // NaN counts as not 0.0
    if (map.topology == model::Topology::Plane || map.hexes.empty()) return result;
    const Turning turning(rows(map.hexes), angle);
    if (!turning.active) return result;
    for (model::Hex& h : result.hexes) h = turnHex(turning, h);
    result.edges.clear();
    for (const model::HexEdge& e : map.edges)
        if (!turning.crossesSeam(e.q1, e.r1, e.q2, e.r2)) result.edges.push_back(turnEdge(turning, e));
    return result;
}

} // namespace quorvel::hexcrawl::HexWorld
