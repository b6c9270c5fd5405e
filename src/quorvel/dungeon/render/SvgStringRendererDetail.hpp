#pragma once
// The inner steps of the dungeon renderer, shared by its source files and open to tests.
#include "quorvel/dungeon/render/SvgStringRenderer.hpp"

#include "quorvel/dungeon/layout/LayoutConstants.hpp"
#include "quorvel/dungeon/layout/Passages.hpp"
#include "quorvel/furniture/MapFurniture.hpp"
#include "quorvel/furniture/SvgText.hpp"

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace quorvel::render::SvgStringRenderer {

// The drawing steps write numbers and text with the furniture's SVG text forms.
using namespace SvgText;

// ── Constants ──
// Pixels per grid square: the layout's cell, as the whole number that integer coordinates and
// attribute texts are written with.
inline constexpr std::int32_t cell = static_cast<std::int32_t>(layout::LayoutConstants::CellSize);
static_assert(cell == layout::LayoutConstants::CellSize, "the grid cell is a whole number of pixels");
inline constexpr double wallStroke = 1.5;
inline constexpr std::int32_t fontSize = 9;
inline constexpr const char* ink = "#333";
inline constexpr const char* paper = "white";
inline constexpr const char* gridColor = "#d8d8d8";
inline constexpr const char* sansFont = "-apple-system, Segoe UI, Helvetica, Arial, sans-serif";
inline constexpr const char* serifFont = "Palatino Linotype, Book Antiqua, Palatino, Georgia, serif";
inline constexpr const char* textColor = "#1a1a1a";
inline constexpr std::int32_t cavePoints = 10;
inline constexpr const char* labelHalo =
    "stroke=\"#fff\" stroke-width=\"3\" stroke-linejoin=\"round\" paint-order=\"stroke\"";
inline constexpr double charWidth = 0.55;
inline constexpr double minLabelSize = 6.0;
inline constexpr std::int32_t legendPadding = 6;
inline constexpr std::int32_t noteWidth = 160;
inline constexpr std::int32_t noteGap = 30;
inline constexpr std::int32_t noteSpacing = 10;
inline constexpr std::int32_t notePadding = 6;
inline constexpr std::int32_t noteLineHeight = 13;
inline constexpr std::int32_t noteWrap = 22;
const MapFurniture::Style& furnitureStyle();

using ViewBox = MapFurniture::ViewBox;
// Room name to its zero-based position among the legend rooms.
using LegendNumbering = std::unordered_map<std::string, std::int32_t>;

// Ids that must be unique in one document (clip paths). The wanted id is kept when it is a valid XML
// name and not yet given out; otherwise a unique valid one is derived. Ids wanted by elements drawn
// later are reserved up front so a derived id never takes them.
class DocumentIds {
public:
    void reserve(const std::string& wanted);
    std::string claim(const std::string& wanted);

private:
    std::unordered_set<std::string> reserved_;
    std::unordered_set<std::string> given_;
    std::unordered_map<std::string, std::uint64_t> nextSuffix_;
};
bool isXmlName(std::string_view id);

// Everything a drawing of one map's content shares.
struct DrawContext {
    icons::IconFetcher& icons;
    const LegendNumbering& legend;
    bool annotate = false;
    DocumentIds& ids;
};

// ── The content of one layer group ──
// Draws the elements of the group in paint order, with the passage network the layout settled for
// that group's layer.
std::string drawContent(const layout::RenderedMap& subset, const layout::Passages::Network& passages,
                        DrawContext& ctx);
std::string freeCorridorFloor(const layout::Passages::Network& network);
std::string freeCorridorWalls(const layout::Passages::Network& network);

// ── Document (frame, layers, furniture) ──
ViewBox viewBox(const layout::RenderedMap& map);
double legendHeight(const layout::RenderedMap& map);
ViewBox fitNoteBoxes(const layout::RenderedMap& map, const ViewBox& box);
const std::string& defs();
std::string background(const ViewBox& box, dsl::BackgroundStyle style);
std::string body(const layout::RenderedMap& map, icons::IconFetcher& icons, const ViewBox& box, bool annotate);
std::vector<std::pair<std::optional<std::string>, layout::RenderedMap>> layerList(const layout::RenderedMap& map);
std::string layerGroup(const layout::RenderedMap& whole, DrawContext& ctx,
                       const std::pair<std::optional<std::string>, layout::RenderedMap>& group);
std::string gridCoordinates(const layout::RenderedMap& map, const ViewBox& box);
std::string scaleBar(const layout::RenderedMap& map, const ViewBox& box);
std::string compass(const layout::RenderedMap& map, const ViewBox& box);
std::vector<std::int32_t> cellRange(double start, double length);
// Puts the attribute after the element name of the fragment's first tag, only in annotate mode.
template <typename Attribute>
std::string withDataAttribute(const std::string& fragment, bool annotate, Attribute attribute);
std::string insertAttribute(const std::string& fragment, const std::string& attribute);
std::string roomAttribute(const layout::RenderedRoom& room);
std::string doorKey(const layout::RenderedDoor& door, bool earlierSameConnection);
std::string doorAttribute(const layout::RenderedDoor& door, bool earlierSameConnection);
LegendNumbering legendNumbering(const layout::RenderedMap& map);

template <typename Attribute>
std::string withDataAttribute(const std::string& fragment, bool annotate, Attribute attribute) {
    if (!annotate) return fragment;
    return insertAttribute(fragment, attribute());
}

// ── Rooms ──
std::string roomFill(const layout::RenderedRoom& room);
std::string roomOutline(const layout::RenderedRoom& room);
std::string roomGrid(const layout::RenderedRoom& room, DocumentIds& ids);
std::string shadowEdges(const layout::RenderedMap& map);
std::string discRoomsAgain(const layout::RenderedMap& map);
std::string doorGaps(const layout::RenderedMap& map);
std::optional<std::string> doorGap(const layout::RenderedDoor& door, const layout::RenderedRoom& room);
std::string redrawRoom(const layout::RenderedRoom& room, DocumentIds& ids);
std::string caveOutline(const layout::RenderedRoom& room);
std::string discPath(const layout::RenderedRoom& room);
std::string customPath(const layout::RenderedRoom& room);
std::string outlineStrokePath(const std::vector<support::Vec2>& points);
std::string polygonPath(const std::vector<support::Vec2>& points);
std::string boxGrid(double x, double y, double width, double height);
// Whether the room's grid is drawn inside a clip path of its own.
bool hasClippedGrid(const layout::RenderedRoom& room);
std::string roomClipId(const layout::RenderedRoom& room);
// Seed of a cave room's outline: the string hash of its name over UTF-16 units.
std::int64_t caveSeed(const std::string& name);

// ── Corridors, free corridors, thick walls ──
// Finds the corridor pieces near a wall line without looking at every piece.
class PieceIndex {
public:
    explicit PieceIndex(const std::vector<layout::CorridorRect>& pieces);
    // Indices of the pieces whose box may meet the line from lo to hi at c, in piece order.
    std::vector<std::size_t> near(double lo, double hi, double c, bool horizontal) const;

private:
    const std::vector<layout::CorridorRect>& pieces_;
    double bucket_ = 120.0;
    std::unordered_map<std::int64_t, std::vector<std::size_t>> buckets_;
    std::vector<std::size_t> unbucketed_;
    static std::int64_t key(std::int64_t bx, std::int64_t by);
};
std::string corridorFloor(const layout::CorridorRect& piece);
std::vector<std::string> corridorWalls(const std::vector<layout::CorridorRect>& all, const PieceIndex& index,
                                       std::size_t piece);
std::vector<std::pair<double, double>> openIntervals(double lo, double hi, double c, bool horizontal,
                                                     const std::vector<const layout::CorridorRect*>& others);
std::vector<std::string> corridorGrid(const layout::CorridorRect& piece);
std::string corridorFloors(const layout::RenderedMap& map);
std::string corridorWallsStep(const layout::RenderedMap& map);
std::string corridorGridStep(const layout::RenderedMap& map);
std::string thickWalls(const layout::RenderedMap& map, DocumentIds& ids);
std::string thickWall(const layout::RenderedWall& wall);

// ── Doors ──
struct SwingGeometry {
    bool vertical = false;
    support::Vec2 hinge;
    support::Vec2 closedEnd;
    support::Vec2 openEnd;
    std::int32_t sweep = 0;
    double radius = 0.0;

    bool operator==(const SwingGeometry&) const = default;

    static std::vector<SwingGeometry> forDoor(const layout::RenderedDoor& door);
    static SwingGeometry leaf(bool vertical, double sideSign, support::Vec2 hinge, support::Vec2 closedEnd);
};
std::string doorsStep(const std::vector<layout::RenderedDoor>& doors, bool annotate);
std::string door(const layout::RenderedDoor& door);
std::string symbolDoor(const layout::RenderedDoor& door);
std::string slidingDoor(const layout::RenderedDoor& door);
std::string hingedDoor(const layout::RenderedDoor& door);
std::string padlock(support::Vec2 at);
std::string secretMark(const layout::RenderedDoor& door);
std::string secretLine(const layout::RenderedDoor& door);
std::string doorShapes(dsl::DoorType type, std::int32_t x, std::int32_t y, std::int32_t w);
std::string intRect(std::int64_t x, std::int64_t y, std::int64_t w, std::int64_t h, std::string_view fill);

// ── Room features ──
std::string roomFeatures(const layout::RenderedMap& map, icons::IconFetcher& icons);
// One feature of the room; a window is drawn at `windowSpot` along its wall (RenderedRoom::windowSpot),
// which other features ignore.
std::string roomFeature(const layout::RenderedRoom& room, icons::IconFetcher& icons, const dsl::RoomFeature& feature,
                        double windowSpot);
std::string stairsFeature(const layout::RenderedRoom& room, dsl::StairDir direction, dsl::WallSide side,
                          const dsl::FeaturePosition& position, std::int32_t rotation);
std::string spiralStairsFeature(const layout::RenderedRoom& room, dsl::StairDir direction,
                                const dsl::FeaturePosition& position, std::int32_t rotation);
std::string symbolFeature(const layout::RenderedRoom& room, const std::string& symbolId, dsl::StairDir direction,
                          const dsl::FeaturePosition& position, std::int32_t rotation);
std::string iconFeature(const layout::RenderedRoom& room, const std::string& set, const std::string& name,
                        const dsl::FeatureSize& size, const dsl::FeaturePosition& position, std::int32_t rotation,
                        icons::IconFetcher& icons);
std::string windowFeature(const layout::RenderedRoom& room, dsl::WallSide side, double spot);
std::string rotated(const std::string& text, std::int32_t rotation, double cx, double cy);
std::string directionArrow(std::int32_t x, std::int32_t y, dsl::StairDir direction);
std::string stairStep(std::int32_t i, std::int32_t x, std::int32_t y, dsl::StairDir direction);

// ── Stairways and climbing passages ──
std::string stairway(const layout::RenderedStairway& stairway, DocumentIds& ids);
std::string stairwayClipId(const layout::RenderedStairway& stairway);
std::string stairwaysStep(const layout::RenderedMap& map, DocumentIds& ids);
std::string climb(bool climbsUp, const dsl::GridPath& path);
std::string climbsStep(const layout::RenderedMap& map);
// Step lines grow heavier toward the top of the stairs: t runs from 0 at the foot to 1 at the top.
std::string stepWidth(double t);
std::string stepLine(double x1, double y1, double x2, double y2, double t);

// ── Labels, legend, note boxes ──
struct NoteBox {
    double x = 0.0;
    double y = 0.0;
    double width = 0.0;
    double height = 0.0;
    std::vector<std::string> lines;
    support::Vec2 anchor;
    support::Vec2 attach;

    bool operator==(const NoteBox&) const = default;
};
dsl::LabelStyle effectiveLabelStyle(const layout::RenderedMap& map, const layout::RenderedRoom& room);
std::vector<const layout::RenderedRoom*> legendRooms(const layout::RenderedMap& map);
std::string roomLabels(const layout::RenderedMap& map, const LegendNumbering& legend);
std::string roomLabel(const layout::RenderedRoom& box, std::int32_t number, dsl::LabelStyle style);
std::string wrappedLabel(const layout::RenderedRoom& box, std::int32_t cx, double available);
std::vector<std::string> wrapLabel(double available, const layout::RenderedRoom& box, double size);
bool labelFits(double available, double availableHeight, const layout::RenderedRoom& box, double size);
std::string legend(const layout::RenderedMap& map);
std::vector<NoteBox> noteBoxes(const layout::RenderedMap& map);
std::pair<NoteBox, double> noteBoxAt(const layout::RenderedRoom& room, const layout::RenderedNote& note, double offset);
std::string noteBox(const NoteBox& box);
std::vector<std::string> wrapNote(const std::string& text);

} // namespace quorvel::render::SvgStringRenderer
