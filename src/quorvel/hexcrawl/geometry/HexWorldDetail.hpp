#pragma once
// The inner steps of turning a sphere or torus map, open to tests: the rows of the map, the shift of
// each row, and the hexes and route steps moved by it.
#include "quorvel/hexcrawl/geometry/HexWorld.hpp"
#include "quorvel/model/HexcrawlMap.hpp"

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

namespace quorvel::hexcrawl::HexWorld {

struct Row {
    std::int32_t r = 0;
    std::int32_t firstQ = 0;
    // 64 bits: the span of two 32-bit q values does not fit in 32 (a wrapped width would be 0).
    std::int64_t width = 1;

    // firstQ <= q < firstQ + width.
    bool contains(std::int32_t q) const;
    bool operator==(const Row&) const = default;
};

// The state of one turn.
struct Turning {
    std::map<std::int32_t, Row> rows;
    double angle = 0.0;
    std::map<std::int32_t, std::int64_t> shifts;
    bool active = false;

    Turning(std::map<std::int32_t, Row> rows, double angle);

    // The angle's share of the row rounded half up to whole cells, in [0, width).
    std::int64_t rowShift(const Row& row) const;
    std::pair<std::int32_t, std::int32_t> move(std::int32_t q, std::int32_t r) const;
    double rowFraction(std::int32_t q, std::int32_t r) const;
    bool crossesSeam(std::int32_t q1, std::int32_t r1, std::int32_t q2, std::int32_t r2) const;
};

// Rows of the hexes with a terrain (all hexes when none has one), by r.
std::map<std::int32_t, Row> rows(const std::vector<model::Hex>& hexes);

model::Hex turnHex(const Turning& turning, const model::Hex& hex);
model::HexEdge turnEdge(const Turning& turning, const model::HexEdge& edge);

} // namespace quorvel::hexcrawl::HexWorld
