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

namespace quorvel::dungeon::SvgStringRenderer {

// The drawing steps write numbers and text with the furniture's SVG text forms.
using namespace furniture::SvgText;

// ── Constants ──
// Pixels per grid square: the layout's cell, as the whole number that integer coordinates and
// attribute texts are written with.
inline constexpr std::int32_t cell = static_cast<std::int32_t>(dungeon::LayoutConstants::CellSize);
static_assert(cell == dungeon::LayoutConstants::CellSize, "the grid cell is a whole number of pixels");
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
const furniture::MapFurniture::Style& furnitureStyle();

using ViewBox = furniture::MapFurniture::ViewBox;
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

// The text a drawing writes into a BlockWriter, as a string: the step functions write into the one
// document buffer, tests and the rarer shapes take their text as a value.
template <typename Draw>
std::string written(Draw draw) {
    std::string out;
    {
        BlockWriter writer(out);
        draw(writer);
        writer.flush();
    }
    return out;
}

// Writes the texts of drawing steps one after another into one buffer, with a separator between each
// two, as joining the steps' texts would: the document is built in place instead of from pieces that
// are copied into ever larger strings.
class PieceWriter {
public:
    explicit PieceWriter(BlockWriter& out, std::string_view separator = "\n") : out_(out), separator_(separator) {}
    // The buffer to write the next piece into; the separator is already there when a piece came before.
    BlockWriter& next() {
        pieceMark_ = out_.size();
        pieceWasFirst_ = first_;
        if (!first_) {
            if (separator_.size() == 1) out_ << separator_[0];
            else out_ << separator_;
        }
        first_ = false;
        pieceStart_ = out_.size();
        return out_;
    }
    // Takes back the piece just started when nothing was written into it, separator included: for
    // steps that are left out of the picture when they draw nothing.
    void dropIfEmpty();

private:
    BlockWriter& out_;
    std::string_view separator_;
    bool first_ = true;
    bool pieceWasFirst_ = true;
    std::size_t pieceMark_ = 0;   // the buffer's size before the piece's separator
    std::size_t pieceStart_ = 0;  // where the piece's own text starts
};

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
void drawContent(BlockWriter& out, const dungeon::RenderedMap& subset, const dungeon::Passages::Network& passages,
                 DrawContext& ctx);
std::string freeCorridorFloor(const dungeon::Passages::Network& network);
std::string freeCorridorWalls(const dungeon::Passages::Network& network);

// ── Document (frame, layers, furniture) ──
// The picture's view box and the plan's, as the layout settled them.
ViewBox viewBox(const dungeon::RenderedMap& map);
ViewBox mapBox(const dungeon::RenderedMap& map);
// About the length of the map's document, a little over for most maps: the buffer it is written into
// is made that large up front, so it is neither grown and copied on the way nor much too large.
std::size_t estimatedSize(const dungeon::RenderedMap& map);
const std::string& defs();
std::string background(const ViewBox& box, model::BackgroundStyle style);
void body(BlockWriter& out, const dungeon::RenderedMap& map, icons::IconFetcher& icons, const ViewBox& box,
          bool annotate);
// Whether any drawn element names a layer; a map without one is drawn whole, in no group.
bool hasLayeredElements(const dungeon::RenderedMap& map);
std::vector<std::pair<std::optional<std::string>, dungeon::RenderedMap>> layerList(const dungeon::RenderedMap& map);
void layerGroup(BlockWriter& out, const dungeon::RenderedMap& whole, DrawContext& ctx,
                const std::pair<std::optional<std::string>, dungeon::RenderedMap>& group);
std::string gridCoordinates(const dungeon::RenderedMap& map, const ViewBox& box);
std::string scaleBar(const dungeon::RenderedMap& map, const ViewBox& box);
std::string compass(const dungeon::RenderedMap& map, const ViewBox& box);
std::vector<std::int32_t> cellRange(double start, double length);
// Puts the attribute after the element name of the fragment's first tag (annotate mode).
std::string insertAttribute(const std::string& fragment, const std::string& attribute);
std::string roomAttribute(const dungeon::RenderedRoom& room);
std::string doorKey(const dungeon::RenderedDoor& door, bool earlierSameConnection);
std::string doorAttribute(const dungeon::RenderedDoor& door, bool earlierSameConnection);
LegendNumbering legendNumbering(const dungeon::RenderedMap& map);

// ── Rooms ──
std::string roomFill(const dungeon::RenderedRoom& room);
void roomFill(BlockWriter& out, const dungeon::RenderedRoom& room);
std::string roomOutline(const dungeon::RenderedRoom& room);
void roomOutline(BlockWriter& out, const dungeon::RenderedRoom& room);
std::string roomGrid(const dungeon::RenderedRoom& room, DocumentIds& ids);
void roomGrid(BlockWriter& out, const dungeon::RenderedRoom& room, DocumentIds& ids);
void shadowEdges(BlockWriter& out, const dungeon::RenderedMap& map);
void discRoomsAgain(BlockWriter& out, const dungeon::RenderedMap& map);
std::string doorGaps(const dungeon::RenderedMap& map);
std::optional<std::string> doorGap(const dungeon::RenderedDoor& door, const dungeon::RenderedRoom& room);
std::string redrawRoom(const dungeon::RenderedRoom& room, DocumentIds& ids);
std::string caveOutline(const dungeon::RenderedRoom& room);
std::string discPath(const dungeon::RenderedRoom& room);
std::string customPath(const dungeon::RenderedRoom& room);
std::string outlineStrokePath(const std::vector<support::Vec2>& points);
std::string polygonPath(const std::vector<support::Vec2>& points);
// Appends the grid lines of the box, one per line, with no line break before the first or after the last.
void boxGrid(std::string& out, double x, double y, double width, double height);
void boxGrid(BlockWriter& out, double x, double y, double width, double height);
// Whether the room's grid is drawn inside a clip path of its own.
bool hasClippedGrid(const dungeon::RenderedRoom& room);
std::string roomClipId(const dungeon::RenderedRoom& room);
// Seed of a cave room's outline: the string hash of its name over UTF-16 units.
std::int64_t caveSeed(const std::string& name);

// ── Corridors, free corridors, thick walls ──
// Finds the corridor pieces near a wall line without looking at every piece.
class PieceIndex {
public:
    explicit PieceIndex(const std::vector<dungeon::CorridorRect>& pieces);
    // Indices of the pieces whose box may meet the line from lo to hi at c, in piece order.
    // They are written into `out`, whose earlier contents are dropped, so one list serves many queries.
    void near(double lo, double hi, double c, bool horizontal, std::vector<std::size_t>& out) const;

private:
    const std::vector<dungeon::CorridorRect>& pieces_;
    double bucket_ = 120.0;
    // (bucket key, piece) for every bucket a piece lies in, sorted: one flat list rather than a list
    // per bucket.
    std::vector<std::pair<std::int64_t, std::size_t>> entries_;
    // Where each bucket's run of entries lies, in an open-addressed table of a power-of-two size at
    // least twice the buckets: a look-up is a probe or two rather than a search of the whole list.
    struct Run {
        std::int64_t key = 0;
        std::size_t begin = 0;
        std::size_t end = 0;  // 0: a free slot (a run is never empty)
    };
    std::vector<Run> runs_;
    std::vector<std::size_t> unbucketed_;
    static std::int64_t key(std::int64_t bx, std::int64_t by);
    std::size_t slotOf(std::int64_t key) const;
};
std::vector<std::string> corridorWalls(const std::vector<dungeon::CorridorRect>& all, const PieceIndex& index,
                                       std::size_t piece);
std::vector<std::pair<double, double>> openIntervals(double lo, double hi, double c, bool horizontal,
                                                     const std::vector<const dungeon::CorridorRect*>& others);
// The same into `open`, whose earlier contents are dropped; `covered` is scratch space. Both keep their
// storage from call to call.
void openIntervals(double lo, double hi, double c, bool horizontal, const std::vector<const dungeon::CorridorRect*>& others,
                   std::vector<std::pair<double, double>>& covered, std::vector<std::pair<double, double>>& open);
void corridorFloor(BlockWriter& out, const dungeon::CorridorRect& piece);
void corridorFloors(BlockWriter& out, const dungeon::RenderedMap& map);
void corridorWallsStep(BlockWriter& out, const dungeon::RenderedMap& map);
void corridorGridStep(BlockWriter& out, const dungeon::RenderedMap& map);
std::string thickWalls(const dungeon::RenderedMap& map, DocumentIds& ids);
std::string thickWall(const dungeon::RenderedWall& wall);

// ── Doors ──
struct SwingGeometry {
    bool vertical = false;
    support::Vec2 hinge;
    support::Vec2 closedEnd;
    support::Vec2 openEnd;
    std::int32_t sweep = 0;
    double radius = 0.0;

    bool operator==(const SwingGeometry&) const = default;

    static std::vector<SwingGeometry> forDoor(const dungeon::RenderedDoor& door);
    static SwingGeometry leaf(bool vertical, double sideSign, support::Vec2 hinge, support::Vec2 closedEnd);
};
void doorsStep(BlockWriter& out, const std::vector<dungeon::RenderedDoor>& doors, bool annotate);
std::string door(const dungeon::RenderedDoor& door);
void door(BlockWriter& out, const dungeon::RenderedDoor& door);
void symbolDoor(BlockWriter& out, const dungeon::RenderedDoor& door);
std::string slidingDoor(const dungeon::RenderedDoor& door);
std::string hingedDoor(const dungeon::RenderedDoor& door);
std::string padlock(support::Vec2 at);
std::string secretMark(const dungeon::RenderedDoor& door);
std::string secretLine(const dungeon::RenderedDoor& door);
void doorShapes(BlockWriter& out, model::DoorType type, std::int32_t x, std::int32_t y, std::int32_t w);
void intRect(BlockWriter& out, std::int64_t x, std::int64_t y, std::int64_t w, std::int64_t h, std::string_view fill);

// ── Room features ──
std::string roomFeatures(const dungeon::RenderedMap& map, icons::IconFetcher& icons);
// One feature of the room; a window is drawn at `windowSpot` along its wall (RenderedRoom::windowSpot),
// which other features ignore.
std::string roomFeature(const dungeon::RenderedRoom& room, icons::IconFetcher& icons, const model::RoomFeature& feature,
                        double windowSpot);
std::string stairsFeature(const dungeon::RenderedRoom& room, model::StairDir direction, model::WallSide side,
                          const model::FeaturePosition& position, std::int32_t rotation);
std::string spiralStairsFeature(const dungeon::RenderedRoom& room, model::StairDir direction,
                                const model::FeaturePosition& position, std::int32_t rotation);
std::string symbolFeature(const dungeon::RenderedRoom& room, const std::string& symbolId, model::StairDir direction,
                          const model::FeaturePosition& position, std::int32_t rotation);
std::string iconFeature(const dungeon::RenderedRoom& room, const std::string& set, const std::string& name,
                        const model::FeatureSize& size, const model::FeaturePosition& position, std::int32_t rotation,
                        icons::IconFetcher& icons);
std::string windowFeature(const dungeon::RenderedRoom& room, model::WallSide side, double spot);
std::string rotated(const std::string& text, std::int32_t rotation, double cx, double cy);
std::string directionArrow(std::int32_t x, std::int32_t y, model::StairDir direction);
std::string stairStep(std::int32_t i, std::int32_t x, std::int32_t y, model::StairDir direction);

// ── Stairways and climbing passages ──
std::string stairway(const dungeon::RenderedStairway& stairway, DocumentIds& ids);
std::string stairwayClipId(const dungeon::RenderedStairway& stairway);
std::string stairwaysStep(const dungeon::RenderedMap& map, DocumentIds& ids);
std::string climb(bool climbsUp, const model::GridPath& path);
std::string climbsStep(const dungeon::RenderedMap& map);
// Step lines grow heavier toward the top of the stairs: t runs from 0 at the foot to 1 at the top.
std::string stepWidth(double t);
std::string stepLine(double x1, double y1, double x2, double y2, double t);

// ── Labels, legend, note boxes ──
model::LabelStyle effectiveLabelStyle(const dungeon::RenderedMap& map, const dungeon::RenderedRoom& room);
std::vector<const dungeon::RenderedRoom*> legendRooms(const dungeon::RenderedMap& map);
void roomLabels(BlockWriter& out, const dungeon::RenderedMap& map, const LegendNumbering& legend);
void roomLabel(BlockWriter& out, const dungeon::RenderedRoom& box, std::int32_t number, model::LabelStyle style);
std::string wrappedLabel(const dungeon::RenderedRoom& box, std::int32_t cx, double available);
std::vector<std::string> wrapLabel(double available, const dungeon::RenderedRoom& box, double size);
bool labelFits(double available, double availableHeight, const dungeon::RenderedRoom& box, double size);
void legend(BlockWriter& out, const dungeon::RenderedMap& map);
std::string noteBox(const dungeon::NoteBox& box);

} // namespace quorvel::dungeon::SvgStringRenderer
