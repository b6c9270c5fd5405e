#pragma once
// The parsed form of a dungeon or building description: plain immutable values in the description's
// own units (squares, grid points, degrees). They check nothing; the parser establishes every
// invariant. Completing a record always makes a new copy.
#include "quorvel/model/GridPoint.hpp"
#include "quorvel/model/MapRecords.hpp"
#include "quorvel/model/ModelEnums.hpp"

#include <climits>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace quorvel::model {

// Width and height of a room in squares.
struct RoomSize {
    int width = 0;
    int height = 0;

    bool operator==(const RoomSize&) const = default;
};

// One straight step of a contour or a connection path; width absent: the connection's width.
struct PathSegment {
    WallSide direction = WallSide::North;
    int length = 0;
    std::optional<int> width;

    bool operator==(const PathSegment&) const = default;
};

// A feature inside a room, or an item on a connection. Rotation is in degrees, 0 to 359.
struct RoomFeature {
    struct Icon {
        std::string set;  // the icon set the reference's alias stands for
        std::string name;
        FeatureSize size = FeatureSize::unit;
        FeaturePosition position;
        int rotation = 0;
        bool operator==(const Icon&) const = default;
    };
    struct Ladder {
        StairDir direction = StairDir::Up;
        FeaturePosition position;
        int rotation = 0;
        bool operator==(const Ladder&) const = default;
    };
    struct SpiralStairs {
        StairDir direction = StairDir::Up;
        FeaturePosition position;
        int rotation = 0;
        bool operator==(const SpiralStairs&) const = default;
    };
    struct Stairs {
        StairDir direction = StairDir::Up;
        WallSide side = WallSide::North;
        FeaturePosition position;
        int rotation = 0;
        bool operator==(const Stairs&) const = default;
    };
    struct Window {
        WallSide side = WallSide::North;
        bool operator==(const Window&) const = default;
    };
    using Case = std::variant<Icon, Ladder, SpiralStairs, Stairs, Window>;

    Case value;

    RoomFeature() = default;
    template <class C>
        requires(!std::is_same_v<std::remove_cvref_t<C>, RoomFeature> && std::is_constructible_v<Case, C>)
    RoomFeature(C&& c) : value(std::forward<C>(c)) {}

    bool operator==(const RoomFeature&) const = default;
    template <class C> bool is() const { return std::holds_alternative<C>(value); }
    template <class C> const C& get() const { return std::get<C>(value); }
    template <class C> const C* getIf() const { return std::get_if<C>(&value); }
};

// The door at one end of a connection or free corridor. wall absent: the layout chooses.
struct DoorSpec {
    std::optional<WallSide> wall;
    DoorType doorType = DoorType::Open;
    DoorSwing swing = DoorSwing::Default;
    int position = 0;
    bool doubleLeaf = false;

    // The shared default door: no wall, Open, Default, 0, single leaf (equal to DoorSpec{}).
    static const DoorSpec defaultSpec;

    bool operator==(const DoorSpec&) const = default;
};
inline const DoorSpec DoorSpec::defaultSpec{};

struct Room {
    std::string id;
    RoomSize size;
    std::optional<std::string> label;
    RoomShape shape;
    std::vector<RoomFeature> features;  // grouped by kind: stairs, spiral stairs, ladders, windows, icons
    std::optional<std::string> layer;
    std::vector<PathSegment> contour;
    std::optional<GridPos> position;
    std::optional<LabelStyle> labelStyle;
    std::vector<GridPoint> outline;

    bool operator==(const Room&) const = default;
};

// A room from its fields in declared order; those after the shape may be left out (empty or absent).
inline Room makeRoom(std::string id, RoomSize size, std::optional<std::string> label, RoomShape shape,
                     std::vector<RoomFeature> features = {}, std::optional<std::string> layer = std::nullopt,
                     std::vector<PathSegment> contour = {}, std::optional<GridPos> position = std::nullopt,
                     std::optional<LabelStyle> labelStyle = std::nullopt, std::vector<GridPoint> outline = {}) {
    return Room{std::move(id),         std::move(size),     std::move(label),   std::move(shape),
                std::move(features),   std::move(layer),    std::move(contour), std::move(position),
                std::move(labelStyle), std::move(outline)};
}

// A connection between two rooms; toDoor absent: the `to` end uses fromDoor.
struct Connection {
    std::string from;
    std::string to;
    DoorSpec fromDoor;
    std::optional<DoorSpec> toDoor;
    int width = 1;
    std::optional<int> length;
    std::vector<PathSegment> path;
    std::optional<WallSide> direction;
    std::optional<std::string> layer;
    std::vector<RoomFeature> items;  // stairs, spiral stairs, ladders, icons

    bool operator==(const Connection&) const = default;
};

// A connection from its fields in declared order; those after the length may be left out (empty or absent).
inline Connection makeConnection(std::string from, std::string to, DoorSpec fromDoor, std::optional<DoorSpec> toDoor,
                                 int width, std::optional<int> length, std::vector<PathSegment> path = {},
                                 std::optional<WallSide> direction = std::nullopt,
                                 std::optional<std::string> layer = std::nullopt, std::vector<RoomFeature> items = {}) {
    return Connection{std::move(from),  std::move(to),     std::move(fromDoor), std::move(toDoor),
                      width,            std::move(length), std::move(path),     std::move(direction),
                      std::move(layer), std::move(items)};
}

// The rooms and connections of a map, or a request to generate them.
struct DungeonMapSource {
    struct Manual {
        std::vector<Room> rooms;
        std::vector<Connection> connections;  // connect blocks without a route
        bool operator==(const Manual&) const = default;
    };
    struct Generated {
        int rooms = 0;                    // number of rooms asked for
        std::optional<std::string> style; // read by no later stage
        std::optional<std::int64_t> seed; // the generator uses 42 when absent
        bool operator==(const Generated&) const = default;
    };
    using Case = std::variant<Manual, Generated>;

    Case value;

    DungeonMapSource() = default; // an empty Manual source
    template <class C>
        requires(!std::is_same_v<std::remove_cvref_t<C>, DungeonMapSource> && std::is_constructible_v<Case, C>)
    DungeonMapSource(C&& c) : value(std::forward<C>(c)) {}

    bool operator==(const DungeonMapSource&) const = default;
    template <class C> bool is() const { return std::holds_alternative<C>(value); }
    template <class C> const C& get() const { return std::get<C>(value); }
    template <class C> const C* getIf() const { return std::get_if<C>(&value); }
};

// The header of a dungeon or building map. title, seed and style are read by no later stage.
struct MapMeta {
    std::optional<std::string> title;
    std::optional<std::int64_t> seed;
    std::optional<std::string> style;
    MapType mapType = MapType::Dungeon;
    std::optional<LabelStyle> labels;
    std::optional<BackgroundStyle> background;
    std::optional<Compass> compass;
    std::optional<MapScale> scale;
    bool coords = false;

    bool operator==(const MapMeta&) const = default;
};

// A note beside a room.
struct Note {
    std::string room;
    WallSide side = WallSide::North;
    std::string text;

    bool operator==(const Note&) const = default;
};

// A free-standing thick wall. The wall parser leaves roomsBefore at INT_MAX; the parse driver
// replaces it with the number of room statements before the wall.
struct ThickWall {
    std::vector<GridPoint> outline;
    std::optional<std::string> layer;
    std::optional<GridPath> path;  // only for a wall drawn along a path
    int roomsBefore = INT_MAX;

    bool operator==(const ThickWall&) const = default;
};

// A free-standing flight of stairs climbing towards `up`.
struct Stairway {
    std::vector<GridPoint> points;
    WallSide up = WallSide::North;
    std::optional<std::string> layer;

    bool operator==(const Stairway&) const = default;
};

// A door on a grid line outside any connection.
struct FreeDoor {
    GridPoint from;
    GridPoint to;
    DoorType doorType = DoorType::Open;
    DoorSwing swing = DoorSwing::Default;
    std::optional<WallSide> swingSide;
    std::optional<std::string> layer;
    bool doubleLeaf = false;

    bool operator==(const FreeDoor&) const = default;
};

// A corridor drawn square by square (a connect block with a route). climb: true up, false down.
struct FreeCorridor {
    GridPath path;
    std::optional<std::string> layer;
    std::optional<std::string> from;
    std::optional<std::string> to;
    std::optional<DoorSpec> fromDoor;
    std::optional<DoorSpec> toDoor;
    std::optional<bool> climb;

    bool operator==(const FreeCorridor&) const = default;
};

// The free-standing elements and the layers of a map, each list in description order.
struct MapExtras {
    std::vector<ThickWall> walls;
    std::vector<Stairway> stairways;
    std::vector<FreeDoor> doors;
    std::vector<LayerSpec> layers;
    std::vector<FreeCorridor> corridors;

    bool operator==(const MapExtras&) const = default;
};

// One parsed dungeon or building description.
struct DungeonMap {
    MapMeta meta;
    DungeonMapSource source;
    std::vector<Note> notes;
    MapExtras extras;

    bool operator==(const DungeonMap&) const = default;
};

std::ostream& operator<<(std::ostream& os, const RoomFeature& v);
std::ostream& operator<<(std::ostream& os, const DungeonMapSource& v);
std::ostream& operator<<(std::ostream& os, const RoomSize& v);
std::ostream& operator<<(std::ostream& os, const PathSegment& v);
std::ostream& operator<<(std::ostream& os, const DoorSpec& v);
std::ostream& operator<<(std::ostream& os, const Room& v);
std::ostream& operator<<(std::ostream& os, const Connection& v);
std::ostream& operator<<(std::ostream& os, const MapMeta& v);
std::ostream& operator<<(std::ostream& os, const Note& v);
std::ostream& operator<<(std::ostream& os, const ThickWall& v);
std::ostream& operator<<(std::ostream& os, const Stairway& v);
std::ostream& operator<<(std::ostream& os, const FreeDoor& v);
std::ostream& operator<<(std::ostream& os, const FreeCorridor& v);
std::ostream& operator<<(std::ostream& os, const MapExtras& v);
std::ostream& operator<<(std::ostream& os, const DungeonMap& v);

} // namespace quorvel::model

template <> struct std::hash<quorvel::model::RoomFeature> {
    std::size_t operator()(const quorvel::model::RoomFeature& v) const noexcept;
};
template <> struct std::hash<quorvel::model::DungeonMapSource> {
    std::size_t operator()(const quorvel::model::DungeonMapSource& v) const noexcept;
};
template <> struct std::hash<quorvel::model::RoomSize> {
    std::size_t operator()(const quorvel::model::RoomSize& v) const noexcept;
};
template <> struct std::hash<quorvel::model::PathSegment> {
    std::size_t operator()(const quorvel::model::PathSegment& v) const noexcept;
};
template <> struct std::hash<quorvel::model::DoorSpec> {
    std::size_t operator()(const quorvel::model::DoorSpec& v) const noexcept;
};
template <> struct std::hash<quorvel::model::Room> {
    std::size_t operator()(const quorvel::model::Room& v) const noexcept;
};
template <> struct std::hash<quorvel::model::Connection> {
    std::size_t operator()(const quorvel::model::Connection& v) const noexcept;
};
template <> struct std::hash<quorvel::model::MapMeta> {
    std::size_t operator()(const quorvel::model::MapMeta& v) const noexcept;
};
template <> struct std::hash<quorvel::model::Note> {
    std::size_t operator()(const quorvel::model::Note& v) const noexcept;
};
template <> struct std::hash<quorvel::model::ThickWall> {
    std::size_t operator()(const quorvel::model::ThickWall& v) const noexcept;
};
template <> struct std::hash<quorvel::model::Stairway> {
    std::size_t operator()(const quorvel::model::Stairway& v) const noexcept;
};
template <> struct std::hash<quorvel::model::FreeDoor> {
    std::size_t operator()(const quorvel::model::FreeDoor& v) const noexcept;
};
template <> struct std::hash<quorvel::model::FreeCorridor> {
    std::size_t operator()(const quorvel::model::FreeCorridor& v) const noexcept;
};
template <> struct std::hash<quorvel::model::MapExtras> {
    std::size_t operator()(const quorvel::model::MapExtras& v) const noexcept;
};
template <> struct std::hash<quorvel::model::DungeonMap> {
    std::size_t operator()(const quorvel::model::DungeonMap& v) const noexcept;
};
