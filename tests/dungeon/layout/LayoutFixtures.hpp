#pragma once
// Small builders for layout tests: rooms and connections written the way a description would give them.
#include "quorvel/model/DungeonMap.hpp"
#include "quorvel/dungeon/layout/RenderedMap.hpp"

#include <optional>
#include <string>
#include <vector>

namespace quorvel::layout::fixtures {

inline RenderedRoom placed(std::string name, double x, double y, double w, double h,
                           dsl::RoomShape shape = dsl::RoomShape::Rectangular{}) {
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

inline dsl::Room room(std::string id, int w, int h, std::optional<dsl::GridPos> pos = std::nullopt,
                      dsl::RoomShape shape = dsl::RoomShape::Rectangular{}) {
    dsl::Room r = dsl::makeRoom(std::move(id), dsl::RoomSize{w, h}, std::nullopt, shape);
    r.position = pos;
    return r;
}

inline dsl::Connection connect(std::string from, std::string to, int width = 1) {
    return dsl::makeConnection(std::move(from), std::move(to), dsl::DoorSpec::defaultSpec, std::nullopt, width,
                               std::nullopt);
}

inline dsl::PathSegment seg(dsl::WallSide d, int length, std::optional<int> width = std::nullopt) {
    return dsl::PathSegment{d, length, width};
}

} // namespace quorvel::layout::fixtures
