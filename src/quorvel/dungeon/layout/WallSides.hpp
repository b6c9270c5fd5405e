#pragma once
// Wall sides as the layout turns them.
#include "quorvel/model/ModelEnums.hpp"

namespace quorvel::layout {

// The side facing the given one across a room: North and South, East and West.
constexpr dsl::WallSide opposite(dsl::WallSide side) {
    switch (side) {
    case dsl::WallSide::North: return dsl::WallSide::South;
    case dsl::WallSide::South: return dsl::WallSide::North;
    case dsl::WallSide::East: return dsl::WallSide::West;
    case dsl::WallSide::West: return dsl::WallSide::East;
    }
    return side;
}

} // namespace quorvel::layout
