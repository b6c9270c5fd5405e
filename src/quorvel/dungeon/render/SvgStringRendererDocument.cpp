// The document frame: header, defs, background, layer groups, paint order and furniture.
#include "quorvel/dungeon/render/SvgStringRendererDetail.hpp"

#include "quorvel/icons/PictureIcons.hpp"
#include "quorvel/dungeon/layout/LayerSelection.hpp"
#include "quorvel/dungeon/layout/LayoutConstants.hpp"
#include "quorvel/furniture/SvgText.hpp"
#include "quorvel/support/Text.hpp"

#include <unicode/uchar.h>

#include <algorithm>
#include <cmath>

namespace quorvel::dungeon::SvgStringRenderer {

namespace {

using dungeon::LayoutConstants::CellSize;

// Grid labels keep furnitureClearance px away from the point furnitureInset px into the picture
// from the corner of the compass and from that of the scale bar.
constexpr double furnitureInset = 30.0;
constexpr double furnitureClearance = 40.0;

// The door shapes here are repeated as plain rectangles in doorShapes, which draws openings that
// are not one cell wide; change one and the other has to follow. At a width of 30 the two agree:
// the right post of door-open starts at 26, which is x + w - 4 there. The symbol ids are what
// symbolDoor writes into its use elements, and background refers to the hatch pattern by its id.
const char* const defsLines[] = {
    "<defs>",
    "  <pattern id=\"hatch\" width=\"6\" height=\"6\"",
    "           patternTransform=\"rotate(45 0 0)\" patternUnits=\"userSpaceOnUse\">",
    "    <line x1=\"0\" y1=\"0\" x2=\"0\" y2=\"6\" stroke=\"#888\" stroke-width=\"1.2\"/>",
    "  </pattern>",
    "",
    "  <!-- \u2500\u2500 Door symbols (viewBox 0 0 30 30, open gap fills corridor width) \u2500\u2500 -->",
    "  <symbol id=\"door-open\" viewBox=\"0 0 30 30\">",
    "    <rect x=\"0\"  y=\"12\" width=\"30\" height=\"6\" fill=\"white\"/>",
    "    <rect x=\"0\"  y=\"11\" width=\"4\"  height=\"8\" fill=\"#333\"/>",
    "    <rect x=\"26\" y=\"11\" width=\"4\"  height=\"8\" fill=\"#333\"/>",
    "  </symbol>",
    "  <symbol id=\"door-closed\" viewBox=\"0 0 30 30\">",
    "    <rect x=\"0\" y=\"12\" width=\"30\" height=\"6\" fill=\"white\"/>",
    "    <rect x=\"2\" y=\"13\" width=\"26\" height=\"4\" fill=\"#333\"/>",
    "  </symbol>",
    "  <symbol id=\"door-locked\" viewBox=\"0 0 30 30\">",
    "    <rect x=\"0\" y=\"12\" width=\"30\" height=\"6\" fill=\"white\"/>",
    "    <rect x=\"2\" y=\"13\" width=\"26\" height=\"4\" fill=\"#333\"/>",
    "  </symbol>",
    "  <symbol id=\"door-secret\" viewBox=\"0 0 30 30\">",
    "    <line x1=\"0\" y1=\"15\" x2=\"30\" y2=\"15\"",
    "          stroke=\"#888\" stroke-width=\"1.2\" stroke-dasharray=\"6,6\"/>",
    "  </symbol>",
    "",
    "  <!-- \u2500\u2500 Room feature symbols (viewBox 0 0 30 30, one grid cell) \u2500\u2500 -->",
    "  <symbol id=\"feat-ladder\" viewBox=\"0 0 30 30\">",
    "    <line x1=\"8\"  y1=\"3\"  x2=\"8\"  y2=\"27\" stroke=\"#333\" stroke-width=\"1.5\"/>",
    "    <line x1=\"22\" y1=\"3\"  x2=\"22\" y2=\"27\" stroke=\"#333\" stroke-width=\"1.5\"/>",
    "    <line x1=\"8\"  y1=\"7\"  x2=\"22\" y2=\"7\"  stroke=\"#333\" stroke-width=\"1\"/>",
    "    <line x1=\"8\"  y1=\"13\" x2=\"22\" y2=\"13\" stroke=\"#333\" stroke-width=\"1\"/>",
    "    <line x1=\"8\"  y1=\"19\" x2=\"22\" y2=\"19\" stroke=\"#333\" stroke-width=\"1\"/>",
    "    <line x1=\"8\"  y1=\"25\" x2=\"22\" y2=\"25\" stroke=\"#333\" stroke-width=\"1\"/>",
    "  </symbol>",
    "  <!-- Wall-placed feature symbol (30\u00d76, designed to sit on a wall) -->",
    "  <symbol id=\"feat-window\" viewBox=\"0 0 30 6\">",
    "    <rect x=\"0\"  y=\"0\" width=\"30\" height=\"6\" fill=\"white\"/>",
    "    <rect x=\"0\"  y=\"1\" width=\"8\"  height=\"4\" fill=\"#cce\" stroke=\"#99c\" stroke-width=\"0.5\"/>",
    "    <rect x=\"11\" y=\"1\" width=\"8\"  height=\"4\" fill=\"#cce\" stroke=\"#99c\" stroke-width=\"0.5\"/>",
    "    <rect x=\"22\" y=\"1\" width=\"8\"  height=\"4\" fill=\"#cce\" stroke=\"#99c\" stroke-width=\"0.5\"/>",
    "  </symbol>",
    "</defs>",
};

// Covers the same six lists that layerList shares out among its groups. Notes do not count, since
// body draws them from the whole map and a group holding nothing else would be blank.
bool hasElements(const dungeon::RenderedMap& m) {
    return !m.rooms.empty() || !m.corridors.empty() || !m.doors.empty() || !m.walls.empty() ||
           !m.stairways.empty() || !m.freeCorridors.empty();
}

// The map's settings without any of its lists: the start of one layer group. Built field by field, as
// copying the map and clearing the lists would copy every element first.
dungeon::RenderedMap withoutElements(const dungeon::RenderedMap& m) {
    dungeon::RenderedMap shell;
    shell.x = m.x, shell.y = m.y, shell.width = m.width, shell.height = m.height;
    shell.mapType = m.mapType, shell.labelStyle = m.labelStyle, shell.background = m.background;
    shell.compass = m.compass, shell.scale = m.scale, shell.coords = m.coords;
    shell.plan = m.plan, shell.picture = m.picture;
    return shell;
}

} // namespace

// Undoes the start of a piece that wrote nothing. The output shrinks back to the mark taken before
// the piece began, and first_ gets its earlier value again, so the next piece is separated as if
// this one had not been started. It has to run before another piece begins, since it knows only
// the latest one.
void PieceWriter::dropIfEmpty() {
    if (out_.size() != pieceStart_) return;
    out_.shrinkTo(pieceMark_);
    first_ = pieceWasFirst_;
}

// Built on the first call and then shared; the reference stays good for the rest of the program,
// so callers may pass it on without copying.
const furniture::MapFurniture::Style& furnitureStyle() {
    static const furniture::MapFurniture::Style style{ink, paper, textColor, sansFont, serifFont, fontSize};
    return style;
}

std::string render(const dungeon::RenderedMap& map, icons::IconFetcher& icons, const std::optional<LayerSet>& layers,
                   bool annotate) {
    // Only a choice of layers makes a map of its own; otherwise the given map is drawn as it is.
    std::optional<dungeon::RenderedMap> chosen;
    // The filtered map is kept in chosen for the whole call, because m refers to it below and
    // everything drawn reads from m.
    if (layers) chosen = dungeon::filterLayers(map, *layers);
    const dungeon::RenderedMap& m = chosen ? *chosen : map;
    const ViewBox box = viewBox(m);
    const std::string w = std::to_string(box.width), h = std::to_string(box.height);
    // The frame's margins are stripped before anything drawn is put in, so no drawn fragment
    // (an icon body, say) is altered by the stripping.
    const std::string header = stripMargin(
        "|<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
        "        |<svg xmlns=\"http://www.w3.org/2000/svg\"\r\n"
        "        |     viewBox=\"" + std::to_string(box.minX) + " " + std::to_string(box.minY) + " " + w + " " + h +
        "\"\r\n"
        "        |     width=\"" + w + "\" height=\"" + h + "\">\r\n"
        "        |");
    // Icons drawn into this picture get ids of their own and share the picture's icon budget.
    icons::PictureIconFetcher pictureIcons(icons);
    std::string out;
    // Reserved from the filtered map, so a picture of one layer does not take the space of the
    // whole map.
    out.reserve(estimatedSize(m));
    {
        // Inside this block w is the writer and hides the width text of the same name. The header
        // has already been built with that text. The writer is flushed and gone before out is
        // returned.
        BlockWriter w(out);
        w << header << defs() << "\r\n" << background(box, m.background) << "\r\n";
        body(w, m, pictureIcons, box, annotate);
        w << "\r\n</svg>";
        w.flush();
    }
    return out;
}

namespace {

// Bytes of the parts of a document, rounded up from their usual forms (four-digit coordinates,
// short labels): enough that most maps are written without growing their buffer, and not so much
// over that it is mostly empty. A map beyond the estimate costs one more growth of the buffer.
constexpr std::size_t documentFrameBytes = 6000;  // header, defs, background, closing tag
constexpr std::size_t gridLineBytes = 82;         // one grid line of a room or corridor
constexpr std::size_t roomBytes = 450;            // fill, outline, label (without its text), legend line
constexpr std::size_t shapedRoomBytes = 1000;     // the paths of a room that is not a box, its clip path
constexpr std::size_t pieceBytes = 420;           // a corridor piece's floor and four walls
constexpr std::size_t shadowBytes = 110;          // the shadow band of a room or piece
constexpr std::size_t symbolDoorBytes = 200;
constexpr std::size_t doorMarkBytes = 450;        // the padlock of a locked door, the mark of a secret one
constexpr std::size_t drawnDoorBytes = 900;       // a sliding door, or each leaf of a hinged one
constexpr std::size_t featureBytes = 600;
constexpr std::size_t noteBytes = 800;
constexpr std::size_t pointBytes = 40;            // each point of a wall or stairway outline
constexpr std::size_t otherElementBytes = 1500;   // each wall, stairway or free corridor besides its points
// Beyond this the buffer grows as it is written, rather than a doubtful estimate being taken up front.
constexpr std::size_t maxEstimate = std::size_t{64} << 20;

// Grid lines across a box of the given sides: one per cell boundary inside it.
std::size_t gridLines(double width, double height) {
    auto across = [](double side) -> std::size_t {
        const double cells = side / CellSize;
        // Written as a negated test so that NaN ends here as well as zero and negative sides.
        if (!(cells > 0)) return 0;
        // The limit is applied while the value is still a double, because converting a double too
        // large for the integer type is undefined. A side of 3.5 cells gives 3 and an infinite one
        // gives maxLoopSteps.
        return cells >= static_cast<double>(maxLoopSteps) ? static_cast<std::size_t>(maxLoopSteps)
                                                          : static_cast<std::size_t>(cells);
    };
    return across(width) + across(height);
}

// Adds the mark to the cost of the swing. A locked hinged door with two leaves counts 900 * 2 +
// 450 = 2250 bytes, a locked door with the default swing 200 + 450 = 650. A swing outside the
// listed values leaves the switch and is counted like a single drawn door.
std::size_t doorBytes(const dungeon::RenderedDoor& d) {
    const bool marked = d.doorType == model::DoorType::Locked || d.doorType == model::DoorType::Secret;
    const std::size_t mark = marked ? doorMarkBytes : 0;
    switch (d.swing) {
        case model::DoorSwing::Default: return symbolDoorBytes + mark;
        case model::DoorSwing::SlideLeft:
        case model::DoorSwing::SlideRight: return drawnDoorBytes + mark;
        case model::DoorSwing::Inside:
        case model::DoorSwing::Outside: return drawnDoorBytes * (d.doubleLeaf ? 2 : 1) + mark;
    }
    return drawnDoorBytes + mark;
}

} // namespace

// Sums a rough cost for each element. A plain rectangular room of 4 by 3 cells with a five-letter
// label, no features and no shadow adds 450 + 10 + 7 * 82 = 1034 bytes to the 6000 of the frame.
// The result is a hint for reserve, so a wrong guess costs memory or a growth of the buffer but
// does not change the picture.
std::size_t estimatedSize(const dungeon::RenderedMap& m) {
    const std::size_t shadow = m.background == model::BackgroundStyle::ShadowEdge ? shadowBytes : 0;
    std::size_t bytes = documentFrameBytes;
    for (const auto& room : m.rooms) {
        bytes += roomBytes + shadow + 2 * room.label.size() + gridLines(room.width, room.height) * gridLineBytes;
        if (!room.shape.is<model::RoomShape::Rectangular>()) bytes += shapedRoomBytes + room.outline.size() * pointBytes;
        bytes += room.features.size() * featureBytes;
        // Checked after each room, so a huge map stops the count early and the sum does not keep
        // growing once the answer is known.
        if (bytes > maxEstimate) return maxEstimate;
    }
    for (const auto& corridor : m.corridors) {
        for (const auto& piece : corridor.rects) bytes += pieceBytes + shadow + gridLines(piece.w, piece.h) * gridLineBytes;
        if (bytes > maxEstimate) return maxEstimate;
    }
    for (const auto& d : m.doors) bytes += doorBytes(d);
    for (const auto& note : m.notes) bytes += noteBytes + 2 * note.text.size();
    for (const auto& wall : m.walls) bytes += otherElementBytes + wall.points.size() * pointBytes;
    for (const auto& stairway : m.stairways) bytes += otherElementBytes + stairway.points.size() * pointBytes;
    bytes += m.freeCorridors.size() * otherElementBytes;
    // The loops over doors, notes, walls and stairways have no check of their own, so the limit is
    // applied once more here.
    return std::min(bytes, maxEstimate);
}

namespace {

ViewBox viewBoxOf(const dungeon::PixelBox& box) { return ViewBox{box.minX, box.minY, box.width, box.height}; }

} // namespace

ViewBox viewBox(const dungeon::RenderedMap& map) { return viewBoxOf(map.picture); }

ViewBox mapBox(const dungeon::RenderedMap& map) { return viewBoxOf(map.plan); }

std::optional<std::string> tooFarToDraw(const dungeon::RenderedMap& map) {
    using furniture::MapFurniture::withinDrawnArea;
    if (withinDrawnArea(viewBox(map))) return std::nullopt;
    // The layout keeps rooms and corridors near the origin, and the legend only adds its rows below
    // them; what reaches out is a long row of notes beside one room.
    return furniture::MapFurniture::tooFarMessage(withinDrawnArea(mapBox(map)) ? "a note" : "the plan");
}

const std::string& defs() {
    // Joined once and shared by later calls, as the text does not depend on the map.
    static const std::string text = join(defsLines, "\r\n");
    return text;
}

std::string background(const ViewBox& b, model::BackgroundStyle style) {
    // The text stops before the quote that closes the height attribute; both uses below supply it
    // together with their fill. The hatch needs the white rectangle under it, because its pattern
    // consists of lines with nothing between them.
    const std::string box = "<rect x=\"" + std::to_string(b.minX) + "\" y=\"" + std::to_string(b.minY) +
                            "\" width=\"" + std::to_string(b.width) + "\" height=\"" + std::to_string(b.height);
    std::string out = box + "\" fill=\"white\"/>";
    if (style == model::BackgroundStyle::Hatch) out += "\r\n" + box + "\" fill=\"url(#hatch)\"/>";
    return out;
}

// Numbers start at 0 and follow the order of legendRooms. The counter moves on for each legend
// room, whether or not emplace added an entry, so a number is a position in that list and a
// repeated name does not shift the ones after it.
LegendNumbering legendNumbering(const dungeon::RenderedMap& map) {
    LegendNumbering numbering;
    std::int32_t i = 0;
    for (const dungeon::RenderedRoom* room : legendRooms(map)) numbering.emplace(room->name, i++);
    return numbering;
}

void body(BlockWriter& out, const dungeon::RenderedMap& m, icons::IconFetcher& icons, const ViewBox& box,
          bool annotate) {
    const LegendNumbering numbering = legendNumbering(m);
    DocumentIds ids;
    for (const auto& room : m.rooms) {
        if (hasClippedGrid(room)) ids.reserve(roomClipId(room));
    }
    for (const auto& s : m.stairways) ids.reserve(stairwayClipId(s));
    DrawContext ctx{icons, numbering, annotate, ids};

    PieceWriter parts(out);
    if (!hasLayeredElements(m)) {
        drawContent(parts.next(), m, m.passagesOf(std::nullopt), ctx);
    } else {
        // The groups follow one another in the content's piece.
        PieceWriter groups(parts.next());
        for (const auto& g : layerList(m)) layerGroup(groups.next(), m, ctx, g);
    }
    legend(parts.next(), m);
    {
        PieceWriter notes(parts.next());
        for (const dungeon::RenderedNote& note : m.notes) notes.next() << noteBox(note.box);
    }
    for (const std::string& piece : {gridCoordinates(m, box), scaleBar(m, box), compass(m, box)}) {
        if (!piece.empty()) parts.next() << piece;
    }
}

// Looks at the elements and not at the declared list: a map that names layers in m.layers but puts
// nothing on them is drawn without groups.
bool hasLayeredElements(const dungeon::RenderedMap& m) {
    auto layered = [](const auto& elements) {
        return std::any_of(elements.begin(), elements.end(), [](const auto& e) { return e.layer.has_value(); });
    };
    return layered(m.rooms) || layered(m.corridors) || layered(m.doors) || layered(m.walls) ||
           layered(m.stairways) || layered(m.freeCorridors);
}

// Splits the map into groups in paint order: elements without a layer first, then the declared
// layers in their listed order, then layers that are merely used, in order of first use. With B
// and A declared and elements on C, on A and on no layer, the groups are the unlayered one, A and
// C; B has no elements and gets none.
std::vector<std::pair<std::optional<std::string>, dungeon::RenderedMap>> layerList(const dungeon::RenderedMap& m) {
    std::vector<std::string> used;
    std::unordered_set<std::string> seen;
    auto note = [&](const std::optional<std::string>& layer) {
        // insert reports true the first time a name turns up, which keeps used free of repeats and
        // in order of first use, something the set alone would not give.
        if (layer && seen.insert(*layer).second) used.push_back(*layer);
    };
    for (const auto& element : m.rooms) note(element.layer);
    for (const auto& element : m.corridors) note(element.layer);
    for (const auto& element : m.doors) note(element.layer);
    for (const auto& element : m.walls) note(element.layer);
    for (const auto& element : m.stairways) note(element.layer);
    for (const auto& element : m.freeCorridors) note(element.layer);

    std::vector<std::string> names;
    std::unordered_set<std::string> declared;
    for (const auto& name : m.layers) {
        names.push_back(name);
        declared.insert(name);
    }
    for (const auto& name : used) {
        if (!declared.contains(name)) names.push_back(name);
    }

    // One pass over the elements fills every group, so many layers cost no more than one. The
    // drawing reads only the element lists of a group (notes, the legend and the layer opacities
    // come from the whole map), so the groups carry no copies of the other lists.
    const dungeon::RenderedMap shell = withoutElements(m);
    std::unordered_map<std::string, std::size_t> slot;
    std::vector<dungeon::RenderedMap> subsets;
    for (const auto& name : names) {
        // A declared layer without elements gets no slot, and a name declared twice keeps its
        // first one.
        if (!seen.contains(name) || slot.contains(name)) continue;
        slot.emplace(name, subsets.size());
        subsets.push_back(shell);
    }
    dungeon::RenderedMap unlayered = shell;
    // The lookup with at finds an entry for each layer, since the notes above saw the same
    // elements and their names all got a slot. The references into subsets hold because the vector
    // no longer grows from here on.
    auto target = [&](const std::optional<std::string>& layer) -> dungeon::RenderedMap& {
        return layer ? subsets[slot.at(*layer)] : unlayered;
    };
    for (const auto& element : m.rooms) target(element.layer).rooms.push_back(element);
    for (const auto& element : m.corridors) target(element.layer).corridors.push_back(element);
    for (const auto& element : m.doors) target(element.layer).doors.push_back(element);
    for (const auto& element : m.walls) target(element.layer).walls.push_back(element);
    for (const auto& element : m.stairways) target(element.layer).stairways.push_back(element);
    for (const auto& element : m.freeCorridors) target(element.layer).freeCorridors.push_back(element);

    std::vector<std::pair<std::optional<std::string>, dungeon::RenderedMap>> out;
    // With no layer in use the whole map comes back as a single group without a name, even when it
    // is empty, so the caller gets at least one entry.
    if (subsets.empty()) {
        out.emplace_back(std::nullopt, m);
        return out;
    }
    if (hasElements(unlayered)) out.emplace_back(std::nullopt, std::move(unlayered));
    for (const auto& name : names) {
        const auto it = slot.find(name);
        // A slot equal to subsets.size() is not a valid index and marks a group that has already
        // been moved out.
        if (it == slot.end() || it->second == subsets.size()) continue;
        out.emplace_back(name, std::move(subsets[it->second]));
        it->second = subsets.size();  // a name listed twice gives one group
    }
    return out;
}

// The group supplies what is drawn, while whole supplies what a group does not carry: the
// opacities and the passages, which are asked for by layer. The group without a name is drawn
// bare, with no g element around it.
void layerGroup(BlockWriter& out, const dungeon::RenderedMap& whole, DrawContext& ctx,
                const std::pair<std::optional<std::string>, dungeon::RenderedMap>& group) {
    if (!group.first) return drawContent(out, group.second, whole.passagesOf(group.first), ctx);
    const std::string& name = *group.first;
    double layerOpacity = 1.0;
    if (auto it = whole.layerOpacity.find(name); it != whole.layerOpacity.end()) layerOpacity = it->second;
    out << "<g class=\"map-layer\" data-layer=\"" << esc(name) << "\"";
    // An attribute is written just below 1. A layer missing from layerOpacity keeps 1.0 and gets
    // none, while 0.5 does.
    if (layerOpacity < 1) out << " opacity=\"" << TwoDecimals{layerOpacity} << "\"";
    out << ">\n";
    drawContent(out, group.second, whole.passagesOf(group.first), ctx);
    out << "\n</g>";
}

// SVG paints in document order, so the order of these calls decides what covers what: floors, then
// walls, then grids, with doors and labels on top. Moving a step changes the picture even though
// each step still writes the same text.
void drawContent(BlockWriter& out, const dungeon::RenderedMap& s, const dungeon::Passages::Network& network,
                 DrawContext& ctx) {
    // The steps in paint order, one piece each; a step marked "left out when empty" adds no line
    // break when it draws nothing.
    PieceWriter steps(out);
    // The drop comes directly after the draw, while the piece is still the latest one in steps. A
    // step called without this helper keeps its line break when it draws nothing.
    auto leftOutWhenEmpty = [&](auto draw) {
        draw(steps.next());
        steps.dropIfEmpty();
    };

    shadowEdges(steps.next(), s);
    corridorFloors(steps.next(), s);
    {
        PieceWriter fills(steps.next());
        for (const auto& room : s.rooms) roomFill(fills.next(), room);
    }
    steps.next() << freeCorridorFloor(network);
    corridorWallsStep(steps.next(), s);
    leftOutWhenEmpty([&](BlockWriter& o) { discRoomsAgain(o, s); });
    {
        PieceWriter outlines(steps.next());
        for (const auto& room : s.rooms) {
            // The attribute has to be put into finished text, so annotated outlines are built as
            // strings first; the others go straight into the output.
            if (ctx.annotate) outlines.next() << insertAttribute(roomOutline(room), roomAttribute(room));
            else roomOutline(outlines.next(), room);
        }
    }
    steps.next() << freeCorridorWalls(network);
    // Comes after the corridor walls and room outlines and before doorsStep, so what it draws lies
    // over the walls and under the doors.
    leftOutWhenEmpty([&](BlockWriter& o) { o << doorGaps(s); });
    leftOutWhenEmpty([&](BlockWriter& o) {
        PieceWriter grids(o);
        for (const auto& room : s.rooms) roomGrid(grids.next(), room, ctx.ids);
    });
    leftOutWhenEmpty([&](BlockWriter& o) { corridorGridStep(o, s); });
    leftOutWhenEmpty([&](BlockWriter& o) { o << thickWalls(s, ctx.ids); });
    leftOutWhenEmpty([&](BlockWriter& o) { o << stairwaysStep(s, ctx.ids); });
    leftOutWhenEmpty([&](BlockWriter& o) { o << climbsStep(s); });
    steps.next() << roomFeatures(s, ctx.icons);
    doorsStep(steps.next(), s.doors, ctx.annotate);
    roomLabels(steps.next(), s, ctx.legend);
}

// Gives the indices of the cells that a stretch touches, end excluded. A start at 1.5 cells with a
// length of one cell gives 1 and 2. The small tolerance absorbs rounding: an end computed as
// 5.0000000001 cells still counts as 5 and does not add a cell that is barely touched.
std::vector<std::int32_t> cellRange(double start, double length) {
    std::vector<std::int32_t> out;
    const double lo = std::floor(start / CellSize + 0.000001);
    const double hi = std::ceil((start + length) / CellSize - 0.000001);
    if (!std::isfinite(lo) || !std::isfinite(hi)) return out;
    const std::int32_t a = toInt(lo), b = toInt(hi);
    if (b <= a) return out;
    // The difference is taken in 64 bits because the two ends may lie almost the whole 32-bit
    // range apart. The cap keeps a huge map from filling memory.
    const std::int64_t count = std::min<std::int64_t>(static_cast<std::int64_t>(b) - a, maxLoopSteps);
    out.reserve(static_cast<std::size_t>(count));
    for (std::int64_t i = 0; i < count; ++i) out.push_back(static_cast<std::int32_t>(a + i));
    return out;
}

std::string gridCoordinates(const dungeon::RenderedMap& m, const ViewBox& box) {
    // The negated comparisons also turn away a NaN size.
    if (!m.coords || !(m.width > 0) || !(m.height > 0)) return "";
    const double margin = dungeon::LayoutConstants::MapMargin;
    std::vector<double> columns, rows;
    // Half a cell is added to reach the middle of the cell, so column 2 is labelled at 2.5 cells.
    // Indices count from the origin of the coordinates and not from the map's left edge. The
    // margin is taken off both ends, so cells in it get no label.
    for (std::int32_t column : cellRange(m.x + margin, m.width - 2 * margin))
        columns.push_back((column + 0.5) * CellSize);
    for (std::int32_t row : cellRange(m.y + margin, m.height - 2 * margin)) rows.push_back((row + 0.5) * CellSize);
    std::vector<support::Vec2> keepClear;
    if (m.compass) keepClear.push_back(furniture::MapFurniture::cornerAnchor(m.compass->corner, box, furnitureInset));
    if (m.scale) keepClear.push_back(furniture::MapFurniture::cornerAnchor(m.scale->corner, box, furnitureInset));
    return furniture::MapFurniture::gridCoordinates(columns, m.y - 10, rows, m.x - 8, keepClear, furnitureClearance,
                                         furnitureStyle());
}

std::string scaleBar(const dungeon::RenderedMap& m, const ViewBox& box) {
    if (!m.scale) return "";
    return furniture::MapFurniture::scaleBar(*m.scale, box, CellSize, "square", furnitureStyle());
}

std::string compass(const dungeon::RenderedMap& m, const ViewBox& box) {
    if (!m.compass) return "";
    return furniture::MapFurniture::compass(*m.compass, box, furnitureStyle());
}

// Puts the attribute behind the tag name of the first element in the text and leaves later
// elements alone. The first character is skipped as the opening bracket, then letters and digits
// are passed over. A text starting with "<rect x=" continues as "<rect data-room=... x=". An empty
// text gives a space and the attribute.
std::string insertAttribute(const std::string& f, const std::string& attribute) {
    std::size_t i = 0;
    if (!f.empty()) {
        support::nextCodePoint(f, i);
        while (i < f.size()) {
            std::size_t at = i;
            const char32_t c = support::nextCodePoint(f, i);
            if (!(u_isalpha(static_cast<UChar32>(c)) || u_isdigit(static_cast<UChar32>(c)))) {
                // Steps back to the start of the character that ended the name, as reading it had
                // already moved i past it.
                i = at;
                break;
            }
        }
    }
    return f.substr(0, i) + " " + attribute + f.substr(i);
}

std::string roomAttribute(const dungeon::RenderedRoom& room) { return "data-room=\"" + esc(room.name) + "\""; }

// A negative connection index marks a free door, named by its own index, such as free-3. Other
// doors are named by their rooms: the first door of a connection ends in from, any later one in
// to, as in Hall-Crypt:from and Hall-Crypt:to. The text is not escaped here; doorAttribute does
// that.
std::string doorKey(const dungeon::RenderedDoor& d, bool earlierSameConnection) {
    if (d.connectionIndex < 0) return "free-" + std::to_string(d.freeDoorIndex);
    return d.fromRoom + "-" + d.toRoom + ":" + (earlierSameConnection ? "to" : "from");
}

std::string doorAttribute(const dungeon::RenderedDoor& d, bool earlierSameConnection) {
    return "data-door=\"" + esc(doorKey(d, earlierSameConnection)) + "\"";
}

} // namespace quorvel::dungeon::SvgStringRenderer
