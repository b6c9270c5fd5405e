#pragma once
// The steps of the layout engine (LayoutEngine.hpp), for its own sources and tests.
#include "quorvel/model/DungeonMap.hpp"
#include "quorvel/model/GridPoint.hpp"
#include "quorvel/model/ModelEnums.hpp"
#include "quorvel/dungeon/layout/CorridorEnds.hpp"
#include "quorvel/dungeon/layout/DrawnExtent.hpp"
#include "quorvel/dungeon/layout/LayoutConstants.hpp"
#include "quorvel/dungeon/layout/LayoutEngine.hpp"
#include "quorvel/dungeon/layout/RenderedMap.hpp"
#include "quorvel/dungeon/layout/RoomTable.hpp"
#include "quorvel/support/Vec2.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_set>
#include <utility>
#include <variant>
#include <vector>

namespace quorvel::dungeon::LayoutEngine {

using support::Vec2;

// How far every corridor end reaches inside the bounding box of the room it opens into.
inline constexpr double CorridorInset = 3.0;
inline constexpr std::array<double, 4> CardinalAngles{0.0, 90.0, 180.0, 270.0};
// Default direction of the k-th unplaced neighbour (index k mod 8).
inline constexpr std::array<double, 8> NeighbourAngles{0.0, 90.0, 270.0, 180.0, 45.0, 135.0, 225.0, 315.0};
inline constexpr std::array<double, 8> RadialAngles{0.0, 45.0, 90.0, 135.0, 180.0, 225.0, 270.0, 315.0};

// A room's size in squares, as the placement and path arithmetic uses it.
inline double widthOf(const model::Room& room) { return static_cast<double>(room.size.width); }
inline double heightOf(const model::Room& room) { return static_cast<double>(room.size.height); }

// The starting value of every layout: empty lists, bounds (0, 0, 400, 300), Dungeon, Legend, Hatch.
inline const RenderedMap EmptyRenderedMap{};

// Placed rooms by id (a later room of the same id wins).
using RoomsById = RoomTable;
// Ids of the rooms whose position the description gives.
using FixedIds = std::set<std::string, std::less<>>;

// A borrowed test of a candidate position: the callable stays with the caller, which keeps it alive for
// the call it is handed to. The searches ask it thousands of times per map, so it costs one indirect
// call and never allocates.
class CandidateTest {
public:
    template <class F>
        requires(!std::is_same_v<std::remove_cvref_t<F>, CandidateTest> && std::is_invocable_r_v<bool, F&, Vec2>)
    CandidateTest(F&& test)  // implicit on purpose: any callable test converts, as to std::function
        : test_(const_cast<void*>(static_cast<const void*>(std::addressof(test)))),
          call_([](void* t, Vec2 v) -> bool { return (*static_cast<std::remove_reference_t<F>*>(t))(v); }) {}

    bool operator()(Vec2 v) const { return call_(test_, v); }

private:
    void* test_;
    bool (*call_)(void*, Vec2);
};

// ---- Driver and output assembly ----

// A position in a list as an element's number; a position beyond the largest int (more elements
// than any description holds) takes that largest int.
inline int listNumber(std::size_t position) {
    return static_cast<int>(std::min<std::size_t>(position, std::numeric_limits<int>::max()));
}

// Rooms placed (with the place of each drawn label), connections routed with their doors, notes
// set beside their rooms; bounds over the rooms. The second stops as `layout` does with an extent.
RenderedMap placeAndRoute(const std::vector<model::Room>& rooms, const std::vector<model::Connection>& connections,
                          model::MapType mapType, std::optional<model::LabelStyle> labels,
                          std::optional<model::BackgroundStyle> background, const std::vector<model::Note>& notes);
std::optional<RenderedMap> placeAndRoute(const std::vector<model::Room>& rooms,
                                         const std::vector<model::Connection>& connections, model::MapType mapType,
                                         std::optional<model::LabelStyle> labels,
                                         std::optional<model::BackgroundStyle> background,
                                         const std::vector<model::Note>& notes, DrawnExtent& extent);
// Bounds over the rooms (at least one), each grown by the map margin.
RenderedMap fitBounds(RenderedMap map);
// The free elements of the source laid out and numbered, the layers and their opacities, the header's
// furniture, the passage-end doors and each layer's passages added; the bounds grown over the extras.
RenderedMap addExtras(RenderedMap map, const model::DungeonMap& source);
bool isValidConnection(const std::unordered_set<std::string_view>& roomIds, const model::Connection& connection);
// The note beside its room; none when the room is not laid out.
std::optional<RenderedNote> layOutNote(const RoomsById& roomsByName, const model::Note& note);
// The wall in pixels, with the ids of the rooms declared after it.
RenderedWall layOutWall(const std::vector<std::string>& roomIds, const model::ThickWall& wall, int index);
RenderedStairway layOutStairway(const model::Stairway& stairway, int index);
RenderedFreeCorridor layOutFreeCorridor(const model::FreeCorridor& corridor, int index);
// The two ends of a door's opening.
std::array<Vec2, 2> doorEnds(const RenderedDoor& door);

// ---- Room placement ----

// The centre of every room, keyed by id. Needs at least one room; connections join two different
// existing rooms.
std::map<std::string, Vec2> placeRooms(const std::vector<model::Room>& rooms,
                                       const std::vector<model::Connection>& connections);
// The same centres in the order of the rooms (rooms of one id share a centre).
std::vector<Vec2> placeRoomCentres(const std::vector<model::Room>& rooms,
                                   const std::vector<model::Connection>& connections);
RenderedRoom roomRect(const model::Room& room, Vec2 centre);
// Moves a rectangle made by roomRect for the room so that its centre is there (the same numbers
// roomRect gives), without copying the room's names and features again.
void moveRoomRect(RenderedRoom& rect, const model::Room& room, Vec2 centre);
// The first room named exactly "entrance", else the first room. Needs a room.
const model::Room& startRoom(const std::vector<model::Room>& rooms);
// Each room's distinct neighbours, the latest first mention first.
std::map<std::string, std::vector<std::string>> adjacency(const std::vector<model::Connection>& connections);
// The same over rooms numbered 0 .. count-1 joined by the links (pairs of room numbers).
std::vector<std::vector<std::size_t>> adjacency(std::size_t count,
                                                std::span<const std::pair<std::size_t, std::size_t>> links);

// ---- Placement search and grid snapping ----

Vec2 snapToGrid(const model::Room& room, Vec2 centre);
Vec2 gridToCentre(const model::Room& room, model::GridPos pos);
Vec2 snapOffset(const model::Room& a, const model::Room& b, Vec2 offset);
std::optional<Vec2> snappedExplicitOffset(const model::Connection& connection, const model::Room& from,
                                          const model::Room& to);
double placementAngle(const model::Connection* connection, const std::string& placedId, int k);
Vec2 initialCandidate(const model::Connection* connection, const std::string& placedId, Vec2 placedCentre,
                      const model::Room& placedRoom, const model::Room& room, double angle, double gap);
bool overlapsRoom(Vec2 candidate, const model::Room& room, const RoomsById& placed, std::optional<double> gap);
Vec2 slideAlong(Vec2 candidate, double angle, const model::Room& room, const RoomsById& placed,
                std::optional<double> gap, CandidateTest accept);
Vec2 spiralSearch(Vec2 candidate, const model::Room& room, const RoomsById& placed, std::optional<double> gap,
                  CandidateTest accept);
// A path keeps its candidate; a cardinal direction slides, any other spirals. accept is the placement
// run's test of corridors, asked only for candidates that overlap no placed room.
Vec2 resolveCollision(const model::Connection* connection, const model::Room& room, Vec2 candidate, double angle,
                      double gap, const RoomsById& placed, CandidateTest accept);
// The ring candidates in order (the centre, then rings 1 .. rings-1), offered to visit until it
// gives true; that candidate is returned.
std::optional<Vec2> ringCandidates(Vec2 centre, double step, int rings, CandidateTest visit);
// The radial candidates in order (the centre, then steps 1 .. steps-1 along each angle).
std::optional<Vec2> radialCandidates(Vec2 centre, int steps, double step, std::span<const double> angles,
                                     CandidateTest visit);

// ---- Corridor shapes and routing ----

using dungeon::Axis;

// The centre line of a straight corridor.
struct Shape {
    struct Horizontal {  // runs along x
        double y = 0.0;
        bool operator==(const Horizontal&) const = default;
    };
    struct Vertical {  // runs along y
        double x = 0.0;
        bool operator==(const Vertical&) const = default;
    };
    using Case = std::variant<Horizontal, Vertical>;

    Case value;

    template <class C>
        requires(!std::is_same_v<std::remove_cvref_t<C>, Shape> && std::is_constructible_v<Case, C>)
    Shape(C&& c) : value(std::forward<C>(c)) {}

    bool operator==(const Shape&) const = default;
    template <class C> bool is() const { return std::holds_alternative<C>(value); }
    template <class C> const C& get() const { return std::get<C>(value); }
    template <class C> const C* getIf() const { return std::get_if<C>(&value); }
};

// An L-shaped corridor between two fixed rooms: the leg leaving the from room first; from door, to door.
struct LRoute {
    std::vector<CorridorRect> rects;
    std::vector<RenderedDoor> doors;
    bool operator==(const LRoute&) const = default;
};

using CorridorChoice = std::variant<Shape, LRoute>;

// A connection's corridor pieces and its two doors (from door, to door), routed together so both
// follow the one route chosen.
struct ConnectionRoute {
    std::vector<CorridorRect> pieces;
    std::vector<RenderedDoor> doors;
    bool operator==(const ConnectionRoute&) const = default;
};

// A connection laid out: its corridor and its doors, both carrying the connection's number.
struct LaidOutConnection {
    RenderedCorridor corridor;
    std::vector<RenderedDoor> doors;
    bool operator==(const LaidOutConnection&) const = default;
};

// The connection between two placed rooms routed (along its path, else the chosen straight or L
// route, else straight), its pieces trimmed and its doors set onto curved walls.
LaidOutConnection layOutConnection(const model::Connection& connection, int index, const RoomsById& roomsById,
                                   const FixedIds& fixedIds);
// The corridor pieces of layOutConnection alone, without its doors.
std::vector<CorridorRect> connectionPieces(const model::Connection& connection, const RoomsById& roomsById,
                                           const FixedIds& fixedIds);
// The route before curved walls are taken into account.
ConnectionRoute routeConnection(const model::Connection& connection, const RenderedRoom& a, const RenderedRoom& b,
                                const RoomsById& roomsById, const FixedIds& fixedIds);
std::optional<CorridorChoice> chooseCorridor(const model::Connection& connection, const RenderedRoom& a,
                                             const RenderedRoom& b, const RoomsById& roomsById,
                                             const FixedIds& fixedIds);
Shape straightShape(const RenderedRoom& a, const RenderedRoom& b, double w);
std::vector<CorridorRect> shapeRects(const model::Connection& connection, const RenderedRoom& a,
                                     const RenderedRoom& b, const Shape& shape);
// shapeRects appended to `out`.
void appendShapeRects(std::vector<CorridorRect>& out, const model::Connection& connection, const RenderedRoom& a,
                      const RenderedRoom& b, const Shape& shape);
// The pieces of a corridor along the axis at the centre line: one piece, or a Z of three when the
// door shifts move its two ends apart, appended to out.
void appendRectsAlong(std::vector<CorridorRect>& out, const model::Connection& connection, const RenderedRoom& a,
                      const RenderedRoom& b, double centreLine, Axis along);
// The L-shaped route whose first leg leaves a along the given axis.
LRoute lRoute(const model::Connection& connection, const RenderedRoom& a, const RenderedRoom& b, double w,
              Axis firstLeg);
double snapCentreLine(double desired, double lo, double hi, double w);
double spanCentre(double lo, double hi, double w);
double doorCoordinate(const RenderedRoom& room, double start, double length, double w);
// A straight corridor along the axis, its centre line snapped into the band from lo to hi.
Shape lineAlong(Axis along, double lo, double hi, double w, double desired);
// The shift of a corridor end along its wall (px): the end's door position in squares, 0 for a room
// that is not box-like.
double doorShift(const model::Connection& connection, bool fromEnd, const model::RoomShape& shape);
// A piece w wide running `length` from `start` along the axis, its side at `across`; none when it
// would be 1 px long or less.
std::vector<CorridorRect> corridorPiece(Axis along, double start, double across, double length, double w, bool jog);
std::vector<CorridorRect> trimAtDiscs(std::vector<CorridorRect> rects,
                                      std::span<const RenderedRoom* const> rooms);
CorridorRect trimRectAtDisc(const CorridorRect& rect, const RenderedRoom& room);
// Whether the corridor of the connection between from and to (placed or candidate rooms) would cut
// a room: one of its own by more than 8 px on both axes, any other by more than 1 px. pieces is
// scratch space the caller reuses from check to check.
bool corridorHitsAny(const model::Connection& connection, const RenderedRoom& from, const RenderedRoom& to,
                     const RoomsById& others, std::vector<CorridorRect>& pieces);
bool corridorHitsRoom(const model::Connection& connection, const std::vector<CorridorRect>& rects,
                      const RenderedRoom& room);

// ---- Path corridors ----

Vec2 pathStart(Vec2 centre, double roomWidth, double roomHeight, const std::vector<model::PathSegment>& path,
               double w);
std::vector<Vec2> pathPoints(const model::Connection& connection, const RenderedRoom& a, const RenderedRoom& b);
double segmentTravel(std::size_t count, double w, const model::PathSegment& segment, std::size_t index);
Vec2 advance(Vec2 point, model::WallSide direction, double distance);
std::vector<CorridorRect> pathRects(const model::Connection& connection, const RenderedRoom& a,
                                    const RenderedRoom& b);
CorridorRect segmentRect(const model::PathSegment& segment, Vec2 start, Vec2 end, double width, bool first,
                         bool last);
Vec2 pathTarget(const model::Connection& connection, const std::string& placedId, Vec2 placedCentre,
                const model::Room& placedRoom, const model::Room& otherRoom);
Vec2 pathDisplacement(const std::vector<model::PathSegment>& path, double w);
Vec2 arrivalOffset(const model::Room& room, model::WallSide direction);
std::optional<Vec2> explicitOffset(const model::Connection& connection, const model::Room& fromRoom,
                                   const model::Room& toRoom);
Vec2 directionOffset(const model::Connection& connection, const model::Room& fromRoom, const model::Room& toRoom,
                     model::WallSide side);
double directionAngle(const model::Connection* connection, const std::string& roomId, model::WallSide side);
double extentAlong(const model::Room& room, double angle);

// ---- Doors ----

std::vector<RenderedDoor> straightDoors(const model::Connection& connection, const RenderedRoom& a,
                                        const RenderedRoom& b, const Shape& shape);
std::vector<RenderedDoor> lRouteDoors(const model::Connection& connection, double w, Vec2 fromPoint,
                                      model::WallSide fromHeading, Vec2 toPoint, model::WallSide toHeading);
std::vector<RenderedDoor> pathDoors(const model::Connection& connection, const RenderedRoom& a,
                                    const RenderedRoom& b);
RenderedDoor doorAtDisc(RenderedDoor door, const RenderedRoom& room);
// The door on the free door's grid line, in pixels, unnumbered.
RenderedDoor layOutFreeDoor(const model::FreeDoor& freeDoor);
RenderedDoor numberFreeDoor(const model::FreeDoor& freeDoor, int index);
// The centre (an x for a North or South wall, a y for East or West) of an item itemWidth long on the
// wall, clear of the door openings in it; the wall's middle when there is no such spot.
double freeSpotOnWall(const RenderedRoom& room, model::WallSide side, const std::vector<RenderedDoor>& doors,
                      double itemWidth);

} // namespace quorvel::dungeon::LayoutEngine
