/*
 * Joins directed edges into loops by walking from the end of one to the start of another, matching
 * points by rounded keys. Each edge, in list order, starts a walk unless its key has been used; at
 * each point the walk takes the unused edge with the smallest turn from the way it came. It stops
 * on reaching its start or when no unused edge leads on, and pieces of two points or fewer are
 * dropped. The order of the loops and of their points therefore depends on the order of the edge
 * list.
 */
#pragma once
// The loop tracer as it was before the flat one: node-based hash maps, an angle at every step. Kept
// here as the reference the flat tracer must match point for point.
#include "quorvel/hexcrawl/render/TerrainBleed.hpp"
#include "quorvel/support/Numbers.hpp"

#include <cmath>
#include <numbers>
#include <optional>
#include <unordered_map>
#include <unordered_set>

namespace quorvel::hexcrawl::hextest {

inline std::vector<TerrainBleed::Loop> referenceTraceLoops(const std::vector<TerrainBleed::Edge>& edges) {
    using TerrainBleed::Edge;
    using TerrainBleed::Loop;
    using TerrainBleed::Vec2;
    struct PointKey {
        std::int64_t x;
        std::int64_t y;
        bool operator==(const PointKey&) const = default;
    };
    // The direction counts: an edge and its reverse have different keys and can both be walked.
    struct EdgeKey {
        PointKey a;
        PointKey b;
        bool operator==(const EdgeKey&) const = default;
    };
    struct PointKeyHash {
        std::size_t operator()(const PointKey& k) const {
            // Unsigned arithmetic wraps, so negative keys and overflow are well defined. A
            // collision costs only time, since equality decides.
            const std::uint64_t h = static_cast<std::uint64_t>(k.x);
            const std::uint64_t v = static_cast<std::uint64_t>(k.y) * 0xff51afd7ed558ccdULL;
            return static_cast<std::size_t>((h ^ v) * 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2));
        }
    };
    struct EdgeKeyHash {
        std::size_t operator()(const EdgeKey& k) const {
            const std::uint64_t h = PointKeyHash{}(k.a);
            const std::uint64_t v = PointKeyHash{}(k.b) * 0xc4ceb9fe1a85ec53ULL;
            return static_cast<std::size_t>((h ^ v) * 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2));
        }
    };
    // Points are matched in tenths: 1.01 and 1.02 both become 10. Only the keys are rounded; the
    // loops keep the points as given.
    const auto pointKey = [](Vec2 p) {
        return PointKey{support::roundHalfUp(10.0 * p.x), support::roundHalfUp(10.0 * p.y)};
    };
    const auto edgeKey = [&](const Edge& e) { return EdgeKey{pointKey(e.start), pointKey(e.end)}; };

    std::unordered_map<PointKey, std::vector<std::size_t>, PointKeyHash> byStart;
    // The indices under a point stay in list order, which settles ties between equal turns below.
    for (std::size_t i = 0; i < edges.size(); ++i) byStart[pointKey(edges[i].start)].push_back(i);
    std::unordered_set<EdgeKey, EdgeKeyHash> visited;
    std::vector<Loop> loops;
    for (const Edge& first : edges) {
        if (!visited.insert(edgeKey(first)).second) continue;
        const PointKey startKey = pointKey(first.start);
        Loop loop{first.start};
        Vec2 prev = first.start;
        Vec2 cur = first.end;
        while (true) {
            const PointKey curKey = pointKey(cur);
            // Tested before the point is added, so a closed loop doesn't repeat its first point,
            // and an edge of no length ends with one point.
            if (curKey == startKey) break;
            loop.push_back(cur);
            const auto it = byStart.find(curKey);
            if (it == byStart.end()) break;
            std::optional<std::size_t> chosen;
            double best = 0.0;
            // The direction back to the previous point, from which turns are measured. Going from
            // (0, 0) to (1, 0) it's pi; an edge on to (1, -1) then turns by pi / 2 and one to (1,
            // 1) by 3 pi / 2, so the first is taken.
            const double back = std::atan2(prev.y - cur.y, prev.x - cur.x);
            for (std::size_t e : it->second) {
                if (visited.contains(edgeKey(edges[e]))) continue;
                double turn = std::atan2(edges[e].end.y - cur.y, edges[e].end.x - cur.x) - back;
                turn = std::fmod(turn, 2.0 * std::numbers::pi);
                if (turn < 0) turn += 2.0 * std::numbers::pi;
                if (!chosen || turn < best) {
                    chosen = e;
                    best = turn;
                }
            }
            if (!chosen) break;
            // Each step uses up a new key, so a walk can't take more steps than there are edges.
            visited.insert(edgeKey(edges[*chosen]));
            prev = cur;
            cur = edges[*chosen].end;
        }
        if (loop.size() > 2) loops.push_back(std::move(loop));
    }
    return loops;
}

} // namespace quorvel::hexcrawl::hextest
