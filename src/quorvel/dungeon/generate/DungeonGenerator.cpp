/*
 * Makes the rooms and connections of a dungeon described only by a room count and a seed. generate
 * cuts a square into leaves with partition, sizes one room per leaf with roomFor, and links the
 * rooms in a row with chainRooms. One Rng passes through these steps, so adding, dropping or
 * reordering a draw changes the map that a seed gives.
 */
#include "quorvel/dungeon/generate/DungeonGeneratorDetail.hpp"
#include "quorvel/model/DungeonLimits.hpp"

#include <algorithm>
#include <string>

namespace quorvel::dungeon::DungeonGenerator {

using support::Rng;

bool canSplit(const Rect& rect) { return rect.w >= 8 || rect.h >= 8; }

// The rect must have passed canSplit: when only one side reaches 8, that is the side cut.
std::optional<std::pair<Rect, Rect>> split(const Rect& rect, Rng& rng) {
    bool cutWidth;
    if (rect.w >= 8 && rect.h >= 8)
        cutWidth = rng.nextInt(2) == 1;
    else
        cutWidth = rect.h < 8;
    const int side = cutWidth ? rect.w : rect.h;
    if (side <= 8) return std::nullopt;
    // Leaves each piece at least 4 long: a side of 9 can only be cut into 4 and 5. A side of 8 was
    // turned away above, as it leaves no range to draw from.
    const int cut = 4 + rng.nextInt(side - 8);
    if (cutWidth)
        return std::pair{Rect{rect.x, rect.y, cut, rect.h}, Rect{rect.x + cut, rect.y, rect.w - cut, rect.h}};
    return std::pair{Rect{rect.x, rect.y, rect.w, cut}, Rect{rect.x, rect.y + cut, rect.w, rect.h - cut}};
}

// A count of 5 is shared out as 2 and 3. A piece that cannot be cut stays whole, so there may be
// fewer leaves than count, but never none.
std::vector<Rect> partition(const Rect& rect, int count, Rng& rng) {
    // Depth is bounded: count halves on every level.
    if (count < 2 || !canSplit(rect)) return {rect};
    const auto pieces = split(rect, rng);
    if (!pieces) return {rect};
    std::vector<Rect> leaves = partition(pieces->first, count / 2, rng);
    std::vector<Rect> second = partition(pieces->second, count - count / 2, rng);
    leaves.insert(leaves.end(), second.begin(), second.end());
    return leaves;
}

// Only the leaf's size matters here; its position is not passed on to the room.
model::Room roomFor(const Rect& leaf, int index, Rng& rng) {
    const auto draw = [&rng](int side) {
        // Two squares less than the leaf, held between minSide and maxSide; for a small leaf
        // minSide wins.
        const auto most = static_cast<int>(std::max<std::int64_t>(
            minSide, std::min<std::int64_t>(static_cast<std::int64_t>(side) - 2, maxSide)));
        const int count = most - minSide + 1;
        // With a single possible size no number is drawn, so the random sequence does not advance.
        return count >= 2 ? rng.nextInt(count) : 0;
    };
    const int dw = draw(leaf.w);
    const int dh = draw(leaf.h);
    std::string id = index == 0 ? std::string("entrance") : "room_" + std::to_string(index);
    return model::makeRoom(std::move(id), model::RoomSize{minSide + dw, minSide + dh}, std::nullopt,
                         model::RoomShape::Rectangular{});
}

std::vector<model::Connection> chainRooms(const std::vector<model::Room>& rooms) {
    std::vector<model::Connection> connections;
    for (std::size_t i = 1; i < rooms.size(); ++i)
        connections.push_back(model::makeConnection(rooms[i - 1].id, rooms[i].id, model::DoorSpec::defaultSpec,
                                                  std::nullopt, 1, std::nullopt));
    return connections;
}

model::DungeonMapSource::Manual generate(int rooms, std::optional<std::int64_t> seed) {
    // Only an outside caller can ask for more than a description allows; the area and the number of
    // rooms stay bounded.
    // Larger requests are treated as the most a description can ask for.
    const int count = std::min(rooms, model::DungeonLimits::maxRooms);
    Rng rng(seed.value_or(42));
    // Six squares of side per room, in unsigned arithmetic so that a negative count cannot overflow.
    const int side = static_cast<int>(static_cast<std::uint32_t>(6) * static_cast<std::uint32_t>(count));
    // A count below 2 gives one leaf, so a request for zero or fewer rooms still yields the
    // entrance.
    const std::vector<Rect> leaves = partition(Rect{0, 0, side, side}, count, rng);
    std::vector<model::Room> result;
    result.reserve(leaves.size());
    for (std::size_t i = 0; i < leaves.size(); ++i) result.push_back(roomFor(leaves[i], static_cast<int>(i), rng));
    // Has to run before result is moved from below, since it reads the room ids.
    std::vector<model::Connection> connections = chainRooms(result);
    return model::DungeonMapSource::Manual{std::move(result), std::move(connections)};
}

model::DungeonMapSource::Manual roomsAndConnections(const model::DungeonMapSource& source) {
    if (const auto* request = source.getIf<model::DungeonMapSource::Generated>())
        return generate(request->rooms, request->seed);
    return source.get<model::DungeonMapSource::Manual>();
}

model::DungeonMap withGeneratedRooms(model::DungeonMap map) {
    if (map.source.is<model::DungeonMapSource::Generated>()) map.source = roomsAndConnections(map.source);
    return map;
}

} // namespace quorvel::dungeon::DungeonGenerator
