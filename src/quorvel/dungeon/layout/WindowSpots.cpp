#include "quorvel/dungeon/layout/WindowSpots.hpp"

#include "quorvel/dungeon/layout/FeatureGeometry.hpp"
#include "quorvel/dungeon/layout/LayoutEngineDetail.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quorvel::dungeon {

namespace {

bool hasWindow(const std::vector<model::RoomFeature>& features) {
    return std::any_of(features.begin(), features.end(),
                       [](const model::RoomFeature& f) { return f.is<model::RoomFeature::Window>(); });
}

// The doors of one layer that can block a window on a room's walls: those within the room's box or
// 1 px around it, in map order. The doors are kept sorted by x, so each room looks only at the ones
// in its columns.
class DoorsNearRooms {
public:
    explicit DoorsNearRooms(std::vector<RenderedDoor> doorsOfLayer) : doors_(std::move(doorsOfLayer)) {
        for (std::size_t i = 0; i < doors_.size(); ++i) {
            if (std::isfinite(doors_[i].at.x) && std::isfinite(doors_[i].at.y)) byX_.push_back(i);
        }
        std::stable_sort(byX_.begin(), byX_.end(),
                         [&](std::size_t a, std::size_t b) { return doors_[a].at.x < doors_[b].at.x; });
    }

    std::vector<RenderedDoor> near(const RenderedRoom& room) const {
        const double x0 = room.x - 1, x1 = room.x + room.width + 1, y0 = room.y - 1, y1 = room.y + room.height + 1;
        const auto first = std::lower_bound(byX_.begin(), byX_.end(), x0,
                                            [&](std::size_t i, double x) { return doors_[i].at.x < x; });
        std::vector<std::size_t> picked;
        for (auto it = first; it != byX_.end() && doors_[*it].at.x <= x1; ++it) {
            if (doors_[*it].at.y >= y0 && doors_[*it].at.y <= y1) picked.push_back(*it);
        }
        std::sort(picked.begin(), picked.end());
        std::vector<RenderedDoor> out;
        out.reserve(picked.size());
        for (std::size_t i : picked) out.push_back(doors_[i]);
        return out;
    }

private:
    std::vector<RenderedDoor> doors_;
    std::vector<std::size_t> byX_;
};

// The spots of the room's windows, in order, clear of the given doors.
std::vector<double> spotsOf(const RenderedRoom& room, const std::vector<RenderedDoor>& doors) {
    std::vector<double> spots;
    for (const model::RoomFeature& feature : room.features) {
        if (const auto* window = feature.getIf<model::RoomFeature::Window>())
            spots.push_back(LayoutEngine::freeSpotOnWall(room, window->side, doors, FeatureGeometry::slotLength));
    }
    return spots;
}

} // namespace

RenderedMap withWindowSpots(RenderedMap map) {
    // The doors sorted into their layers in one pass, each layer indexed when a room of that layer
    // first needs it.
    std::map<std::optional<std::string>, std::vector<RenderedDoor>> doorsOfLayer;
    for (const RenderedDoor& door : map.doors) doorsOfLayer[door.layer].push_back(door);
    std::map<std::optional<std::string>, DoorsNearRooms> doorsByLayer;
    const auto spots = [&](const RenderedRoom& room) {
        auto it = doorsByLayer.find(room.layer);
        if (it == doorsByLayer.end()) {
            auto doors = doorsOfLayer.find(room.layer);
            it = doorsByLayer
                     .emplace(room.layer, DoorsNearRooms(doors == doorsOfLayer.end() ? std::vector<RenderedDoor>{}
                                                                                      : std::move(doors->second)))
                     .first;
        }
        return spotsOf(room, it->second.near(room));
    };
    for (RenderedRoom& room : map.rooms) {
        room.windowSpots.clear();
        if (hasWindow(room.features)) room.windowSpots = spots(room);
    }
    // A corridor with pieces is drawn as a room over them (RenderedCorridor::toRoom).
    for (RenderedCorridor& corridor : map.corridors) {
        corridor.windowSpots.clear();
        if (!corridor.rects.empty() && hasWindow(corridor.features)) corridor.windowSpots = spots(corridor.toRoom());
    }
    return map;
}

} // namespace quorvel::dungeon
