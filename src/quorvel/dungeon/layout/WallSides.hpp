#pragma once
// Wall sides as the layout turns them.
#include "quorvel/model/ModelEnums.hpp"

namespace quorvel::dungeon {

// The side facing the given one across a room: North and South, East and West.
constexpr model::WallSide opposite(model::WallSide side) {
    switch (side) {
    case model::WallSide::North: return model::WallSide::South;
    case model::WallSide::South: return model::WallSide::North;
    case model::WallSide::East: return model::WallSide::West;
    case model::WallSide::West: return model::WallSide::East;
    }
    return side;
}

} // namespace quorvel::dungeon
