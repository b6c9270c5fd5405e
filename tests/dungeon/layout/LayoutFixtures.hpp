/*
 * Fills in the parts of rooms, connections and path segments that a test does not care about, so
 * that a test states just the values it checks. `placed` makes a finished room in drawing units,
 * while the other builders make layout input in whole grid squares.
 */
#pragma once
// Small builders for layout tests: rooms and connections written the way a description would give them.
#include "quorvel/model/DungeonMap.hpp"
#include "quorvel/dungeon/layout/RenderedMap.hpp"

#include <optional>
#include <string>
#include <vector>

namespace quorvel::dungeon::fixtures {

// The name doubles as the label. The layer and outline keep their defaults, so tests set them
// afterwards.
inline RenderedRoom placed(std::string name, double x, double y, double w, double h,
                           model::RoomShape shape = model::RoomShape::Rectangular{}) {
    RenderedRoom r;
    r.name = name;
    r.label = name;
    r.x = x;
    r.y = y;
    r.width = w;
    r.height = h;
    r.shape = shape;
    return r;
}

// Without a position, it is left to the layout to find the room a place.
inline model::Room room(std::string id, int w, int h, std::optional<model::GridPos> pos = std::nullopt,
                      model::RoomShape shape = model::RoomShape::Rectangular{}) {
    model::Room r = model::makeRoom(std::move(id), model::RoomSize{w, h}, std::nullopt, shape);
    r.position = pos;
    return r;
}

inline model::Connection connect(std::string from, std::string to, int width = 1) {
    return model::makeConnection(std::move(from), std::move(to), model::DoorSpec::defaultSpec, std::nullopt, width,
                               std::nullopt);
}

inline model::PathSegment seg(model::WallSide d, int length, std::optional<int> width = std::nullopt) {
    return model::PathSegment{d, length, width};
}

} // namespace quorvel::dungeon::fixtures
