/*
 * Keeps rooms under running ids that tie together the name map, the pointer list, the live flags
 * and the spatial index. Both constructors and put end in add, which assigns the next id; lookups
 * go from a name or a box to an id and then to the room.
 */
#include "quorvel/dungeon/layout/RoomTable.hpp"

#include <stdexcept>

namespace quorvel::dungeon {

RoomTable::RoomTable(const std::vector<RenderedRoom>& rooms) {
    for (const RenderedRoom& r : rooms) put(r);
}

RoomTable::RoomTable(const std::vector<RenderedRoom>& rooms, Borrowed) {
    rooms_.reserve(rooms.size());
    live_.reserve(rooms.size());
    byName_.reserve(rooms.size());
    for (const RenderedRoom& r : rooms) add(r);
}

void RoomTable::put(RenderedRoom room) {
    // The copy must be in the deque before it is indexed, because add keeps its address.
    owned_.push_back(std::move(room));
    add(owned_.back());
}

void RoomTable::add(const RenderedRoom& room) {
    const std::size_t id = rooms_.size();
    const auto it = byName_.find(std::string_view(room.name));
    if (it != byName_.end()) {
        // The replaced room keeps its id and its place in the index; this flag is what hides it
        // from box queries. The new room counts as put last.
        live_[it->second] = false;
        it->second = id;
    } else {
        byName_.emplace(room.name, id);
    }
    // Grown by half the room's size: the overlap test of placement reaches that far.
    const double hw = room.width < 0 ? -room.width : room.width;
    const double hh = room.height < 0 ? -room.height : room.height;
    index_.insert(id, SpatialIndex::Box{room.x - hw / 2, room.y - hh / 2, room.x + room.width + hw / 2,
                                        room.y + room.height + hh / 2});
    rooms_.push_back(&room);
    live_.push_back(true);
}

const RenderedRoom* RoomTable::find(std::string_view name) const {
    const auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : rooms_[it->second];
}

const RenderedRoom& RoomTable::at(std::string_view name) const {
    const RenderedRoom* r = find(name);
    if (!r) throw std::out_of_range("no room named " + std::string(name));
    return *r;
}

std::vector<const RenderedRoom*> RoomTable::near(SpatialIndex::Box box) const {
    std::vector<const RenderedRoom*> out;
    for (std::size_t id : index_.near(box))
        if (live_[id]) out.push_back(rooms_[id]);
    return out;
}

} // namespace quorvel::dungeon
