/*
 * Checks the hexcrawl map's keywords, defaults, equality and hashes. Hexes and edges carry an
 * order that takes no part in comparison, so two that differ only in it are equal and must hash
 * alike.
 */
#include "quorvel/model/HexcrawlMap.hpp"

#include <gtest/gtest.h>

using namespace quorvel::model;

TEST(HexcrawlMap, TopologyKeywords) {
    // Words are trimmed and compared without case, but a space inside one makes it unknown.
    const struct { const char* word; std::optional<Topology> topology; } cases[] = {
        {"plane", Topology::Plane}, {"Flat", Topology::Plane}, {"  Globe \t", Topology::Sphere},
        {"SPHERE", Topology::Sphere}, {"TORE", Topology::Torus}, {"torus", Topology::Torus},
        {"cube", std::nullopt}, {"", std::nullopt}, {"pl ane", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(topologyFromKeyword(c.word), c.topology) << c.word;
}

TEST(HexcrawlMap, HexEqualityLeavesOutOrderAndLabelSpan) {
    Hex a;
    a.q = 1;
    a.r = 2;
    a.terrain = Terrain::Forest;
    a.label = "Vel";
    a.order = 3;
    Hex b = a;
    b.order = 9;
    // The label span is left out of equality as well, whereas hidePoi below does count.
    b.labelSpan = 4;
    EXPECT_EQ(a, b);
    EXPECT_EQ(std::hash<Hex>{}(a), std::hash<Hex>{}(b));
    b.hidePoi = true;
    EXPECT_NE(a, b);
    b = a;
    // Zeros of either sign are equal, so they must give the same hash.
    b.textSize = -0.0;
    a.textSize = 0.0;
    EXPECT_EQ(a, b);
    EXPECT_EQ(std::hash<Hex>{}(a), std::hash<Hex>{}(b));

    HexEdge e;
    e.q2 = 1;
    e.kind = EdgeKind::River;
    e.color = "blue";
    e.order = 1;
    HexEdge f = e;
    f.order = 5;
    EXPECT_EQ(e, f);
    EXPECT_EQ(std::hash<HexEdge>{}(e), std::hash<HexEdge>{}(f));
    f.kind = EdgeKind::Road;
    EXPECT_NE(e, f);
}

TEST(HexcrawlMap, CountryNameAndDefaults) {
    Hex h;
    // An unset country and an explicit Clear both give no name; telling them apart takes the
    // country field itself.
    EXPECT_EQ(h.countryName(), std::nullopt);
    h.country = CountryAssign::Clear{};
    EXPECT_EQ(h.countryName(), std::nullopt);
    h.country = CountryAssign::In{"Vel"};
    EXPECT_EQ(h.countryName(), "Vel");
    EXPECT_NE(CountryAssign(CountryAssign::In{"Vel"}), CountryAssign(CountryAssign::In{"Ost"}));

    const HexcrawlMap map;
    EXPECT_TRUE(map.blur);
    EXPECT_FALSE(map.coords);
    EXPECT_EQ(map.topology, Topology::Plane);
    EXPECT_EQ(map.lineWidth, 1.0);
    // Size and both ends are fixed, so adding a terrain or moving the first or last one shows up
    // here.
    EXPECT_EQ(terrainValues.size(), 19u);
    EXPECT_EQ(terrainValues.front(), Terrain::Plains);
    EXPECT_EQ(terrainValues.back(), Terrain::Mists);
    EXPECT_EQ(name(Terrain::Volcanic), "Volcanic");
}
