#pragma once
// The laid-out dungeon in pixels (x to the right, y downward): the layout engine's output and the
// dungeon renderer's input. One grid square is LayoutConstants::CellSize pixels.
#include "quorvel/model/DungeonMap.hpp"
#include "quorvel/model/GridPoint.hpp"
#include "quorvel/model/MapRecords.hpp"
#include "quorvel/model/ModelEnums.hpp"
#include "quorvel/dungeon/layout/PassageNetwork.hpp"
#include "quorvel/support/Vec2.hpp"

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace quorvel::dungeon {

using support::Vec2;

// The box a room's label is centred in (px).
struct LabelArea {
    double x = 0.0;
    double y = 0.0;
    double width = 0.0;
    double height = 0.0;

    bool operator==(const LabelArea&) const = default;
};

// A placed room; also a routed corridor seen as a room ("corridor#" + index, label "").
struct RenderedRoom {
    std::string name;
    std::string label;
    double x = 0.0;
    double y = 0.0;
    double width = 0.0;
    double height = 0.0;
    model::RoomShape shape;
    std::vector<model::RoomFeature> features;
    std::optional<std::string> layer;
    std::vector<model::PathSegment> contour;  // grid units, unchanged
    std::optional<model::LabelStyle> labelStyle;
    std::vector<Vec2> outline;  // absolute map pixels
    // Where the label goes when the room's box will not do (an outline room); absent: the room's box.
    std::optional<LabelArea> labelArea;
    // Where each window feature sits along its wall (an x on a North or South wall, a y on East or
    // West), in the order of the windows among the features: clear of the doors in that wall.
    std::vector<double> windowSpots;

    // The outline when there is one; else the contour walk of a Custom room (one more point than
    // segments, not closed); else empty.
    std::vector<Vec2> polygon() const;
    // The spot of the room's window-th window (from 0), which sits on the given side; the middle of
    // that wall when no spot was settled for it (a room built by hand), as for a room without doors.
    double windowSpot(std::size_t window, model::WallSide side) const;

    bool operator==(const RenderedRoom&) const = default;
};

// One axis-aligned piece of a corridor.
struct CorridorRect {
    double x = 0.0;
    double y = 0.0;
    double w = 0.0;
    double h = 0.0;
    bool horizontal = false;  // runs along x
    bool jog = false;         // the cross piece of a Z-shaped corridor

    bool operator==(const CorridorRect&) const = default;
};

// A routed connection.
struct RenderedCorridor {
    std::string from;
    std::string to;
    model::DoorType doorType = model::DoorType::Open;
    std::vector<CorridorRect> rects;  // may be empty
    std::optional<std::string> layer;
    int index = 0;  // the connection's number in the description, from 0
    std::vector<model::RoomFeature> features;
    std::vector<double> windowSpots;  // as a room's, for the windows among the features

    static constexpr const char* namePrefix = "corridor#";

    // The corridor as a rectangular room over its pieces' box, edges within 5 px of a grid line
    // snapped onto it. Meant for corridors with at least one piece.
    RenderedRoom toRoom() const;

    bool operator==(const RenderedCorridor&) const = default;
};

// A door set into a wall.
struct RenderedDoor {
    Vec2 at;  // centre of the opening
    model::DoorType doorType = model::DoorType::Open;
    double angle = 0.0;   // 0: opening along x; 90: along y
    double span = 0.0;    // length of the opening
    model::DoorSwing swing = model::DoorSwing::Default;
    double facing = 1.0;  // +1 toward larger coordinates across the wall, -1 toward smaller
    std::string fromRoom; // "" for free doors and passage-end doors
    std::string toRoom;
    std::optional<std::string> layer;
    int connectionIndex = -1;
    int freeDoorIndex = -1;
    std::optional<std::pair<int, bool>> passageEnd;  // (free corridor index, at its from end)
    bool doubleLeaf = false;

    bool operator==(const RenderedDoor&) const = default;
};

// A free-standing thick wall.
struct RenderedWall {
    std::vector<Vec2> points;
    std::optional<std::string> layer;
    int index = 0;
    std::set<std::string> roomsAfter;  // ids of the rooms declared after the wall

    // The wall's box overlaps the room's without lying inside it, and the room comes after the wall.
    bool cuts(const RenderedRoom& room) const;

    bool operator==(const RenderedWall&) const = default;
};

// A free stairway.
struct RenderedStairway {
    std::vector<Vec2> points;
    model::WallSide up = model::WallSide::North;
    std::optional<std::string> layer;
    int index = 0;

    bool operator==(const RenderedStairway&) const = default;
};

// Where a note stands (px): its box, the lines its text is wrapped into, and the leader line from
// the room's wall (anchor) to the middle of the box edge that faces the room (attach).
struct NoteBox {
    double x = 0.0;
    double y = 0.0;
    double width = 0.0;
    double height = 0.0;
    std::vector<std::string> lines;
    Vec2 anchor;
    Vec2 attach;

    bool operator==(const NoteBox&) const = default;
};

// A note beside a placed room.
struct RenderedNote {
    RenderedRoom room;
    model::WallSide side = model::WallSide::North;
    std::string text;
    NoteBox box;  // settled by withPicture

    bool operator==(const RenderedNote&) const = default;
};

// A box of whole pixels, each value cut toward zero and held within 64 bits.
struct PixelBox {
    std::int64_t minX = 0;
    std::int64_t minY = 0;
    std::int64_t width = 0;
    std::int64_t height = 0;

    bool operator==(const PixelBox&) const = default;
};

// A corridor drawn square by square (grid units).
struct RenderedFreeCorridor {
    model::GridPath path;
    std::optional<std::string> layer;
    int index = 0;
    std::optional<bool> climb;

    // The climb value when given; true when absent.
    bool climbsUp() const;

    bool operator==(const RenderedFreeCorridor&) const = default;
};

// The laid-out map.
struct RenderedMap {
    std::vector<RenderedRoom> rooms;
    std::vector<RenderedCorridor> corridors;
    std::vector<RenderedDoor> doors;  // connection doors, free doors, passage-end doors
    double x = 0.0;
    double y = 0.0;
    double width = 400.0;
    double height = 300.0;
    model::MapType mapType = model::MapType::Dungeon;
    model::LabelStyle labelStyle = model::LabelStyle::Legend;
    model::BackgroundStyle background = model::BackgroundStyle::Hatch;
    // Beside their rooms in the order they are stacked and drawn: by room name, then side name (both
    // in character code order), then as the description lists them.
    std::vector<RenderedNote> notes;
    std::vector<RenderedWall> walls;
    std::vector<RenderedStairway> stairways;
    std::vector<RenderedFreeCorridor> freeCorridors;
    std::vector<std::string> layers;
    std::map<std::string, double> layerOpacity;
    std::optional<model::Compass> compass;
    std::optional<model::MapScale> scale;
    bool coords = false;
    // The passages of the free corridors of each layer (the unlayered ones under no name), laid out
    // against the rooms and corridor pieces of the same layer, as each layer is drawn in a group of
    // its own. Only layers with free corridors have an entry.
    std::map<std::optional<std::string>, Passages::Network> passages;
    // What the picture takes (settled by withPicture): the plan is the map's box with the frame's
    // margin around it and the legend's rows below it; the picture is the plan grown over every note.
    PixelBox plan;
    PixelBox picture;

    // The passages of one layer; none when it has no free corridors.
    const Passages::Network& passagesOf(const std::optional<std::string>& layer) const;
    // The rooms, then every corridor that has pieces seen as a room, in order.
    std::vector<RenderedRoom> allRooms() const;

    bool operator==(const RenderedMap&) const = default;
};

} // namespace quorvel::dungeon
