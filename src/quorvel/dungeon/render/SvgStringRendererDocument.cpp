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

bool hasElements(const dungeon::RenderedMap& m) {
    return !m.rooms.empty() || !m.corridors.empty() || !m.doors.empty() || !m.walls.empty() ||
           !m.stairways.empty() || !m.freeCorridors.empty();
}

} // namespace

const furniture::MapFurniture::Style& furnitureStyle() {
    static const furniture::MapFurniture::Style style{ink, paper, textColor, sansFont, serifFont, fontSize};
    return style;
}

std::string render(const dungeon::RenderedMap& map, icons::IconFetcher& icons, const std::optional<LayerSet>& layers,
                   bool annotate) {
    const dungeon::RenderedMap m = dungeon::restrictToLayers(map, layers);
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
    const std::string content = body(m, pictureIcons, box, annotate);
    std::string out;
    out.reserve(header.size() + defs().size() + content.size() + 256);
    out += header;
    out += defs();
    out += "\r\n";
    out += background(box, m.background);
    out += "\r\n";
    out += content;
    out += "\r\n</svg>";
    return out;
}

double legendHeight(const dungeon::RenderedMap& map) {
    const auto n = legendRooms(map).size();
    if (n == 0) return 0.0;
    return static_cast<double>(fontSize + 5) * static_cast<double>(n + 1) + 20 + 10;
}

ViewBox viewBox(const dungeon::RenderedMap& map) {
    const ViewBox base{toInt(map.x - 60), toInt(map.y - 60), toInt(map.width + 120),
                       toInt(map.height + 120 + legendHeight(map))};
    return fitNoteBoxes(map, base);
}

ViewBox fitNoteBoxes(const dungeon::RenderedMap& map, const ViewBox& box) {
    const std::vector<NoteBox> boxes = noteBoxes(map);
    if (boxes.empty()) return box;
    double left = box.minX, top = box.minY;
    double right = static_cast<double>(box.minX) + box.width, bottom = static_cast<double>(box.minY) + box.height;
    for (const NoteBox& b : boxes) {
        left = std::min(left, b.x);
        top = std::min(top, b.y);
        right = std::max(right, b.x + b.width);
        bottom = std::max(bottom, b.y + b.height);
    }
    return ViewBox{toInt(left), toInt(top), toInt(right - left), toInt(bottom - top)};
}

const std::string& defs() {
    static const std::string text = join(defsLines, "\r\n");
    return text;
}

std::string background(const ViewBox& b, model::BackgroundStyle style) {
    const std::string box = "<rect x=\"" + std::to_string(b.minX) + "\" y=\"" + std::to_string(b.minY) +
                            "\" width=\"" + std::to_string(b.width) + "\" height=\"" + std::to_string(b.height);
    std::string out = box + "\" fill=\"white\"/>";
    if (style == model::BackgroundStyle::Hatch) out += "\r\n" + box + "\" fill=\"url(#hatch)\"/>";
    return out;
}

LegendNumbering legendNumbering(const dungeon::RenderedMap& map) {
    LegendNumbering numbering;
    std::int32_t i = 0;
    for (const dungeon::RenderedRoom* room : legendRooms(map)) numbering.emplace(room->name, i++);
    return numbering;
}

std::string body(const dungeon::RenderedMap& m, icons::IconFetcher& icons, const ViewBox& box, bool annotate) {
    const LegendNumbering numbering = legendNumbering(m);
    DocumentIds ids;
    for (const auto& room : m.rooms) {
        if (hasClippedGrid(room)) ids.reserve(roomClipId(room));
    }
    for (const auto& s : m.stairways) ids.reserve(stairwayClipId(s));
    DrawContext ctx{icons, numbering, annotate, ids};

    const auto groups = layerList(m);
    std::string content;
    if (groups.size() == 1 && !groups.front().first) {
        content = drawContent(m, m.passagesOf(std::nullopt), ctx);
    } else {
        std::vector<std::string> parts;
        parts.reserve(groups.size());
        for (const auto& g : groups) parts.push_back(layerGroup(m, ctx, g));
        content = join(parts, "\n");
    }

    std::vector<std::string> notes;
    for (const NoteBox& b : noteBoxes(m)) notes.push_back(noteBox(b));

    std::vector<std::string> parts{std::move(content), legend(m), join(notes, "\n")};
    for (std::string piece : {gridCoordinates(m, box), scaleBar(m, box), compass(m, box)}) {
        if (!piece.empty()) parts.push_back(std::move(piece));
    }
    return join(parts, "\n");
}

std::vector<std::pair<std::optional<std::string>, dungeon::RenderedMap>> layerList(const dungeon::RenderedMap& m) {
    std::vector<std::string> used;
    std::unordered_set<std::string> seen;
    auto note = [&](const std::optional<std::string>& layer) {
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
    dungeon::RenderedMap shell = m;
    shell.rooms.clear(), shell.corridors.clear(), shell.doors.clear(), shell.walls.clear();
    shell.stairways.clear(), shell.freeCorridors.clear(), shell.notes.clear(), shell.layers.clear();
    shell.layerOpacity.clear(), shell.passages.clear();
    std::unordered_map<std::string, std::size_t> slot;
    std::vector<dungeon::RenderedMap> subsets;
    for (const auto& name : names) {
        if (!seen.contains(name) || slot.contains(name)) continue;
        slot.emplace(name, subsets.size());
        subsets.push_back(shell);
    }
    dungeon::RenderedMap unlayered = shell;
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
    if (subsets.empty()) {
        out.emplace_back(std::nullopt, m);
        return out;
    }
    if (hasElements(unlayered)) out.emplace_back(std::nullopt, std::move(unlayered));
    for (const auto& name : names) {
        const auto it = slot.find(name);
        if (it == slot.end() || it->second == subsets.size()) continue;
        out.emplace_back(name, std::move(subsets[it->second]));
        it->second = subsets.size();  // a name listed twice gives one group
    }
    return out;
}

std::string layerGroup(const dungeon::RenderedMap& whole, DrawContext& ctx,
                       const std::pair<std::optional<std::string>, dungeon::RenderedMap>& group) {
    std::string content = drawContent(group.second, whole.passagesOf(group.first), ctx);
    if (!group.first) return content;
    const std::string& name = *group.first;
    double layerOpacity = 1.0;
    if (auto it = whole.layerOpacity.find(name); it != whole.layerOpacity.end()) layerOpacity = it->second;
    const std::string opacity = layerOpacity < 1 ? " opacity=\"" + f2(layerOpacity) + "\"" : "";
    return "<g class=\"map-layer\" data-layer=\"" + esc(name) + "\"" + opacity + ">\n" + content + "\n</g>";
}

std::string drawContent(const dungeon::RenderedMap& s, const dungeon::Passages::Network& network, DrawContext& ctx) {
    std::vector<std::string> parts;
    parts.reserve(17);
    auto always = [&](std::string text) { parts.push_back(std::move(text)); };
    auto whenNotEmpty = [&](std::string text) {
        if (!text.empty()) parts.push_back(std::move(text));
    };

    always(shadowEdges(s));
    always(corridorFloors(s));
    {
        std::vector<std::string> fills;
        fills.reserve(s.rooms.size());
        for (const auto& room : s.rooms) fills.push_back(roomFill(room));
        always(join(fills, "\n"));
    }
    always(freeCorridorFloor(network));
    always(corridorWallsStep(s));
    whenNotEmpty(discRoomsAgain(s));
    {
        std::vector<std::string> outlines;
        outlines.reserve(s.rooms.size());
        for (const auto& room : s.rooms) {
            outlines.push_back(withDataAttribute(roomOutline(room), ctx.annotate, [&] { return roomAttribute(room); }));
        }
        always(join(outlines, "\n"));
    }
    always(freeCorridorWalls(network));
    whenNotEmpty(doorGaps(s));
    {
        std::vector<std::string> grids;
        grids.reserve(s.rooms.size());
        for (const auto& room : s.rooms) grids.push_back(roomGrid(room, ctx.ids));
        whenNotEmpty(join(grids, "\n"));
    }
    whenNotEmpty(corridorGridStep(s));
    whenNotEmpty(thickWalls(s, ctx.ids));
    whenNotEmpty(stairwaysStep(s, ctx.ids));
    whenNotEmpty(climbsStep(s));
    always(roomFeatures(s, ctx.icons));
    always(doorsStep(s.doors, ctx.annotate));
    always(roomLabels(s, ctx.legend));
    return join(parts, "\n");
}

std::vector<std::int32_t> cellRange(double start, double length) {
    std::vector<std::int32_t> out;
    const double lo = std::floor(start / CellSize + 0.000001);
    const double hi = std::ceil((start + length) / CellSize - 0.000001);
    if (!std::isfinite(lo) || !std::isfinite(hi)) return out;
    const std::int32_t a = toInt(lo), b = toInt(hi);
    if (b <= a) return out;
    const std::int64_t count = std::min<std::int64_t>(static_cast<std::int64_t>(b) - a, maxLoopSteps);
    out.reserve(static_cast<std::size_t>(count));
    for (std::int64_t i = 0; i < count; ++i) out.push_back(static_cast<std::int32_t>(a + i));
    return out;
}

std::string gridCoordinates(const dungeon::RenderedMap& m, const ViewBox& box) {
    if (!m.coords || !(m.width > 0) || !(m.height > 0)) return "";
    const double margin = dungeon::LayoutConstants::MapMargin;
    std::vector<double> columns, rows;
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

std::string insertAttribute(const std::string& f, const std::string& attribute) {
    std::size_t i = 0;
    if (!f.empty()) {
        support::nextCodePoint(f, i);
        while (i < f.size()) {
            std::size_t at = i;
            const char32_t c = support::nextCodePoint(f, i);
            if (!(u_isalpha(static_cast<UChar32>(c)) || u_isdigit(static_cast<UChar32>(c)))) {
                i = at;
                break;
            }
        }
    }
    return f.substr(0, i) + " " + attribute + f.substr(i);
}

std::string roomAttribute(const dungeon::RenderedRoom& room) { return "data-room=\"" + esc(room.name) + "\""; }

std::string doorKey(const dungeon::RenderedDoor& d, bool earlierSameConnection) {
    if (d.connectionIndex < 0) return "free-" + std::to_string(d.freeDoorIndex);
    return d.fromRoom + "-" + d.toRoom + ":" + (earlierSameConnection ? "to" : "from");
}

std::string doorAttribute(const dungeon::RenderedDoor& d, bool earlierSameConnection) {
    return "data-door=\"" + esc(doorKey(d, earlierSameConnection)) + "\"";
}

} // namespace quorvel::dungeon::SvgStringRenderer
