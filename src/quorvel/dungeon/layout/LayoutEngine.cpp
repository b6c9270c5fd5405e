// The layout driver: the order of the stages, the map-wide fields, notes, walls, stairways, free
// corridors, free doors and the map bounds.
#include "quorvel/dungeon/layout/LayoutEngineDetail.hpp"

#include "quorvel/model/GridPaths.hpp"
#include "quorvel/dungeon/generate/DungeonGenerator.hpp"
#include "quorvel/dungeon/layout/LabelArea.hpp"
#include "quorvel/dungeon/layout/LayoutConstants.hpp"
#include "quorvel/dungeon/layout/Passages.hpp"
#include "quorvel/dungeon/layout/PictureExtent.hpp"
#include "quorvel/dungeon/layout/WindowSpots.hpp"

#include "quorvel/support/Numbers.hpp"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

namespace quorvel::dungeon::LayoutEngine {

using support::Vec2;

using LayoutConstants::CellSize;
using LayoutConstants::MapMargin;

namespace {

// Sizes and widths below one square can reach the engine through its interface (the parser lets
// them through as written); they are taken as one square so no negative size or zero-wide room
// reaches the picture.
model::Room sanitised(model::Room room) {
    room.size.width = std::max(1, room.size.width);
    room.size.height = std::max(1, room.size.height);
    return room;
}

model::Connection sanitised(model::Connection c) {
    c.width = std::max(1, c.width);
    for (model::PathSegment& s : c.path)
        if (s.width) s.width = std::max(1, *s.width);
    return c;
}

Vec2 pixels(const model::GridPoint& p) { return Vec2{p.x * CellSize, p.y * CellSize}; }

void addLayer(std::vector<std::string>& out, std::unordered_set<std::string>& seen, const std::optional<std::string>& layer) {
    if (layer && seen.insert(*layer).second) out.push_back(*layer);
}

} // namespace

bool isValidConnection(const std::unordered_set<std::string_view>& roomIds, const model::Connection& connection) {
    return roomIds.contains(connection.from) && roomIds.contains(connection.to) && connection.from != connection.to;
}

std::optional<RenderedNote> layOutNote(const RoomsById& roomsByName, const model::Note& note) {
    const RenderedRoom* room = roomsByName.find(note.room);
    if (room == nullptr) return std::nullopt;
    return RenderedNote{*room, note.side, note.text, {}};
}

namespace {

struct Bounds {
    double x, y, width, height;
};

// Over the rooms (at least one), each grown by the map margin.
Bounds roomBounds(const std::vector<RenderedRoom>& rooms) {
    double minX = rooms.front().x - MapMargin, maxX = minX;
    double minY = rooms.front().y - MapMargin, maxY = minY;
    for (const RenderedRoom& r : rooms) {
        for (double v : {r.x - MapMargin, r.x + r.width + MapMargin}) {
            minX = std::min(minX, v);
            maxX = std::max(maxX, v);
        }
        for (double v : {r.y - MapMargin, r.y + r.height + MapMargin}) {
            minY = std::min(minY, v);
            maxY = std::max(maxY, v);
        }
    }
    return Bounds{minX, minY, maxX - minX, maxY - minY};
}

// The squares a corridor between two rooms adds at the least, whatever shape it is routed in: its
// pieces reach across the gaps between the rooms' boxes, along x and along y, but for a piece of a
// pixel or less that is left out on each side.
std::int64_t leastCorridorSquares(const RenderedRoom& a, const RenderedRoom& b) {
    constexpr double slack = 4.0;
    const double gapX = std::max({0.0, b.x - (a.x + a.width), a.x - (b.x + b.width)});
    const double gapY = std::max({0.0, b.y - (a.y + a.height), a.y - (b.y + b.height)});
    const double px = std::max(0.0, gapX - slack) + std::max(0.0, gapY - slack);
    return support::saturateToInt64(std::floor(px / CellSize));
}

// Placement routes every corridor between two pinned rooms before any room is drawn. Those rooms and
// corridors stay as they are in the finished map, so the rooms, their bounds and the least squares of
// those corridors count no more than the finished map will: beyond the limit, nothing is routed.
bool pinnedWithin(const std::vector<model::Room>& rooms, const std::vector<model::Connection>& connections,
                  DrawnExtent extent) {
    std::unordered_map<std::string, int> idCount;
    for (const model::Room& r : rooms) ++idCount[r.id];
    std::vector<RenderedRoom> pinned;
    std::unordered_map<std::string, std::size_t> pinnedById;
    for (const model::Room& r : rooms) {
        if (!r.position) continue;
        // A repeated id may take another room's place: only rooms of their own id count.
        if (idCount[r.id] == 1) pinnedById.emplace(r.id, pinned.size());
        pinned.push_back(roomRect(r, gridToCentre(r, *r.position)));
    }
    if (pinned.empty()) return true;
    const Bounds bounds = roomBounds(pinned);
    extent.add(bounds.width, bounds.height);
    for (const RenderedRoom& r : pinned) extent.add(r.width, r.height);
    for (const model::Connection& c : connections) {
        if (extent.exceeded()) return false;
        const auto a = pinnedById.find(c.from), b = pinnedById.find(c.to);
        // A corridor along a path goes where its path says.
        if (a == pinnedById.end() || b == pinnedById.end() || !c.path.empty()) continue;
        extent.addSquares(leastCorridorSquares(pinned[a->second], pinned[b->second]));
    }
    return !extent.exceeded();
}

} // namespace

RenderedMap fitBounds(RenderedMap map) {
    if (map.rooms.empty()) return map;
    const Bounds b = roomBounds(map.rooms);
    map.x = b.x;
    map.y = b.y;
    map.width = b.width;
    map.height = b.height;
    return map;
}

RenderedMap placeAndRoute(const std::vector<model::Room>& rooms, const std::vector<model::Connection>& connections,
                          model::MapType mapType, std::optional<model::LabelStyle> labels,
                          std::optional<model::BackgroundStyle> background, const std::vector<model::Note>& notes) {
    DrawnExtent unbounded(INT64_MAX);
    return *placeAndRoute(rooms, connections, mapType, labels, background, notes, unbounded);
}

std::optional<RenderedMap> placeAndRoute(const std::vector<model::Room>& givenRooms,
                                         const std::vector<model::Connection>& connections, model::MapType mapType,
                                         std::optional<model::LabelStyle> labels,
                                         std::optional<model::BackgroundStyle> background,
                                         const std::vector<model::Note>& notes, DrawnExtent& extent) {
    const bool building = mapType == model::MapType::Building;
    RenderedMap base = EmptyRenderedMap;
    base.mapType = mapType;
    base.labelStyle = labels.value_or(building ? model::LabelStyle::Inline : model::LabelStyle::Legend);
    base.background = background.value_or(building ? model::BackgroundStyle::Plain : model::BackgroundStyle::Hatch);
    if (givenRooms.empty()) return base;

    std::vector<model::Room> rooms;
    rooms.reserve(givenRooms.size());
    for (const model::Room& r : givenRooms) rooms.push_back(sanitised(r));
    std::unordered_set<std::string_view> roomIds;
    roomIds.reserve(rooms.size());
    for (const model::Room& r : rooms) roomIds.insert(r.id);

    // A skipped connection still uses up its number.
    std::vector<model::Connection> kept;
    std::vector<int> numbers;
    for (std::size_t i = 0; i < connections.size(); ++i) {
        if (!isValidConnection(roomIds, connections[i])) continue;
        kept.push_back(sanitised(connections[i]));
        numbers.push_back(listNumber(i));
    }

    if (!pinnedWithin(rooms, kept, extent)) return std::nullopt;
    const std::vector<Vec2> centres = placeRoomCentres(rooms, kept);
    std::vector<RenderedRoom> rendered;
    rendered.reserve(rooms.size());
    for (std::size_t i = 0; i < rooms.size(); ++i) rendered.push_back(roomRect(rooms[i], centres[i]));
    // The map's final bounds hold those of its rooms, so these count no more than the whole map will.
    const Bounds bounds = roomBounds(rendered);
    extent.add(bounds.width, bounds.height);
    for (const RenderedRoom& r : rendered) extent.add(r.width, r.height);
    if (extent.exceeded()) return std::nullopt;
    // Where each drawn label goes is settled with its room; a hidden label needs no place.
    for (RenderedRoom& r : rendered)
        if (r.labelStyle.value_or(base.labelStyle) != model::LabelStyle::Hidden) r.labelArea = labelArea(r);
    // Over the rooms where they are: they stay in place until the map takes them below.
    const RoomsById roomsByName = RoomTable::over(rendered);
    FixedIds fixedIds;
    for (const model::Room& r : rooms)
        if (r.position) fixedIds.insert(r.id);

    std::vector<RenderedCorridor> corridors;
    corridors.reserve(kept.size());
    std::vector<RenderedDoor> doors;
    doors.reserve(kept.size() * 2);
    for (std::size_t i = 0; i < kept.size(); ++i) {
        LaidOutConnection laid = layOutConnection(kept[i], numbers[i], roomsByName, fixedIds);
        for (const CorridorRect& piece : laid.corridor.rects) extent.add(piece.w, piece.h);
        if (extent.exceeded()) return std::nullopt;
        corridors.push_back(std::move(laid.corridor));
        for (RenderedDoor& d : laid.doors) doors.push_back(std::move(d));
    }
    std::vector<RenderedNote> renderedNotes;
    for (const model::Note& n : notes)
        if (auto note = layOutNote(roomsByName, n)) renderedNotes.push_back(std::move(*note));

    base.rooms = std::move(rendered);
    base.corridors = std::move(corridors);
    base.doors = std::move(doors);
    base.notes = std::move(renderedNotes);
    return fitBounds(std::move(base));
}

RenderedWall layOutWall(const std::vector<std::string>& roomIds, const model::ThickWall& wall, int index) {
    RenderedWall w;
    w.points.reserve(wall.outline.size());
    for (const model::GridPoint& p : wall.outline) w.points.push_back(pixels(p));
    w.layer = wall.layer;
    w.index = index;
    const std::size_t before = wall.roomsBefore < 0 ? 0 : static_cast<std::size_t>(wall.roomsBefore);
    for (std::size_t i = before; i < roomIds.size(); ++i) w.roomsAfter.insert(roomIds[i]);
    return w;
}

RenderedStairway layOutStairway(const model::Stairway& stairway, int index) {
    RenderedStairway s;
    s.points.reserve(stairway.points.size());
    for (const model::GridPoint& p : stairway.points) s.points.push_back(pixels(p));
    s.up = stairway.up;
    s.layer = stairway.layer;
    s.index = index;
    return s;
}

RenderedFreeCorridor layOutFreeCorridor(const model::FreeCorridor& corridor, int index) {
    return RenderedFreeCorridor{corridor.path, corridor.layer, index, corridor.climb};
}

std::array<Vec2, 2> doorEnds(const RenderedDoor& door) {
    const double half = door.span / 2;
    if (door.angle == 90.0) return {Vec2{door.at.x, door.at.y - half}, Vec2{door.at.x, door.at.y + half}};
    return {Vec2{door.at.x - half, door.at.y}, Vec2{door.at.x + half, door.at.y}};
}

namespace {

// The free elements of a map laid out, each list numbered from 0 in description order.
struct LaidOutExtras {
    std::vector<RenderedWall> walls;
    std::vector<RenderedStairway> stairways;
    std::vector<RenderedFreeCorridor> freeCorridors;
    std::vector<RenderedDoor> freeDoors;
};

// The ids of the rooms the description declares, in order; none for a request for generated rooms,
// whose rooms come from no statement.
std::vector<std::string> declaredRoomIds(const model::DungeonMap& source) {
    std::vector<std::string> roomIds;
    if (const auto* manual = source.source.getIf<model::DungeonMapSource::Manual>())
        for (const model::Room& r : manual->rooms) roomIds.push_back(r.id);
    return roomIds;
}

LaidOutExtras layOutExtras(const model::MapExtras& extras, const std::vector<std::string>& roomIds) {
    LaidOutExtras out;
    for (std::size_t i = 0; i < extras.walls.size(); ++i)
        out.walls.push_back(layOutWall(roomIds, extras.walls[i], listNumber(i)));
    for (std::size_t i = 0; i < extras.stairways.size(); ++i)
        out.stairways.push_back(layOutStairway(extras.stairways[i], listNumber(i)));
    for (std::size_t i = 0; i < extras.corridors.size(); ++i)
        out.freeCorridors.push_back(layOutFreeCorridor(extras.corridors[i], listNumber(i)));
    for (std::size_t i = 0; i < extras.doors.size(); ++i)
        out.freeDoors.push_back(numberFreeDoor(extras.doors[i], listNumber(i)));
    return out;
}

// The declared layers, then those the elements use (rooms, corridors, walls, stairways, free doors,
// free corridors, each in order), each name once. Connection and passage-end doors add none.
std::vector<std::string> layerNames(const std::vector<model::LayerSpec>& declared, const RenderedMap& map,
                                    const LaidOutExtras& extras) {
    std::vector<std::string> layers;
    std::unordered_set<std::string> seen;
    for (const model::LayerSpec& l : declared) addLayer(layers, seen, l.name);
    for (const RenderedRoom& r : map.rooms) addLayer(layers, seen, r.layer);
    for (const RenderedCorridor& c : map.corridors) addLayer(layers, seen, c.layer);
    for (const RenderedWall& w : extras.walls) addLayer(layers, seen, w.layer);
    for (const RenderedStairway& s : extras.stairways) addLayer(layers, seen, s.layer);
    for (const RenderedDoor& d : extras.freeDoors) addLayer(layers, seen, d.layer);
    for (const RenderedFreeCorridor& c : extras.freeCorridors) addLayer(layers, seen, c.layer);
    return layers;
}

// The points the map's bounds must hold besides its rooms: the corners of walls and stairways, the
// extremes of each free corridor and the ends of each free door's opening.
std::vector<Vec2> extraPoints(const LaidOutExtras& extras) {
    std::vector<Vec2> points;
    for (const RenderedWall& w : extras.walls) points.insert(points.end(), w.points.begin(), w.points.end());
    for (const RenderedStairway& s : extras.stairways) points.insert(points.end(), s.points.begin(), s.points.end());
    // The squares of one path form one connected piece, so the extremes of its outline are those of
    // its boxes: the corners of their common box give the same bounds without listing every square.
    for (const RenderedFreeCorridor& c : extras.freeCorridors) {
        const std::vector<model::GridPaths::Box> boxes = model::GridPaths::boxes(c.path);
        if (boxes.empty()) continue;
        model::GridPaths::Box all = boxes.front();
        for (const model::GridPaths::Box& b : boxes) {
            all.x0 = std::min(all.x0, b.x0);
            all.y0 = std::min(all.y0, b.y0);
            all.x1 = std::max(all.x1, b.x1);
            all.y1 = std::max(all.y1, b.y1);
        }
        points.push_back(pixels({static_cast<double>(all.x0), static_cast<double>(all.y0)}));
        points.push_back(pixels({static_cast<double>(all.x1), static_cast<double>(all.y1)}));
    }
    for (const RenderedDoor& d : extras.freeDoors)
        for (const Vec2& p : doorEnds(d)) points.push_back(p);
    return points;
}

// The map's bounds grown to hold every point with the map margin around it. The room bounds already
// hold their margin, so they are taken as they are; without rooms the points alone give the bounds.
void growBounds(RenderedMap& map, const std::vector<Vec2>& points) {
    if (points.empty()) return;
    double minX = points.front().x - MapMargin, maxX = minX, minY = points.front().y - MapMargin, maxY = minY;
    const auto take = [](double& lo, double& hi, double v) {
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    };
    for (const Vec2& p : points) {
        take(minX, maxX, p.x - MapMargin);
        take(minX, maxX, p.x + MapMargin);
        take(minY, maxY, p.y - MapMargin);
        take(minY, maxY, p.y + MapMargin);
    }
    if (!map.rooms.empty()) {
        take(minX, maxX, map.x);
        take(minX, maxX, map.x + map.width);
        take(minY, maxY, map.y);
        take(minY, maxY, map.y + map.height);
    }
    map.x = minX;
    map.y = minY;
    map.width = maxX - minX;
    map.height = maxY - minY;
}

} // namespace

RenderedMap addExtras(RenderedMap map, const model::DungeonMap& source) {
    const model::MapExtras& extras = source.extras;
    LaidOutExtras laid = layOutExtras(extras, declaredRoomIds(source));
    std::vector<std::string> layers = layerNames(extras.layers, map, laid);
    growBounds(map, extraPoints(laid));

    for (RenderedDoor& d : laid.freeDoors) map.doors.push_back(std::move(d));
    map.walls = std::move(laid.walls);
    map.stairways = std::move(laid.stairways);
    map.freeCorridors = std::move(laid.freeCorridors);
    map.layers = std::move(layers);
    map.layerOpacity.clear();
    for (const model::LayerSpec& l : extras.layers) map.layerOpacity[l.name] = l.opacity;  // the later wins
    map.compass = source.meta.compass;
    map.scale = source.meta.scale;
    map.coords = source.meta.coords;
    // Passage-end doors come last: they are found against everything else laid out.
    for (RenderedDoor& d : Passages::endDoors(map, extras.corridors)) map.doors.push_back(std::move(d));
    map.passages = Passages::layerNetworks(map);
    return map;
}

RenderedMap layout(const model::DungeonMap& map) {
    DrawnExtent unbounded(INT64_MAX);
    return *layout(map, unbounded);
}

std::optional<RenderedMap> layout(const model::DungeonMap& map, DrawnExtent& extent) {
    // A map handed over with its request for generated rooms still (the run expands it first, with
    // withGeneratedRooms) gets the same rooms here, but its extras are laid out against the map as
    // given: the generated rooms come from no room statement, so no free wall counts them among the
    // rooms declared after it, and no wall cuts them.
    // Rooms the description lists are read where they are; only a request is expanded into a copy.
    std::optional<model::DungeonMapSource::Manual> generated;
    const auto* listed = map.source.getIf<model::DungeonMapSource::Manual>();
    if (!listed) generated = dungeon::DungeonGenerator::roomsAndConnections(map.source);
    const model::DungeonMapSource::Manual& manual = listed ? *listed : *generated;
    std::optional<RenderedMap> placed = placeAndRoute(manual.rooms, manual.connections, map.meta.mapType,
                                                      map.meta.labels, map.meta.background, map.notes, extent);
    if (!placed) return std::nullopt;
    // Windows come after every door, the passage-end doors included, as they keep clear of them; the
    // picture's extent once the map's box is final.
    return withPicture(withWindowSpots(addExtras(std::move(*placed), map)));
}

} // namespace quorvel::dungeon::LayoutEngine
