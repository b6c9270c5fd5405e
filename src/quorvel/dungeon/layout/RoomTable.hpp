#pragma once
// Placed rooms by name with a spatial index, so the layout asks "which rooms are near this box"
// without walking every room. A later room of the same name replaces the earlier one.
#include "quorvel/dungeon/layout/RenderedMap.hpp"
#include "quorvel/dungeon/layout/SpatialIndex.hpp"

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace quorvel::dungeon {

class RoomTable {
public:
    RoomTable() = default;
    // A table holding copies of the rooms.
    explicit RoomTable(const std::vector<RenderedRoom>& rooms);
    // A table over rooms kept elsewhere: the vector must outlive the table and keep its rooms where
    // they are. Spares copying every room of a finished layout only to look them up.
    static RoomTable over(const std::vector<RenderedRoom>& rooms) { return RoomTable(rooms, Borrowed{}); }
    static RoomTable over(std::vector<RenderedRoom>&&) = delete;
    // Rooms are found by address: a copy would point into the original.
    RoomTable(const RoomTable&) = delete;
    RoomTable& operator=(const RoomTable&) = delete;

    void put(RenderedRoom room);
    const RenderedRoom* find(std::string_view name) const;
    // The room of that name; asking for a name that is not there is a caller error.
    const RenderedRoom& at(std::string_view name) const;
    bool contains(std::string_view name) const { return find(name) != nullptr; }
    std::size_t size() const { return byName_.size(); }

    // Calls test(room) on rooms whose rectangle, grown by half its own size on every side, touches
    // the box (each at most once per bucket, so possibly more than once) until one gives true.
    template <class Test> bool any(SpatialIndex::Box box, Test&& test) const {
        return index_.any(box, [&](std::size_t id) { return live_[id] && test(*rooms_[id]); });
    }
    // The distinct rooms near the box as above, in the order they were put.
    std::vector<const RenderedRoom*> near(SpatialIndex::Box box) const;

private:
    // Rooms of the usual 2 to 6 squares, grown by half, cover one to three buckets this size, and a
    // placement query around a candidate a few: fewer buckets to look up per query than with smaller
    // ones, and still few rooms in each. Only speed depends on it.
    static constexpr double BucketSize = 256.0;

    struct Borrowed {};
    RoomTable(const std::vector<RenderedRoom>& rooms, Borrowed);
    // Indexes a room that stays where it is.
    void add(const RenderedRoom& room);

    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
    };
    std::deque<RenderedRoom> owned_;  // the rooms put: stable addresses while rooms are added
    std::vector<const RenderedRoom*> rooms_;  // by id: owned or borrowed
    std::vector<bool> live_;
    std::unordered_map<std::string, std::size_t, NameHash, std::equal_to<>> byName_;
    SpatialIndex index_{BucketSize};
};

} // namespace quorvel::dungeon
