#include "quorvel/icons/IconExpansion.hpp"

#include <gtest/gtest.h>

using quorvel::icons::IconExpansion::Element;
using quorvel::icons::IconExpansion::referencedCopies;

TEST(IconExpansion, CountsWhatReferencesDraw) {
    // 0: defs holding 1: g holding 2 and 3; 4: a use of the g; 5: a use of the use.
    std::vector<Element> elements(6);
    elements[0].children = {1};
    elements[1].children = {2, 3};
    EXPECT_EQ(referencedCopies(elements, {0, 4, 5}, 100), 0u);
    elements[4].draws = {1};
    EXPECT_EQ(referencedCopies(elements, {0, 4, 5}, 100), 3u);
    elements[5].draws = {4};
    EXPECT_EQ(referencedCopies(elements, {0, 4, 5}, 100), 3u + 4u);
    // Drawn twice, counted twice.
    elements[5].draws = {4, 4, 1};
    EXPECT_EQ(referencedCopies(elements, {0, 4, 5}, 100), 3u + 4u + 4u + 3u);
}

TEST(IconExpansion, ChainsStopJustPastTheLimit) {
    // Level k holds nine draws of level k - 1: 9^12 copies would overflow nothing but take for ever
    // to draw.
    const std::size_t levels = 12;
    std::vector<Element> elements(levels + 1);
    for (std::size_t k = 1; k <= levels; ++k) elements[k].draws.assign(9, k - 1);
    std::vector<std::size_t> tops;
    for (std::size_t k = 0; k <= levels; ++k) tops.push_back(k);
    auto copies = referencedCopies(elements, tops, 4096);
    ASSERT_TRUE(copies);
    EXPECT_GT(*copies, 4096u);
    EXPECT_LE(*copies, 4096u + elements.size() + 1);
    // Two levels: 9 + 9 * 10.
    EXPECT_EQ(referencedCopies(std::vector<Element>(elements.begin(), elements.begin() + 3), {0, 1, 2}, 4096), 9u + 90u);
}

TEST(IconExpansion, CyclesAreRefused) {
    std::vector<Element> self(1);
    self[0].draws = {0};
    EXPECT_EQ(referencedCopies(self, {0}, 4096), std::nullopt);

    // A use inside the group it draws.
    std::vector<Element> inside(2);
    inside[0].children = {1};
    inside[1].draws = {0};
    EXPECT_EQ(referencedCopies(inside, {0}, 4096), std::nullopt);

    std::vector<Element> ring(3);
    ring[0].draws = {1};
    ring[1].draws = {2};
    ring[2].draws = {0};
    EXPECT_EQ(referencedCopies(ring, {0, 1, 2}, 4096), std::nullopt);

    // Shared but not circular.
    std::vector<Element> diamond(4);
    diamond[0].draws = {1, 2};
    diamond[1].draws = {3};
    diamond[2].draws = {3};
    EXPECT_EQ(referencedCopies(diamond, {0, 1, 2, 3}, 4096), (2u + 2u) + 1u + 1u);
}
