/*
 * Gives the hexcrawl records their names, equality, printed form and hashes. Equality and hash of
 * a hex or an edge skip bookkeeping fields such as the declaration number, while printing includes
 * them, so two equal records can print differently. The printers and hashes list their fields by
 * hand, so a new field has to be added to them here as well as to the struct.
 */
#include "quorvel/model/HexcrawlMap.hpp"

#include "quorvel/model/Hashing.hpp"
#include "quorvel/model/TextForm.hpp"
#include "quorvel/support/LocaleFree.hpp"
#include "quorvel/support/Text.hpp"

#include <ostream>

namespace quorvel::model {

// The switch has no default, which lets a compiler warn when a new enumerator lacks a case. The
// "?" is reached only by a value outside the enumerators.
std::string_view name(Terrain v) {
    switch (v) {
    case Terrain::Plains: return "Plains";
    case Terrain::Grassland: return "Grassland";
    case Terrain::Forest: return "Forest";
    case Terrain::Jungle: return "Jungle";
    case Terrain::Hills: return "Hills";
    case Terrain::Mountains: return "Mountains";
    case Terrain::Desert: return "Desert";
    case Terrain::Badlands: return "Badlands";
    case Terrain::Wasteland: return "Wasteland";
    case Terrain::Swamp: return "Swamp";
    case Terrain::Marsh: return "Marsh";
    case Terrain::Water: return "Water";
    case Terrain::Ocean: return "Ocean";
    case Terrain::Coast: return "Coast";
    case Terrain::Tundra: return "Tundra";
    case Terrain::Glacier: return "Glacier";
    case Terrain::Volcanic: return "Volcanic";
    case Terrain::Farmland: return "Farmland";
    case Terrain::Mists: return "Mists";
    }
    return "?";
}

std::string_view name(Topology v) {
    switch (v) {
    case Topology::Plane: return "Plane";
    case Topology::Sphere: return "Sphere";
    case Topology::Torus: return "Torus";
    }
    return "?";
}

std::string_view name(EdgeKind v) {
    switch (v) {
    case EdgeKind::River: return "River";
    case EdgeKind::Road: return "Road";
    case EdgeKind::Path: return "Path";
    }
    return "?";
}

// The whole trimmed word must match, in any letter case: " Globe " gives Sphere, while "globes"
// gives none.
std::optional<Topology> topologyFromKeyword(std::string_view word) {
    const std::string w = support::LocaleFree::lower(support::trim(word));
    if (w == "plane" || w == "flat") return Topology::Plane;
    if (w == "sphere" || w == "globe") return Topology::Sphere;
    if (w == "torus" || w == "tore") return Topology::Torus;
    return std::nullopt;
}

// Absent and Clear both give none here, so a caller that must tell "not mentioned" from "cleared"
// has to look at country itself.
std::optional<std::string> Hex::countryName() const {
    if (!country) return std::nullopt;
    if (const auto* in = country->getIf<CountryAssign::In>()) return in->name;
    return std::nullopt;
}

// The fields compared here and those in std::hash<Hex> must stay in step: hashing a field that
// equality ignores would give equal hexes different hashes.
bool Hex::operator==(const Hex& o) const {
    // order and labelSpan are left out on purpose: same hex, same content.
    return q == o.q && r == o.r && terrain == o.terrain && label == o.label && icons == o.icons &&
           country == o.country && layer == o.layer && hideTerrain == o.hideTerrain && hidePoi == o.hidePoi &&
           hidePaths == o.hidePaths && textSize == o.textSize;
}

// The ends are compared in the order stored, so an edge from (0,0) to (1,0) differs from the one
// from (1,0) to (0,0).
bool HexEdge::operator==(const HexEdge& o) const {
    // order is left out on purpose.
    return q1 == o.q1 && r1 == o.r1 && q2 == o.q2 && r2 == o.r2 && kind == o.kind && color == o.color &&
           layer == o.layer && name == o.name && lineWidth == o.lineWidth && textSize == o.textSize;
}

std::ostream& operator<<(std::ostream& os, Terrain v) { return os << name(v); }
std::ostream& operator<<(std::ostream& os, Topology v) { return os << name(v); }
std::ostream& operator<<(std::ostream& os, EdgeKind v) { return os << name(v); }

// Clear carries no data and prints as a bare word; In prints as a record with its name.
std::ostream& operator<<(std::ostream& os, const CountryAssign& v) {
    if (const auto* in = v.getIf<CountryAssign::In>()) return textform::record(os, "In", in->name);
    return os << "Clear";
}

std::ostream& operator<<(std::ostream& os, const ElementSize& v) {
    return textform::record(os, "ElementSize", v.lineWidth, v.textSize);
}

std::ostream& operator<<(std::ostream& os, const HexcrawlMap& v) {
    return textform::record(os, "HexcrawlMap", v.title, v.hexes, v.edges, v.layers, v.compass, v.scale, v.blur, v.coords, v.topology, v.turn, v.lineWidth, v.textSize, v.countryStyles);
}

std::ostream& operator<<(std::ostream& os, const HexIcon& v) {
    return textform::record(os, "HexIcon", v.set, v.name, v.size);
}

// Unlike equality, this shows order and labelSpan.
std::ostream& operator<<(std::ostream& os, const Hex& v) {
    return textform::record(os, "Hex", v.q, v.r, v.terrain, v.label, v.icons, v.country, v.layer, v.hideTerrain, v.hidePoi, v.hidePaths, v.order, v.labelSpan, v.textSize);
}

std::ostream& operator<<(std::ostream& os, const HexEdge& v) {
    return textform::record(os, "HexEdge", v.q1, v.r1, v.q2, v.r2, v.kind, v.color, v.layer, v.order, v.name, v.lineWidth, v.textSize);
}

} // namespace quorvel::model

using namespace quorvel::model;

// Clear hashes to 0 and a name to its hash plus 1. Inside a Hex the optional adds 1 again, so an
// absent country gives 0 and Clear gives 1.
std::size_t std::hash<CountryAssign>::operator()(const CountryAssign& c) const noexcept {
    if (const auto* in = c.getIf<CountryAssign::In>()) return hashing::all(in->name) + 1;
    return 0;
}

std::size_t std::hash<HexIcon>::operator()(const HexIcon& i) const noexcept {
    return hashing::all(i.set, i.name, i.size);
}

// order and labelSpan are left out to agree with operator==. An absent textSize hashes to 0, a
// present one to its value's hash plus 1.
std::size_t std::hash<Hex>::operator()(const Hex& h) const noexcept {
    return hashing::all(h.q, h.r, h.terrain, h.label, h.icons, h.country, h.layer, h.hideTerrain, h.hidePoi,
                        h.hidePaths, h.textSize);
}

// order stays out here too, as in HexEdge::operator==.
std::size_t std::hash<HexEdge>::operator()(const HexEdge& e) const noexcept {
    return hashing::all(e.q1, e.r1, e.q2, e.r2, e.kind, e.color, e.layer, e.name, e.lineWidth, e.textSize);
}

std::size_t std::hash<quorvel::model::ElementSize>::operator()(const quorvel::model::ElementSize& v) const noexcept {
    return quorvel::model::hashing::all(v.lineWidth, v.textSize);
}

// Covers each field of the defaulted equality. Hexes and edges are mixed in list order, so the
// same hexes in another order are a different map, while countryStyles iterates by sorted key and
// insertion order has no effect. A field left out here would keep the hash valid but let maps
// differing only in it collide.
std::size_t std::hash<quorvel::model::HexcrawlMap>::operator()(const quorvel::model::HexcrawlMap& v) const noexcept {
    return quorvel::model::hashing::all(v.title, v.hexes, v.edges, v.layers, v.compass, v.scale, v.blur, v.coords, v.topology, v.turn, v.lineWidth, v.textSize, v.countryStyles);
}
