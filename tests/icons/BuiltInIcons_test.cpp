/*
 * Pins the built-in spiral stairs icon by its view box, exact body length and single path element
 * in the current colour, and checks that repeated calls return the same object.
 */
#include "quorvel/icons/BuiltInIcons.hpp"

#include <gtest/gtest.h>

namespace quorvel::icons {
namespace {

TEST(BuiltInIcons, SpiralStairsIsOneCurrentColorPath) {
    const FetchedIcon& icon = BuiltInIcons::spiralStairs();
    EXPECT_EQ(icon.viewBox, "0 0 512 512");
    EXPECT_EQ(icon.body.size(), 625u);
    EXPECT_EQ(icon.body.rfind("<path fill=\"currentColor\" d=\"", 0), 0u);
    EXPECT_EQ(icon.body.substr(icon.body.size() - 3), "\"/>");
    EXPECT_EQ(icon.body.find('<', 1), std::string::npos);
    EXPECT_EQ(&icon, &BuiltInIcons::spiralStairs());
}

} // namespace
} // namespace quorvel::icons
