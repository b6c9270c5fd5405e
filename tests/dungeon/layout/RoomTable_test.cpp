#include "LayoutFixtures.hpp"
#include "quorvel/dungeon/layout/RoomTable.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorvel::dungeon {
namespace {

using fixtures::placed;

std::vector<std::string> names(const std::vector<const RenderedRoom*>& rooms) {
    std::vector<std::string> out;
    for (const RenderedRoom* r : rooms) out.push_back(r->name);
    return out;
}

// A table holding copies and a table over the rooms where they are answer alike; the later room
// of a name replaces the earlier one in both.
TEST(RoomTable, CopiedAndBorrowedTablesAgree) {
    const std::vector<RenderedRoom> rooms{placed("a", 0, 0, 60, 60), placed("b", 90, 0, 60, 90),
                                          placed("a", 400, 400, 30, 30), placed("c", -300, 0, 90, 60)};
    const RoomTable copied(rooms);
    const RoomTable borrowed = RoomTable::over(rooms);
    for (const RoomTable* table : {&copied, &borrowed}) {
        EXPECT_EQ(table->size(), 3u);
        EXPECT_EQ(table->at("a").x, 400);
        EXPECT_EQ(table->find("d"), nullptr);
        EXPECT_EQ(names(table->near(SpatialIndex::Box{-10, -10, 100, 100})), (std::vector<std::string>{"b"}));
        EXPECT_EQ(names(table->near(SpatialIndex::Box{-1000, -1000, 1000, 1000})),
                  (std::vector<std::string>{"b", "a", "c"}));
        EXPECT_TRUE(table->any(SpatialIndex::Box{410, 410, 411, 411}, [](const RenderedRoom& r) { return r.name == "a"; }));
    }
    // The borrowed table hands out the rooms themselves, the copied one its own copies.
    EXPECT_EQ(&borrowed.at("b"), &rooms[1]);
    EXPECT_NE(&copied.at("b"), &rooms[1]);
}

} // namespace
} // namespace quorvel::dungeon
