#pragma once
// The parsed form of a hexcrawl description: pointy-top axial coordinates, degrees and size
// factors, no pixel geometry. Plain values; the hexcrawl parser establishes every range.
#include "quorvel/model/MapRecords.hpp"

#include <array>
#include <cstddef>
#include <functional>
#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace quorvel::model {

enum class Terrain {
    Plains, Grassland, Forest, Jungle, Hills, Mountains, Desert, Badlands, Wasteland, Swamp,
    Marsh, Water, Ocean, Coast, Tundra, Glacier, Volcanic, Farmland, Mists
};
enum class Topology { Plane, Sphere, Torus };
enum class EdgeKind { River, Road, Path };

inline constexpr std::array<Terrain, 19> terrainValues{
    Terrain::Plains, Terrain::Grassland, Terrain::Forest, Terrain::Jungle,   Terrain::Hills,
    Terrain::Mountains, Terrain::Desert, Terrain::Badlands, Terrain::Wasteland, Terrain::Swamp,
    Terrain::Marsh,  Terrain::Water,     Terrain::Ocean,  Terrain::Coast,    Terrain::Tundra,
    Terrain::Glacier, Terrain::Volcanic, Terrain::Farmland, Terrain::Mists};
inline constexpr std::array<Topology, 3> topologyValues{Topology::Plane, Topology::Sphere, Topology::Torus};
inline constexpr std::array<EdgeKind, 3> edgeKindValues{EdgeKind::River, EdgeKind::Road, EdgeKind::Path};

// Case names as declared ("Plains"). A terrain's name, lower-cased, is its keyword and its name in
// the picture.
std::string_view name(Terrain v);
std::string_view name(Topology v);
std::string_view name(EdgeKind v);

// The word trimmed and lower-cased: "plane"/"flat", "sphere"/"globe", "torus"/"tore"; else none.
std::optional<Topology> topologyFromKeyword(std::string_view word);

// Whether a hex statement clears the hex's country or puts it into a named one.
struct CountryAssign {
    struct Clear { bool operator==(const Clear&) const = default; };
    struct In {
        std::string name;
        bool operator==(const In&) const = default;
    };
    using Case = std::variant<Clear, In>;

    Case value;

    CountryAssign() = default; // Clear
    template <class C>
        requires(!std::is_same_v<std::remove_cvref_t<C>, CountryAssign> && std::is_constructible_v<Case, C>)
    CountryAssign(C&& c) : value(std::forward<C>(c)) {}

    bool operator==(const CountryAssign&) const = default;
    template <class C> bool is() const { return std::holds_alternative<C>(value); }
    template <class C> const C& get() const { return std::get<C>(value); }
    template <class C> const C* getIf() const { return std::get_if<C>(&value); }
};

// An icon shown in a hex.
struct HexIcon {
    std::string set;
    std::string name;
    FeatureSize size = FeatureSize::unit;

    bool operator==(const HexIcon&) const = default;
};

// One statement about one hex (a hex line, or one hex of a zone).
// Equality and hash leave out `order` and `labelSpan`.
struct Hex {
    int q = 0;
    int r = 0;
    std::optional<Terrain> terrain;
    std::optional<std::string> label;
    std::vector<HexIcon> icons;
    std::optional<CountryAssign> country;
    std::optional<std::string> layer;
    bool hideTerrain = false;
    bool hidePoi = false;
    bool hidePaths = false;
    int order = 0;      // declaration number
    int labelSpan = 1;  // hexes the label spans; more than 1 only on a zone's label hex
    std::optional<double> textSize;

    // The country's name when `country` holds In; none when absent or Clear.
    std::optional<std::string> countryName() const;

    bool operator==(const Hex& o) const;
};

// One step of a road, river or path between two neighbouring hexes.
// Equality and hash leave out `order`.
struct HexEdge {
    int q1 = 0;
    int r1 = 0;
    int q2 = 0;
    int r2 = 0;
    EdgeKind kind = EdgeKind::Road;
    std::optional<std::string> color;
    std::optional<std::string> layer;
    int order = 0;  // declaration number of the route
    std::optional<std::string> name;
    double lineWidth = 1.0;
    double textSize = 1.0;

    bool operator==(const HexEdge& o) const;
};

// The style factors of one country; a country without an entry behaves as (1.0, 1.0).
struct ElementSize {
    double lineWidth = 1.0;
    double textSize = 1.0;

    bool operator==(const ElementSize&) const = default;
};

// One parsed hexcrawl description.
struct HexcrawlMap {
    std::optional<std::string> title;
    std::vector<Hex> hexes;       // one per statement and per zone hex; a (q, r) may repeat
    std::vector<HexEdge> edges;
    std::vector<LayerSpec> layers;
    std::optional<Compass> compass;
    std::optional<MapScale> scale;
    bool blur = true;
    bool coords = false;
    Topology topology = Topology::Plane;
    double turn = 0.0;
    double lineWidth = 1.0;
    double textSize = 1.0;
    std::map<std::string, ElementSize> countryStyles;  // exact, case-sensitive names

    bool operator==(const HexcrawlMap&) const = default;
};

std::ostream& operator<<(std::ostream& os, Terrain v);
std::ostream& operator<<(std::ostream& os, Topology v);
std::ostream& operator<<(std::ostream& os, EdgeKind v);

std::ostream& operator<<(std::ostream& os, const CountryAssign& v);
std::ostream& operator<<(std::ostream& os, const ElementSize& v);
std::ostream& operator<<(std::ostream& os, const HexcrawlMap& v);
std::ostream& operator<<(std::ostream& os, const HexIcon& v);
std::ostream& operator<<(std::ostream& os, const Hex& v);
std::ostream& operator<<(std::ostream& os, const HexEdge& v);

} // namespace quorvel::model

template <> struct std::hash<quorvel::model::CountryAssign> {
    std::size_t operator()(const quorvel::model::CountryAssign& c) const noexcept;
};
template <> struct std::hash<quorvel::model::HexIcon> {
    std::size_t operator()(const quorvel::model::HexIcon& i) const noexcept;
};
template <> struct std::hash<quorvel::model::Hex> {
    std::size_t operator()(const quorvel::model::Hex& h) const noexcept;
};
template <> struct std::hash<quorvel::model::HexEdge> {
    std::size_t operator()(const quorvel::model::HexEdge& e) const noexcept;
};

template <> struct std::hash<quorvel::model::ElementSize> {
    std::size_t operator()(const quorvel::model::ElementSize& v) const noexcept;
};
template <> struct std::hash<quorvel::model::HexcrawlMap> {
    std::size_t operator()(const quorvel::model::HexcrawlMap& v) const noexcept;
};
