// Doors: symbol doors, sliding doors and hinged doors with their leaves.
#include "quorvel/dungeon/render/SvgStringRendererDetail.hpp"

#include "quorvel/furniture/SvgText.hpp"
#include "quorvel/support/Numbers.hpp"

#include <cmath>
#include <numbers>
#include <unordered_set>

namespace quorvel::dungeon::SvgStringRenderer {

namespace {

using model::DoorType;
using dungeon::RenderedDoor;
using support::Vec2;

// Compares with exactly 90. Any other angle, 270 included, is treated as an opening along x by the
// sliding and hinged doors; symbolDoor uses the angle itself for its rotation.
bool isVertical(const RenderedDoor& d) { return d.angle == 90; }

std::string pointText(const Vec2& p) { return f1(p.x) + "," + f1(p.y); }

// c places the leaf along the wall, while d.at keeps it centred across the wall, 3 px to each
// side. With the door at 100, 50, a span of 30 and c at 130, 50, the rectangle starts at 115, 47
// and measures 30 by 6.
std::string slidingLeaf(const RenderedDoor& d, const Vec2& c, const std::string& style) {
    const double s = d.span;
    const std::string depth = support::shortestDouble(6.0);
    if (isVertical(d)) {
        return "<rect x=\"" + f1(d.at.x - 3) + "\" y=\"" + f1(c.y - s / 2) + "\" width=\"" + depth + "\" height=\"" +
               f1(s) + "\" " + style + "/>";
    }
    return "<rect x=\"" + f1(c.x - s / 2) + "\" y=\"" + f1(d.at.y - 3) + "\" width=\"" + f1(s) + "\" height=\"" + depth +
           "\" " + style + "/>";
}

// A white strip 4 px thick over the whole span. It is painted before the leaf and the arrow, so it
// covers the wall and not the door.
std::string slideOpening(const RenderedDoor& d) {
    const double s = d.span;
    if (isVertical(d)) {
        return "<rect x=\"" + f1(d.at.x - 2) + "\" y=\"" + f1(d.at.y - s / 2) + "\" width=\"4\" height=\"" + f1(s) +
               "\" fill=\"white\"/>";
    }
    return "<rect x=\"" + f1(d.at.x - s / 2) + "\" y=\"" + f1(d.at.y - 2) + "\" width=\"" + f1(s) +
           "\" height=\"4\" fill=\"white\"/>";
}

// An open door gets a hollow ring, a locked one the padlock and the rest a filled dot. The secret
// doors below do not call this, so they show no knob.
std::string doorKnob(const Vec2& c, DoorType type) {
    if (type == DoorType::Open) {
        return "<circle cx=\"" + f1(c.x) + "\" cy=\"" + f1(c.y) + "\" r=\"1.6\" fill=\"white\" stroke=\"" + ink +
               "\" stroke-width=\"0.8\"/>";
    }
    if (type == DoorType::Locked) return padlock(c);
    return "<circle cx=\"" + f1(c.x) + "\" cy=\"" + f1(c.y) + "\" r=\"1.6\" fill=\"" + ink + "\"/>";
}

// A triangle at `at` pointing the way the leaf slides (direction -1 or 1 along the wall).
std::string slideArrow(const Vec2& at, double direction, bool vertical, const std::string& colour) {
    // The base is 10 px across the wall and the tip 5 px along it. At 115, 50 with direction 1 on
    // a horizontal wall the points are 115, 45 then 115, 55 then 120, 50.
    Vec2 baseStart, baseEnd, tip;
    if (vertical) {
        baseStart = {at.x - 5, at.y}, baseEnd = {at.x + 5, at.y}, tip = {at.x, at.y + 5 * direction};
    } else {
        baseStart = {at.x, at.y - 5}, baseEnd = {at.x, at.y + 5}, tip = {at.x + 5 * direction, at.y};
    }
    return "<polygon points=\"" + pointText(baseStart) + " " + pointText(baseEnd) + " " + pointText(tip) +
           "\" fill=\"" + colour + "\" stroke=\"white\" stroke-width=\"0.6\"/>";
}

// A white wedge from the hinge to the open end, along the arc to the closed end and back. It
// clears the floor the leaf swings over. The large-arc flag can stay 0 because a leaf turns by 45
// degrees, and g.sweep picks the side the arc bends to.
std::string swingClear(const SwingGeometry& g) {
    return "<path class=\"door-swing-clear\" d=\"M " + pointText(g.hinge) + " L " + pointText(g.openEnd) + " A " +
           f1(g.radius) + "," + f1(g.radius) + " 0 0," + std::to_string(g.sweep) + " " + pointText(g.closedEnd) +
           " Z\" fill=\"white\"/>";
}

std::string leafLine(const SwingGeometry& g, double width, bool dashed, const std::string& colour) {
    return "<line x1=\"" + f1(g.hinge.x) + "\" y1=\"" + f1(g.hinge.y) + "\" x2=\"" + f1(g.openEnd.x) + "\" y2=\"" +
           f1(g.openEnd.y) + "\" stroke=\"" + colour + "\" stroke-width=\"" + f1(width) + "\"" +
           (dashed ? " stroke-dasharray=\"2,2\"" : "") + "/>";
}

// Follows the same curve as the outer edge of swingClear, so the two have to keep the same radius
// and flags or the line leaves the wedge.
std::string leafArc(const SwingGeometry& g, double width, const std::string& colour) {
    return "<path d=\"M " + pointText(g.openEnd) + " A " + f1(g.radius) + "," + f1(g.radius) + " 0 0," +
           std::to_string(g.sweep) + " " + pointText(g.closedEnd) + "\" fill=\"none\" stroke=\"" + colour +
           "\" stroke-width=\"" + f1(width) + "\"/>";
}

// Centred on the door, with length along the wall and thickness across it; a vertical door swaps
// the two.
std::string doorBar(const RenderedDoor& d, const SwingGeometry& first, double length, double thickness,
                    const std::string& fill) {
    const double w = first.vertical ? thickness : length;
    const double h = first.vertical ? length : thickness;
    return "<rect x=\"" + f1(d.at.x - w / 2) + "\" y=\"" + f1(d.at.y - h / 2) + "\" width=\"" + f1(w) +
           "\" height=\"" + f1(h) + "\" fill=\"" + fill + "\"/>";
}

std::string openLeaf(const SwingGeometry& g) {
    return leafLine(g, 1.2, false, ink) + "\n" + leafArc(g, 0.8, ink) + "\n" + doorKnob(g.hinge, DoorType::Open);
}

// A closed leaf is still shown in its opened position, dashed, to tell which way it swings. The
// solid bar in the wall is added by hingedDoor.
std::string closedLeaf(const SwingGeometry& g) { return leafLine(g, 0.6, true, ink) + "\n" + leafArc(g, 0.6, ink); }

std::string secretLeaf(const SwingGeometry& g) {
    return leafLine(g, 0.6, true, "#888") + "\n" + leafArc(g, 0.6, "#888");
}

} // namespace

void intRect(BlockWriter& out, std::int64_t x, std::int64_t y, std::int64_t w, std::int64_t h, std::string_view fill) {
    out << "<rect x=\"" << Int{x} << "\" y=\"" << Int{y} << "\" width=\"" << Int{w} << "\" height=\"" << Int{h}
        << "\" fill=\"" << fill << "\"/>";
}

// The door symbols of the document's defs, stretched to the width w. Only lengths along the
// opening change: at w = 60 the posts of an open door are still 4 wide and the right one starts at
// x + 56. The wall line runs at y + 15, the middle of the bar from y + 12 to y + 18. Locked looks
// like Closed, as the padlock is added by the caller.
void doorShapes(BlockWriter& out, DoorType type, std::int32_t x32, std::int32_t y32, std::int32_t w32) {
    // 64-bit so the offsets cannot overflow at the clamped bounds.
    const std::int64_t x = x32, y = y32, w = w32;
    switch (type) {
        case DoorType::Open:
            intRect(out, x, y + 12, w, 6, "white");
            intRect(out, x, y + 11, 4, 8, ink);
            intRect(out, x + w - 4, y + 11, 4, 8, ink);
            return;
        case DoorType::Closed:
        case DoorType::Locked:
            intRect(out, x, y + 12, w, 6, "white");
            intRect(out, x + 2, y + 13, w - 4, 4, ink);
            return;
        case DoorType::Secret:
            out << "<line x1=\"" << Int{x} << "\" y1=\"" << Int{y + 15} << "\" x2=\"" << Int{x + w} << "\" y2=\""
                << Int{y + 15} << "\" stroke=\"#888\" stroke-width=\"1.2\" stroke-dasharray=\"6,6\"/>";
            return;
    }
}

// The shackle is drawn twice, first in white at 3.2 and then in ink at 1.4, which leaves a white
// rim of 0.9 on each side so it stands out from a dark door. The body comes after it and covers
// its two feet, which end at p.y - 1.5, the top of the body.
std::string padlock(Vec2 p) {
    const std::string d = "M " + f1(p.x - 2.5) + "," + f1(p.y - 1.5) + " V " + f1(p.y - 4) + " A 2.5,2.5 0 0,1 " +
                          f1(p.x + 2.5) + "," + f1(p.y - 4) + " V " + f1(p.y - 1.5);
    return "<g class=\"padlock\"><path d=\"" + d + "\" fill=\"none\" stroke=\"white\" stroke-width=\"3.2\"/>" +
           "<path d=\"" + d + "\" fill=\"none\" stroke=\"" + ink + "\" stroke-width=\"1.4\"/>" + "<rect x=\"" +
           f1(p.x - 4) + "\" y=\"" + f1(p.y - 1.5) + "\" width=\"8\" height=\"6\" rx=\"1\" fill=\"" + ink +
           "\" stroke=\"white\" stroke-width=\"0.8\"/>" + "<circle cx=\"" + f1(p.x) + "\" cy=\"" + f1(p.y + 1.2) +
           "\" r=\"1\" fill=\"white\"/></g>";
}

std::string secretMark(const RenderedDoor& d) {
    // For a vertical door the letter goes above the upper end of the opening, otherwise it would
    // sit on the dashed line. At y 100 with a span of 30 it lands at 79; a horizontal door at the
    // same y gets 94.
    const double y0 = isVertical(d) ? d.at.y - 0.5 * d.span : d.at.y;
    return "<text x=\"" + intText(d.at.x) + "\" y=\"" + intText(y0 - 6) +
           "\" text-anchor=\"middle\" dominant-baseline=\"middle\" fill=\"#888\" font-size=\"8\" "
           "font-family=\"sans-serif\" font-weight=\"bold\">S</text>";
}

// Runs over the full span with the same stroke and dashes as the door-secret symbol, so secret
// doors look alike whichever way they are drawn.
std::string secretLine(const RenderedDoor& d) {
    const double s = d.span;
    Vec2 a{d.at.x - s / 2, d.at.y}, b{d.at.x + s / 2, d.at.y};
    if (isVertical(d)) a = {d.at.x, d.at.y - s / 2}, b = {d.at.x, d.at.y + s / 2};
    return "<line x1=\"" + f1(a.x) + "\" y1=\"" + f1(a.y) + "\" x2=\"" + f1(b.x) + "\" y2=\"" + f1(b.y) +
           "\" stroke=\"#888\" stroke-width=\"1.2\" stroke-dasharray=\"6,6\"/>";
}

// The shapes are drawn lying along x and then turned about the door's centre by its angle, so one
// set of shapes serves each direction.
void symbolDoor(BlockWriter& out, const RenderedDoor& d) {
    std::string_view id = "door-open";
    switch (d.doorType) {
        case DoorType::Open: id = "door-open"; break;
        case DoorType::Closed: id = "door-closed"; break;
        case DoorType::Locked: id = "door-locked"; break;
        case DoorType::Secret: id = "door-secret"; break;
    }
    auto rotation = [&] {
        out << "rotate(" << AsInt{d.angle} << "," << AsInt{d.at.x} << "," << AsInt{d.at.y} << ")";
    };
    // The span is made a whole number before it is compared, so the choice between symbol and
    // stretched shapes rests on whole pixels.
    const std::int32_t span = toInt(d.span);
    // The door symbols are one grid cell square: a one-cell opening uses them, a wider or narrower
    // one draws the same shapes stretched along the opening.
    if (span == cell) {
        out << "<use href=\"#" << id << "\" x=\"" << AsInt{d.at.x - cell / 2} << "\" y=\"" << AsInt{d.at.y - cell / 2}
            << "\" width=\"" << Int{cell} << "\" height=\"" << Int{cell} << "\" preserveAspectRatio=\"none\" transform=\"";
        rotation();
        out << "\"/>";
    } else {
        // Integer halves: a span of 45 gives 22, so the opening reaches 22 px to the left of the
        // centre and 23 to the right.
        const std::int32_t half = span / 2;
        out << "<g transform=\"";
        rotation();
        out << "\">";
        doorShapes(out, d.doorType, toInt(d.at.x - half), toInt(d.at.y - cell / 2), span);
        out << "</g>";
    }
    // The letter and the padlock are written after the rotated element and not inside it, which
    // keeps them upright on a vertical door. They also end up on top of the door.
    if (d.doorType == DoorType::Secret) out << '\n' << secretMark(d);
    else if (d.doorType == DoorType::Locked) out << '\n' << padlock(d.at);
}

std::string slidingDoor(const RenderedDoor& d) {
    // Left means towards smaller x, and on a vertical wall towards smaller y, which is up in SVG.
    const double direction = d.swing == model::DoorSwing::SlideLeft ? -1.0 : 1.0;
    const bool vertical = isVertical(d);
    const double s = d.span;
    // The leaf slid open lies one span along the wall; the arrow sits half way there.
    const Vec2 slidOpen = vertical ? Vec2{d.at.x, d.at.y + direction * s} : Vec2{d.at.x + direction * s, d.at.y};
    const Vec2 arrowAt =
        vertical ? Vec2{d.at.x, d.at.y + direction * s / 2} : Vec2{d.at.x + direction * s / 2, d.at.y};
    const std::string inkText = ink;
    // An open door shows its leaf at the slid position. A closed or locked one shows the solid
    // leaf in the opening and a dashed outline where it would slide to. A secret one has the
    // dashed outline alone. The arrow comes after the leaves, so neither covers it.
    switch (d.doorType) {
        case DoorType::Open:
            return slideOpening(d) + "\n" +
                   slidingLeaf(d, slidOpen, "fill=\"white\" stroke=\"" + inkText + "\" stroke-width=\"0.8\"") + "\n" +
                   doorKnob(slidOpen, DoorType::Open) + "\n" + slideArrow(arrowAt, direction, vertical, inkText);
        case DoorType::Closed:
        case DoorType::Locked:
            return slidingLeaf(d, slidOpen, "fill=\"none\" stroke=\"" + inkText +
                                         "\" stroke-width=\"0.8\" stroke-dasharray=\"2,2\"") +
                   "\n" +
                   slidingLeaf(d, d.at, "fill=\"" + inkText + "\" stroke=\"" + inkText + "\" stroke-width=\"0.8\"") +
                   "\n" + doorKnob(d.at, d.doorType) + "\n" + slideArrow(arrowAt, direction, vertical, inkText);
        case DoorType::Secret:
            return secretLine(d) + "\n" +
                   slidingLeaf(d, slidOpen,
                               "fill=\"none\" stroke=\"#888\" stroke-width=\"0.8\" stroke-dasharray=\"2,2\"") +
                   "\n" + slideArrow(arrowAt, direction, vertical, "#888") + "\n" + secretMark(d);
    }
    return "";
}

// For a horizontal leaf hinged at 0, 0 with its closed end at 30, 0 and sideSign 1, the radius is
// 30 and the leg about 21.2, so the open end is 21.2, 21.2. The sweep test compares 0 with 30 *
// 21.2 and gives 0. With sideSign -1 the open end is 21.2, -21.2, the product turns negative and
// the sweep is 1.
SwingGeometry SwingGeometry::leaf(bool vertical, double sideSign, Vec2 hinge, Vec2 closedEnd) {
    // The leaf is drawn opened 45 degrees about its hinge, toward the side it opens to; the swing
    // arc runs from its open end back to its closed end.
    constexpr double cos45 = std::numbers::sqrt2 / 2;
    const double radius = std::hypot(closedEnd.x - hinge.x, closedEnd.y - hinge.y);
    const double leg = radius * cos45;
    // A leaf of no length has no direction; it stays at its hinge rather than turning to NaN.
    const Vec2 alongWall =
        radius > 0 ? Vec2{(closedEnd.x - hinge.x) / radius, (closedEnd.y - hinge.y) / radius} : Vec2{0, 0};
    // sideSign scales the part across the wall, so it has to be 1 or -1 for the leaf to stand at
    // 45 degrees and end on its arc.
    const Vec2 intoSide = vertical ? Vec2{sideSign, 0} : Vec2{0, sideSign};
    const Vec2 openEnd{hinge.x + leg * alongWall.x + leg * intoSide.x, hinge.y + leg * alongWall.y + leg * intoSide.y};
    // Which way round the arc goes from the open end to the closed one.
    const std::int32_t sweep =
        (closedEnd.y - hinge.y) * (openEnd.x - hinge.x) > (closedEnd.x - hinge.x) * (openEnd.y - hinge.y) ? 1 : 0;
    return SwingGeometry{vertical, hinge, closedEnd, openEnd, sweep, radius};
}

// Inside opens towards the side the door faces, Outside to the opposite one. The result holds at
// least one leaf, which hingedDoor relies on when it takes the front.
std::vector<SwingGeometry> SwingGeometry::forDoor(const RenderedDoor& d) {
    const double sideSign = d.swing == model::DoorSwing::Inside ? d.facing : -d.facing;
    const bool vertical = isVertical(d);
    const double s = d.span;
    // The two ends of the opening; a double door has a leaf hinged at each, meeting in the middle.
    const Vec2 first = vertical ? Vec2{d.at.x, d.at.y - s / 2} : Vec2{d.at.x - s / 2, d.at.y};
    const Vec2 second = vertical ? Vec2{d.at.x, d.at.y + s / 2} : Vec2{d.at.x + s / 2, d.at.y};
    // Both leaves close at the door's centre, so each has half the span as its radius. A single
    // leaf is hinged at the left or upper end and closes at the other.
    if (d.doubleLeaf) return {leaf(vertical, sideSign, first, d.at), leaf(vertical, sideSign, second, d.at)};
    return {leaf(vertical, sideSign, first, second)};
}

std::string hingedDoor(const RenderedDoor& d) {
    const std::vector<SwingGeometry> leaves = SwingGeometry::forDoor(d);
    const SwingGeometry& first = leaves.front();
    std::vector<std::string> wedges;
    for (const auto& g : leaves) wedges.push_back(swingClear(g));
    std::vector<std::string> parts;
    const double s = d.span;
    switch (d.doorType) {
        case DoorType::Open:
            parts.push_back(doorBar(d, first, s, 4.0, "white"));
            // All wedges go in before any leaf. If each leaf followed its own wedge, the white of
            // the second wedge could cover part of the first leaf.
            parts.push_back(join(wedges, "\n"));
            for (const auto& g : leaves) parts.push_back(openLeaf(g));
            break;
        case DoorType::Closed:
        case DoorType::Locked:
            parts.push_back(doorBar(d, first, s, 6.0, "white"));
            parts.push_back(join(wedges, "\n"));
            for (const auto& g : leaves) parts.push_back(closedLeaf(g));
            // 4 px shorter and 2 px thinner than the white bar below it, which leaves a white edge
            // around the door. It follows the leaves so their dashed lines do not run across it.
            parts.push_back(doorBar(d, first, s - 4, 4.0, ink));
            if (d.doorType == DoorType::Locked) parts.push_back(padlock(d.at));
            break;
        case DoorType::Secret:
            // No white bar and no wedge here: clearing the wall or the floor would give a secret
            // door the look of an ordinary one.
            parts.push_back(secretLine(d));
            for (const auto& g : leaves) parts.push_back(secretLeaf(g));
            parts.push_back(secretMark(d));
            break;
    }
    return join(parts, "\n");
}

std::string door(const RenderedDoor& d) {
    return written([&](BlockWriter& out) { door(out, d); });
}

void door(BlockWriter& out, const RenderedDoor& d) {
    switch (d.swing) {
        case model::DoorSwing::Default: return symbolDoor(out, d);
        case model::DoorSwing::SlideLeft:
        case model::DoorSwing::SlideRight:
            // A slide wider than one cell is drawn as a stretched symbol door, without leaf
            // positions or arrow. A span of exactly one cell still slides.
            if (d.span > cell) return symbolDoor(out, d);
            out << slidingDoor(d);
            return;
        case model::DoorSwing::Inside:
        case model::DoorSwing::Outside: out << hingedDoor(d); return;
    }
    // Reached only with a swing outside the listed values, which is then drawn like the default.
    symbolDoor(out, d);
}

void doorsStep(BlockWriter& out, const std::vector<RenderedDoor>& doors, bool annotate) {
    PieceWriter parts(out);
    // Only annotated doors need to know whether their connection came before.
    std::unordered_set<int> seen;
    for (const auto& d : doors) {
        if (!annotate) {
            door(parts.next(), d);
            continue;
        }
        // Asked before the index is inserted, so the first door of a connection gets false and the
        // later ones true. Free doors put their negative index in the set as well, but doorKey
        // does not look at the flag for them.
        const bool earlier = seen.contains(d.connectionIndex);
        parts.next() << insertAttribute(door(d), doorAttribute(d, earlier));
        seen.insert(d.connectionIndex);
    }
}

} // namespace quorvel::dungeon::SvgStringRenderer
