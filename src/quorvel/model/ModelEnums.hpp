#pragma once
// The closed enumerations of the map model, the shapes and positions that carry data, and their
// value lists. Text becomes a case only through the parsers' keyword tables; the names below are
// for debugging and test output only (terrain names aside, see HexcrawlMap.hpp).
#include <array>
#include <cstddef>
#include <functional>
#include <iosfwd>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>

namespace quorvel::model {

enum class WallSide { North, South, East, West };
enum class Corner { TopLeft, TopRight, BottomLeft, BottomRight };
enum class StairDir { Up, Down };
enum class DoorType { Open, Closed, Locked, Secret };
enum class DoorSwing { Default, Inside, Outside, SlideLeft, SlideRight };
enum class LabelStyle { Legend, Inline, Hidden };
enum class BackgroundStyle { Plain, Hatch, ShadowEdge };
enum class MapType { Dungeon, Building };

// Every case of each enumeration, in declared order.
inline constexpr std::array<WallSide, 4> wallSideValues{WallSide::North, WallSide::South, WallSide::East,
                                                       WallSide::West};
inline constexpr std::array<Corner, 4> cornerValues{Corner::TopLeft, Corner::TopRight, Corner::BottomLeft,
                                                   Corner::BottomRight};
inline constexpr std::array<StairDir, 2> stairDirValues{StairDir::Up, StairDir::Down};
inline constexpr std::array<DoorType, 4> doorTypeValues{DoorType::Open, DoorType::Closed, DoorType::Locked,
                                                       DoorType::Secret};
inline constexpr std::array<DoorSwing, 5> doorSwingValues{DoorSwing::Default, DoorSwing::Inside,
                                                         DoorSwing::Outside, DoorSwing::SlideLeft,
                                                         DoorSwing::SlideRight};
inline constexpr std::array<LabelStyle, 3> labelStyleValues{LabelStyle::Legend, LabelStyle::Inline,
                                                           LabelStyle::Hidden};
inline constexpr std::array<BackgroundStyle, 3> backgroundStyleValues{
    BackgroundStyle::Plain, BackgroundStyle::Hatch, BackgroundStyle::ShadowEdge};
inline constexpr std::array<MapType, 2> mapTypeValues{MapType::Dungeon, MapType::Building};

// Case names exactly as declared ("North", "ShadowEdge").
std::string_view name(WallSide v);
std::string_view name(Corner v);
std::string_view name(StairDir v);
std::string_view name(DoorType v);
std::string_view name(DoorSwing v);
std::string_view name(LabelStyle v);
std::string_view name(BackgroundStyle v);
std::string_view name(MapType v);

// The shape of a room: four plain cases and two that carry their orientation.
//   RoomShape s = RoomShape::HalfDisc{WallSide::North};
//   if (s.is<RoomShape::HalfDisc>()) use(s.get<RoomShape::HalfDisc>().side);
struct RoomShape {
    struct Rectangular { bool operator==(const Rectangular&) const = default; };
    struct Circular { bool operator==(const Circular&) const = default; };
    struct Cave { bool operator==(const Cave&) const = default; };
    struct Custom { bool operator==(const Custom&) const = default; };
    struct HalfDisc {
        WallSide side = WallSide::North;
        bool operator==(const HalfDisc&) const = default;
    };
    struct QuarterDisc {
        Corner corner = Corner::TopLeft;
        bool operator==(const QuarterDisc&) const = default;
    };
    using Case = std::variant<Rectangular, Circular, Cave, Custom, HalfDisc, QuarterDisc>;

    Case value;

    RoomShape() = default; // Rectangular
    template <class C>
        requires(!std::is_same_v<std::remove_cvref_t<C>, RoomShape> && std::is_constructible_v<Case, C>)
    RoomShape(C&& c) : value(std::forward<C>(c)) {}

    bool operator==(const RoomShape&) const = default;
    template <class C> bool is() const { return std::holds_alternative<C>(value); }
    template <class C> const C& get() const { return std::get<C>(value); }
    template <class C> const C* getIf() const { return std::get_if<C>(&value); }

    // A half or a quarter disc, whatever its orientation (Circular is not a disc).
    static bool isDisc(const RoomShape& shape);
    // Shapes that may be treated as their bounding box: Rectangular, HalfDisc, QuarterDisc.
    static bool isBoxLike(const RoomShape& shape);
    // The twelve shapes a room can have: the four plain ones, the half discs in WallSide order,
    // the quarter discs in Corner order.
    static const std::array<RoomShape, 12>& all();
};

// Where a feature or icon stands in a room.
struct FeaturePosition {
    // The layout chooses the place.
    struct Auto { bool operator==(const Auto&) const = default; };
    // x columns right of and y rows below the room's top-left square.
    struct At {
        int x = 0;
        int y = 0;
        bool operator==(const At&) const = default;
    };
    // Against the named wall of the room.
    struct Side {
        WallSide side = WallSide::North;
        bool operator==(const Side&) const = default;
    };
    using Case = std::variant<Auto, At, Side>;

    Case value;

    FeaturePosition() = default; // Auto
    template <class C>
        requires(!std::is_same_v<std::remove_cvref_t<C>, FeaturePosition> && std::is_constructible_v<Case, C>)
    FeaturePosition(C&& c) : value(std::forward<C>(c)) {}

    bool operator==(const FeaturePosition&) const = default;
    template <class C> bool is() const { return std::holds_alternative<C>(value); }
    template <class C> const C& get() const { return std::get<C>(value); }
    template <class C> const C* getIf() const { return std::get_if<C>(&value); }
};

// Text forms for test output: "North", "HalfDisc(North)", "At(2, 3)".
std::ostream& operator<<(std::ostream& os, WallSide v);
std::ostream& operator<<(std::ostream& os, Corner v);
std::ostream& operator<<(std::ostream& os, StairDir v);
std::ostream& operator<<(std::ostream& os, DoorType v);
std::ostream& operator<<(std::ostream& os, DoorSwing v);
std::ostream& operator<<(std::ostream& os, LabelStyle v);
std::ostream& operator<<(std::ostream& os, BackgroundStyle v);
std::ostream& operator<<(std::ostream& os, MapType v);
std::ostream& operator<<(std::ostream& os, const RoomShape& v);
std::ostream& operator<<(std::ostream& os, const FeaturePosition& v);

} // namespace quorvel::model

template <> struct std::hash<quorvel::model::RoomShape> {
    std::size_t operator()(const quorvel::model::RoomShape& v) const noexcept;
};
template <> struct std::hash<quorvel::model::FeaturePosition> {
    std::size_t operator()(const quorvel::model::FeaturePosition& v) const noexcept;
};
