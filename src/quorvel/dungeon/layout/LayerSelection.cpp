/*
 * Copies the laid-out map, refills its element lists with what passes the layer test, then derives
 * passages, window spots and the picture from the reduced copy. Rooms go first, because the names
 * collected from them decide which corridors, doors and notes stay.
 */
#include "quorvel/dungeon/layout/LayerSelection.hpp"

#include "quorvel/dungeon/layout/Passages.hpp"
#include "quorvel/dungeon/layout/PictureExtent.hpp"
#include "quorvel/dungeon/layout/WindowSpots.hpp"

#include <unordered_set>

namespace quorvel::dungeon {

namespace {

// With an empty set, only elements without a layer pass.
bool layerPasses(const std::optional<std::string>& layer, const LayerSet& set) {
    return !layer || set.contains(*layer);
}

} // namespace


RenderedMap filterLayers(const RenderedMap& map, const LayerSet& set) {
    RenderedMap out = map;
    out.rooms.clear();
    std::unordered_set<std::string> kept;
    for (const auto& room : map.rooms) {
        if (!layerPasses(room.layer, set)) continue;
        out.rooms.push_back(room);
        kept.insert(room.name);
    }
    out.corridors.clear();
    for (const auto& corridor : map.corridors) {
        // With only "a" chosen, a corridor without a layer from a room on "a" to one on "b" is
        // dropped, as "b" leaves no name in kept.
        if (layerPasses(corridor.layer, set) && kept.contains(corridor.from) && kept.contains(corridor.to))
            out.corridors.push_back(corridor);
    }
    out.doors.clear();
    for (const auto& door : map.doors) {
        if (!layerPasses(door.layer, set)) continue;
        // An empty fromRoom marks a door tied to no room pair, so its layer alone decides.
        if (door.fromRoom.empty() || (kept.contains(door.fromRoom) && kept.contains(door.toRoom)))
            out.doors.push_back(door);
    }
    out.notes.clear();
    for (const auto& note : map.notes) {
        if (kept.contains(note.room.name)) out.notes.push_back(note);
    }
    out.walls.clear();
    for (const auto& wall : map.walls) {
        if (layerPasses(wall.layer, set)) out.walls.push_back(wall);
    }
    out.stairways.clear();
    for (const auto& stairway : map.stairways) {
        if (layerPasses(stairway.layer, set)) out.stairways.push_back(stairway);
    }
    out.freeCorridors.clear();
    for (const auto& corridor : map.freeCorridors) {
        if (layerPasses(corridor.layer, set)) out.freeCorridors.push_back(corridor);
    }
    // Must follow the refilling above, since it reads the reduced lists in out.
    out.passages = Passages::layerNetworks(out);
    return withPicture(withWindowSpots(std::move(out)));
}

} // namespace quorvel::dungeon
