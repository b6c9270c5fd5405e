// Rooms: shadow band, fills, outlines, curved-wall door gaps and the grid inside each room.
#include "quorvel/dungeon/render/SvgStringRendererDetail.hpp"

#include "quorvel/support/Rng.hpp"
#include "quorvel/dungeon/layout/DiscGeometry.hpp"
#include "quorvel/furniture/SvgText.hpp"
#include "quorvel/support/Numbers.hpp"
#include "quorvel/support/Text.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>
#include <tuple>

namespace quorvel::dungeon::SvgStringRenderer {

namespace {

using model::RoomShape;
using dungeon::LayoutConstants::CellSize;
using dungeon::RenderedRoom;
using support::Vec2;

// How a room is drawn, which is not the same as its shape: a custom room can end up as an outline,
// a contour or a plain box, depending on the data it carries.
enum class Kind { Outline, Contour, Box, Circular, Cave, Disc };

// An outline wins over a contour when a custom room has both. Disc is the fallthrough, so a shape
// added to the model without a test here would be drawn as a disc.
Kind kindOf(const RenderedRoom& room) {
    if (room.shape.is<RoomShape::Custom>()) {
        if (!room.outline.empty()) return Kind::Outline;
        if (!room.contour.empty()) return Kind::Contour;
        return Kind::Box;
    }
    if (room.shape.is<RoomShape::Rectangular>()) return Kind::Box;
    if (room.shape.is<RoomShape::Circular>()) return Kind::Circular;
    if (room.shape.is<RoomShape::Cave>()) return Kind::Cave;
    return Kind::Disc;
}

std::string point(const Vec2& p) { return f1(p.x) + "," + f1(p.y); }

// Stops inside the height attribute with its quote still open. Whatever is written next has to
// begin with the closing quote, as shadowTail and the fill and stroke tails do.
void rectStart(BlockWriter& out, double x, double y, double w, double h) {
    out << "<rect x=\"" << AsInt{x} << "\" y=\"" << AsInt{y} << "\" width=\"" << AsInt{w} << "\" height=\"" << AsInt{h};
}

// The element start of the room's shape; `stroke` picks the outline path of outline rooms.
void elementStart(BlockWriter& out, const RenderedRoom& r, Kind kind, bool stroke) {
    switch (kind) {
        // The fill needs the closed ring, while the stroke leaves out edges that the ring walks in
        // both directions.
        case Kind::Outline: out << "<path d=\"" << (stroke ? outlineStrokePath(r.outline) : customPath(r)); return;
        case Kind::Contour: out << "<path d=\"" << customPath(r); return;
        case Kind::Box: return rectStart(out, r.x, r.y, r.width, r.height);
        case Kind::Circular:
            out << "<ellipse cx=\"" << AsInt{r.x + r.width * 0.5} << "\" cy=\"" << AsInt{r.y + r.height * 0.5}
                << "\" rx=\"" << AsInt{r.width * 0.5} << "\" ry=\"" << AsInt{r.height * 0.5};
            return;
        case Kind::Cave: out << "<path d=\"" << caveOutline(r); return;
        case Kind::Disc: out << "<path d=\"" << discPath(r); return;
    }
    // Reached only by a value outside the enumerators; the box is the fallback.
    rectStart(out, r.x, r.y, r.width, r.height);
}

// The hatched band around walls: a wide stroke whose inner half the room's fill covers again. Its
// width is part of the look, not a grid measure.
constexpr std::string_view shadowTail = "\" fill=\"none\" stroke=\"url(#hatch)\" stroke-width=\"30\"/>";

void roomBand(BlockWriter& out, const RenderedRoom& r) {
    const Kind kind = kindOf(r);
    // A contour room gets its band around the bounding box, although its fill and outline follow
    // the contour.
    if (kind == Kind::Contour) rectStart(out, r.x, r.y, r.width, r.height);
    else elementStart(out, r, kind, false);
    out << shadowTail;
}


} // namespace

// Hashes the name over its UTF-16 units, the way Java's String.hashCode does: "ab" gives 31 * 97 +
// 98 = 3105. The sum runs unsigned so that overflow wraps at 32 bits, and the result is then read
// as signed. Any change here gives the caves new outlines, because the seed fixes their random
// draws.
std::int64_t caveSeed(const std::string& name) {
    std::uint32_t h = 0;
    for (char16_t unit : support::toUtf16(name)) h = 31u * h + unit;
    return static_cast<std::int64_t>(static_cast<std::int32_t>(h));
}

std::string caveOutline(const RenderedRoom& r) {
    // Points around an ellipse a little inside the box, each moved by a seeded random turn and
    // distance; the outline runs through the midpoints between them, curving toward each point.
    constexpr int n = cavePoints;
    const double cx = r.x + r.width * 0.5, cy = r.y + r.height * 0.5;
    const double rx = 0.9 * (r.width * 0.5), ry = 0.9 * (r.height * 0.5);
    // Neighbouring points are 2 pi / n apart and each may turn by 0.4 of that, so two neighbours
    // keep at least 0.2 of the spacing between them and the points stay in order around the
    // ellipse.
    const double maxTurn = (2 * std::numbers::pi / n) * 0.4;
    support::Rng rng(caveSeed(r.name));
    Vec2 corners[n];
    for (int i = 0; i < n; ++i) {
        // The turn is drawn before the distance. Swapping the two draws, or adding one between
        // them, changes the outline that a given name produces.
        const double turn = rng.between(-maxTurn, maxTurn);
        // Together with the factor 0.9 this puts a corner between 0.495 and 1.215 half sides from
        // the centre. In a room 100 wide that is 24.75 to 60.75 sideways, so a corner may lie
        // outside the box.
        const double scale = rng.between(0.55, 1.35);
        const double theta = (i * 2 * std::numbers::pi) / n + turn;
        corners[i] = Vec2{cx + (rx * scale) * std::cos(theta), cy + (ry * scale) * std::sin(theta)};
    }
    Vec2 midpoints[n];
    for (int i = 0; i < n; ++i) {
        const Vec2& next = corners[(i + 1) % n];
        midpoints[i] = Vec2{(corners[i].x + next.x) * 0.5, (corners[i].y + next.y) * 0.5};
    }
    // The last midpoint lies between the last corner and corner 0, so starting there lets the
    // first curve bend toward corner 0 and the last curve end where the path began.
    std::string out = "M " + point(midpoints[n - 1]) + " ";
    for (int i = 0; i < n; ++i) {
        if (i > 0) out += ' ';
        out += "Q " + point(corners[i]) + " " + point(midpoints[i]);
    }
    out += " Z";
    return out;
}

// A pie slice: from the centre to the arc's start, along the arc and back. The fixed flags ask for
// the shorter arc in the direction of growing angles, which fits sweeps of up to 180 degrees.
// Without an arc the path is empty, and callers then write an empty d attribute.
std::string discPath(const RenderedRoom& r) {
    const auto arc = dungeon::DiscGeometry::arcFor(r);
    if (!arc) return "";
    const Vec2 s = arc->pointAt(arc->startDeg);
    const Vec2 e = arc->pointAt(arc->startDeg + arc->sweepDeg);
    return "M " + f1(arc->cx) + "," + f1(arc->cy) + " L " + point(s) + " A " + f1(arc->rx) + " " + f1(arc->ry) +
           " 0 0 1 " + point(e) + " Z";
}

std::string polygonPath(const std::vector<Vec2>& q) {
    if (q.empty()) return "";
    std::string out = "M " + point(q[0]) + " ";
    for (std::size_t i = 1; i < q.size(); ++i) {
        if (i > 1) out += ' ';
        out += "L " + point(q[i]);
    }
    out += " Z";
    return out;
}

std::string customPath(const RenderedRoom& r) {
    std::vector<Vec2> q = r.polygon();
    // Without an outline the first point is repeated at the end, so the path returns to its start
    // by a drawn line before the closing Z.
    if (r.outline.empty() && !q.empty()) q.push_back(q.front());
    return polygonPath(q);
}

// Drops each edge that also occurs reversed, such as the cut joining an outer ring to a hole: the
// ring walks P to Q on the way in and Q to P on the way out, and neither is stroked. The fill
// still uses the complete ring.
std::string outlineStrokePath(const std::vector<Vec2>& q) {
    if (q.empty()) return "";
    using Seg = std::tuple<double, double, double, double>;
    std::vector<Seg> segs;
    segs.reserve(q.size());
    for (std::size_t i = 0; i < q.size(); ++i) {
        const Vec2& a = q[i];
        const Vec2& b = q[(i + 1) % q.size()];
        // An edge of no length is its own reverse, so it would count as a doubled edge and break
        // up an outline that has none.
        if (a == b) continue;
        segs.emplace_back(a.x, a.y, b.x, b.y);
    }
    // Edges are matched by exact coordinates; two that differ by a rounding error do not cancel.
    const std::set<Seg> present(segs.begin(), segs.end());
    std::vector<Seg> kept;
    for (const Seg& s : segs) {
        const auto [x1, y1, x2, y2] = s;
        if (!present.contains(Seg{x2, y2, x1, y1})) kept.push_back(s);
    }
    // With nothing dropped, the closed polygon is used, whose Z also joins the last corner to the
    // first. The pieces built below stay open.
    if (kept.size() == segs.size()) return polygonPath(q);
    std::string out;
    bool first = true;
    double lastX = 0, lastY = 0;
    for (const Seg& s : kept) {
        const auto [x1, y1, x2, y2] = s;
        // A new subpath starts wherever a dropped edge has left a gap between the previous end and
        // this start.
        if (first || x1 != lastX || y1 != lastY) out += "M " + f1(x1) + "," + f1(y1) + " ";
        out += "L " + f1(x2) + "," + f1(y2) + " ";
        lastX = x2;
        lastY = y2;
        first = false;
    }
    // Removes the space after the last edge. The check matters because all edges can cancel: a
    // ring of two points runs A to B and B to A, and leaves nothing.
    if (!out.empty()) out.pop_back();
    return out;
}

std::string roomFill(const RenderedRoom& r) {
    return written([&](BlockWriter& out) { roomFill(out, r); });
}

void roomFill(BlockWriter& out, const RenderedRoom& r) {
    const Kind kind = kindOf(r);
    elementStart(out, r, kind, false);
    // Even-odd filling leaves a hole open whichever way its ring runs. The grid's clip path uses
    // the same rule.
    out << (kind == Kind::Outline ? "\" fill=\"white\" fill-rule=\"evenodd\"/>" : "\" fill=\"white\"/>");
}

std::string roomOutline(const RenderedRoom& r) {
    return written([&](BlockWriter& out) { roomOutline(out, r); });
}

void roomOutline(BlockWriter& out, const RenderedRoom& r) {
    // The stroke is the same for every room: its text is written once.
    static const std::string stroke =
        "\" fill=\"none\" stroke=\"" + std::string(ink) + "\" stroke-width=\"" + support::shortestDouble(wallStroke);
    const Kind kind = kindOf(r);
    const bool round = kind == Kind::Outline || kind == Kind::Disc;
    elementStart(out, r, kind, true);
    out << stroke << (round ? "\" stroke-linejoin=\"round\"/>" : "\"/>");
}

void boxGrid(std::string& out, double x, double y, double w, double h) {
    BlockWriter writer(out);
    boxGrid(writer, x, y, w, h);
    writer.flush();
}

// The end of every grid line, written as one piece.
constexpr std::string_view gridLineTail = "\" stroke=\"#d8d8d8\" stroke-width=\"0.5\"/>";
// Offset 10 skips the closing quote, the space and the stroke attribute's name, equals sign and
// opening quote; the next 7 characters are the colour. Changing the colour in one place alone
// stops the build.
static_assert(gridLineTail.substr(10, 7) == std::string_view(gridColor), "the grid line's colour is the grid colour");

void boxGrid(BlockWriter& out, double x, double y, double w, double h) {
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(w) || !std::isfinite(h)) return;
    // Large rooms have hundreds of lines: the texts of the box's sides are written once, and each
    // line's own coordinate once for its two ends.
    const NumberText top(toInt(y)), bottom(toInt(y + h));
    const NumberText left(toInt(x)), right(toInt(x + w));
    bool first = true;
    auto line = [&](const NumberText& x1, const NumberText& y1, const NumberText& x2, const NumberText& y2) {
        if (!first) out << '\n';
        first = false;
        out << "<line x1=\"" << x1 << "\" y1=\"" << y1 << "\" x2=\"" << x2 << "\" y2=\"" << y2 << gridLineTail;
    };
    // Starting at 1 and comparing strictly keeps lines off the walls: a box three cells wide gets
    // lines at one and two cells. Positions are multiplied from k, so no rounding error builds up,
    // and maxLoopSteps bounds the work for huge boxes.
    for (std::int64_t k = 1; k <= maxLoopSteps && x + CellSize * k < x + w; ++k) {
        const NumberText g(toInt(x + CellSize * k));
        line(g, top, g, bottom);
    }
    for (std::int64_t k = 1; k <= maxLoopSteps && y + CellSize * k < y + h; ++k) {
        const NumberText g(toInt(y + CellSize * k));
        line(left, g, right, g);
    }
}

// Must name the same kinds that pass the switch in roomGrid, as those are the ones that claim a
// clip id.
bool hasClippedGrid(const RenderedRoom& r) {
    const Kind kind = kindOf(r);
    return kind == Kind::Disc || kind == Kind::Outline;
}

std::string roomClipId(const RenderedRoom& r) { return "clip-room-" + r.name; }

std::string roomGrid(const RenderedRoom& r, DocumentIds& ids) {
    return written([&](BlockWriter& out) { roomGrid(out, r, ids); });
}

void roomGrid(BlockWriter& out, const RenderedRoom& r, DocumentIds& ids) {
    const Kind kind = kindOf(r);
    switch (kind) {
        // These two get no grid. Returning here also means that no id is claimed for them.
        case Kind::Circular:
        case Kind::Cave: return;
        case Kind::Box:
        case Kind::Contour: return boxGrid(out, r.x, r.y, r.width, r.height);
        case Kind::Disc:
        case Kind::Outline: break;
    }
    // The id is claimed once, then escaped, and the same text goes into both the definition and
    // the reference, so the two match.
    const std::string id = esc(ids.claim(roomClipId(r)));
    const std::string d = kind == Kind::Disc ? discPath(r) : customPath(r);
    const std::string_view rule = kind == Kind::Disc ? "" : " clip-rule=\"evenodd\"";
    out << "<clipPath id=\"" << id << "\"><path d=\"" << d << "\"" << rule << "/></clipPath>\r\n<g clip-path=\"url(#" << id
        << ")\">";
    // The lines span the whole box; the clip path cuts them to the room's shape.
    boxGrid(out, r.x, r.y, r.width, r.height);
    out << "</g>";
}

void shadowEdges(BlockWriter& out, const dungeon::RenderedMap& map) {
    if (map.background != model::BackgroundStyle::ShadowEdge) return;
    PieceWriter parts(out);
    for (const auto& room : map.rooms) roomBand(parts.next(), room);
    for (const auto& c : map.corridors) {
        for (const auto& p : c.rects) {
            rectStart(parts.next(), p.x, p.y, p.w, p.h);
            // Goes to out without another next(), since it finishes the piece that rectStart
            // began.
            out << shadowTail;
        }
    }
}

// Writes fills without outlines or grids. The white covers what was drawn earlier inside the
// sector, including the inner half of a wall stroke already there.
void discRoomsAgain(BlockWriter& out, const dungeon::RenderedMap& map) {
    PieceWriter parts(out);
    for (const auto& room : map.rooms) {
        if (RoomShape::isDisc(room.shape)) roomFill(parts.next(), room);
    }
}

std::optional<std::string> doorGap(const dungeon::RenderedDoor& door, const RenderedRoom& room) {
    using model::WallSide;
    using dungeon::DiscGeometry::maxInset;
    using dungeon::DiscGeometry::wallInset;
    // A door in a curved wall stands inside the room's box, where the wall is. The gap rectangle
    // clears the stretch from outside the box to just past the deepest point of the wall behind the
    // opening, so the opening is not crossed by the outline.
    const bool vertical = door.angle == 90;  // in a west or east wall
    if (!vertical && door.angle != 0) return std::nullopt;
    const double along = vertical ? door.at.y : door.at.x;
    const double across = vertical ? door.at.x : door.at.y;
    const double boxStart = vertical ? room.x : room.y;
    const double boxEnd = vertical ? room.x + room.width : room.y + room.height;
    const WallSide startSide = vertical ? WallSide::West : WallSide::North;
    const WallSide endSide = vertical ? WallSide::East : WallSide::South;
    const double startInset = wallInset(room, startSide, along), endInset = wallInset(room, endSide, along);
    double gapStart = 0, gapDepth = 0;
    // An inset of 0.5 or less counts as a straight wall and needs no gap. Otherwise the door must
    // stand within 1 of the curve: with the box at 100 and an inset of 12, between 111 and 113. If
    // the wall is 15 deep at most behind the opening, the gap runs from 98.5 to 116.5.
    if (startInset > 0.5 && std::fabs(across - (boxStart + startInset)) < 1) {
        gapStart = boxStart - 1.5;
        gapDepth = maxInset(room, startSide, along, door.span) + 3.0;
    } else if (endInset > 0.5 && std::fabs(across - (boxEnd - endInset)) < 1) {
        const double deepest = maxInset(room, endSide, along, door.span);
        // Mirror image of the case above: with the box ending at 200 and a deepest point of 15,
        // the gap runs from 183.5 to 201.5.
        gapStart = boxEnd - (deepest + 1.5);
        gapDepth = deepest + 3.0;
    } else {
        return std::nullopt;
    }
    const double half = door.span * 0.5;
    // Trims 1.25 from both ends of the opening: a span of 30 around 50 clears 36.25 to 63.75.
    const double openingStart = along - half + 1.25, openingEnd = along + half - 1.25;
    const double x = vertical ? gapStart : openingStart, y = vertical ? openingStart : gapStart;
    const double width = vertical ? gapDepth : openingEnd - openingStart;
    const double height = vertical ? openingEnd - openingStart : gapDepth;
    return "<rect x=\"" + f1(x) + "\" y=\"" + f1(y) + "\" width=\"" + f1(width) + "\" height=\"" + f1(height) +
           "\" fill=\"white\"/>";
}

std::string doorGaps(const dungeon::RenderedMap& map) {
    // Disc rooms by name, so each door looks only at its own two rooms.
    std::unordered_map<std::string, std::size_t> discs;
    for (std::size_t i = 0; i < map.rooms.size(); ++i) {
        // If two disc rooms share a name, the first one in the map is kept.
        if (RoomShape::isDisc(map.rooms[i].shape)) discs.try_emplace(map.rooms[i].name, i);
    }
    if (discs.empty()) return "";
    std::vector<std::string> parts;
    for (const auto& d : map.doors) {
        // Doors without a connection and secret doors get no gap, so the wall is drawn unbroken
        // there.
        if (d.connectionIndex < 0 || d.doorType == model::DoorType::Secret) continue;
        std::vector<std::size_t> rooms;
        if (auto it = discs.find(d.fromRoom); it != discs.end()) rooms.push_back(it->second);
        if (auto it = discs.find(d.toRoom); it != discs.end() && d.toRoom != d.fromRoom) rooms.push_back(it->second);
        // Puts the gaps in map order, whichever way round the door names its rooms.
        std::sort(rooms.begin(), rooms.end());
        for (std::size_t i : rooms) {
            if (auto gap = doorGap(d, map.rooms[i])) parts.push_back(std::move(*gap));
        }
    }
    return join(parts, "\n");
}

std::string redrawRoom(const RenderedRoom& r, DocumentIds& ids) {
    std::vector<std::string> parts;
    // The fill comes first because it would cover the other two. The grid text is empty for
    // circular and cave rooms, and skipping it avoids a blank line in the joined result.
    for (std::string piece : {roomFill(r), roomOutline(r), roomGrid(r, ids)}) {
        if (!piece.empty()) parts.push_back(std::move(piece));
    }
    return join(parts, "\n");
}

} // namespace quorvel::dungeon::SvgStringRenderer
