/*
 * Builds hexcrawl maps directly in code, so that renderer tests don't depend on the parser. Single
 * hexes and edges are combined into rows, blocks and whole maps, and renderMap turns a map into
 * SVG text in which count finds pieces. Icons come from a fetcher that answers from a table and
 * remembers each request.
 */
#pragma once
// Builders for hexcrawl maps made in code, and an icon fetcher that records what it is asked.
#include "quorvel/model/HexcrawlMap.hpp"
#include "quorvel/icons/IconFetcher.hpp"
#include "quorvel/hexcrawl/render/HexSvgRendererDetail.hpp"

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quorvel::hexcrawl::hextest {

using model::CountryAssign;
using model::EdgeKind;
using model::Hex;
using model::HexcrawlMap;
using model::HexEdge;
using model::Terrain;

inline Hex hex(int q, int r, std::optional<Terrain> terrain = Terrain::Plains) {
    Hex h;
    h.q = q;
    h.r = r;
    h.terrain = terrain;
    return h;
}

// Takes the hex by value and returns the changed copy, so calls can be nested around hex().
inline Hex inCountry(Hex h, std::string name) {
    h.country = CountryAssign{CountryAssign::In{std::move(name)}};
    return h;
}

// The ends are stored as given; nothing here checks that they are neighbours. The order matters
// once a test has several routes.
inline HexEdge edge(int q1, int r1, int q2, int r2, EdgeKind kind = EdgeKind::Road, int order = 0) {
    HexEdge e;
    e.q1 = q1;
    e.r1 = r1;
    e.q2 = q2;
    e.r2 = r2;
    e.kind = kind;
    e.order = order;
    return e;
}

// A straight route along row r from q0 over n steps.
inline std::vector<HexEdge> route(int q0, int r, int n, EdgeKind kind, int order = 0) {
    // The edges share one kind and one order number, as the steps of a single declared route do.
    // Zero steps give an empty list.
    std::vector<HexEdge> edges;
    for (int i = 0; i < n; ++i) edges.push_back(edge(q0 + i, r, q0 + i + 1, r, kind, order));
    return edges;
}

inline HexcrawlMap mapOf(std::vector<Hex> hexes, std::vector<HexEdge> edges = {}) {
    HexcrawlMap map;
    map.hexes = std::move(hexes);
    map.edges = std::move(edges);
    return map;
}

// A rectangle of rows 0..rows-1, q from -r/2 on, all of one terrain.
inline std::vector<Hex> block(int columns, int rows, Terrain terrain = Terrain::Plains) {
    // Each row has the same number of hexes, but q starts one lower every second row, because a
    // row lies half a hex further right than the one above. With 3 columns, rows 0 and 1 run from
    // 0 to 2 and row 2 from -1 to 1.
    std::vector<Hex> hexes;
    for (int r = 0; r < rows; ++r)
        for (int q = -r / 2; q < columns - r / 2; ++q) hexes.push_back(hex(q, r, terrain));
    return hexes;
}

// Counts matches that don't overlap, since the search goes on after the end of each match. The
// piece must not be empty, or the search would never advance.
inline std::size_t count(const std::string& text, const std::string& piece) {
    std::size_t n = 0;
    for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + piece.size())) ++n;
    return n;
}

// A test fills known before rendering and reads asked afterwards.
class RecordingFetcher : public icons::IconFetcher {
public:
    std::map<std::pair<std::string, std::string>, icons::FetchedIcon> known;
    std::vector<std::pair<std::string, std::string>> asked;

    std::optional<icons::FetchedIcon> fetch(const std::string& set, const std::string& name) override {
        // Records the request before the table is searched, so misses and repeated requests show
        // up too, in the order they were made.
        asked.emplace_back(set, name);
        const auto it = known.find({set, name});
        if (it == known.end()) return std::nullopt;
        return it->second;
    }
};

// The fetcher is taken by reference, so a test that passes its own RecordingFetcher can inspect
// its requests after the call.
inline std::string renderMap(const HexcrawlMap& map, icons::IconFetcher& fetcher = icons::IconFetcher::none(),
                             const std::optional<HexSvgRenderer::LayerSet>& visible = std::nullopt,
                             const std::map<std::string, double>& opacity = {}) {
    return HexSvgRenderer::render(map, fetcher, visible, opacity);
}

} // namespace quorvel::hexcrawl::hextest
