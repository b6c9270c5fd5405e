/*
 * Checks that expanding a generated map replaces its source with the generator's rooms and leaves
 * title, notes and extras equal to the input's.
 */
#include "quorvel/main/Roads.hpp"

#include "quorvel/generate/DungeonGenerator.hpp"

#include <gtest/gtest.h>

using namespace quorvel;

TEST(Roads, GeneratedRoomsReplaceOnlyTheSource) {
    dsl::DungeonMap map;
    map.meta.title = "Generated";
    map.notes.push_back(dsl::Note{"room1", dsl::WallSide::East, "smoke"});
    map.source = dsl::DungeonMapSource::Generated{12, std::string("caves"), 7};
    const auto expanded = main::withGeneratedRooms(map);
    EXPECT_EQ(expanded.source, dsl::DungeonMapSource(generate::DungeonGenerator::generate(12, 7)));
    EXPECT_EQ(expanded.meta, map.meta);
    EXPECT_EQ(expanded.notes, map.notes);
    EXPECT_EQ(expanded.extras, map.extras);

    // A missing seed counts as 42, so an unseeded map still expands to repeatable rooms.
    map.source = dsl::DungeonMapSource::Generated{3, std::nullopt, std::nullopt};
    EXPECT_EQ(main::withGeneratedRooms(map).source, dsl::DungeonMapSource(generate::DungeonGenerator::generate(3, 42)));

    // With nothing to generate, the whole map comes back equal.
    map.source = dsl::DungeonMapSource::Manual{};
    EXPECT_EQ(main::withGeneratedRooms(map), map);
}
