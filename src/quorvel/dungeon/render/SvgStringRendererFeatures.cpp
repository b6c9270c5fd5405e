// Room features: stairs, spiral stairs, ladders, icons and windows.
#include "quorvel/dungeon/render/SvgStringRendererDetail.hpp"

#include "quorvel/icons/BuiltInIcons.hpp"
#include "quorvel/dungeon/layout/FeatureGeometry.hpp"
#include "quorvel/furniture/SvgText.hpp"

#include <cstddef>

namespace quorvel::dungeon::SvgStringRenderer {

namespace {

using model::StairDir;
using model::WallSide;
using dungeon::RenderedRoom;

// The corner is turned into whole numbers once, here, so a feature's box, steps, glyph and arrow
// are all placed from the same point.
std::pair<std::int32_t, std::int32_t> featureCell(const RenderedRoom& room, const model::FeaturePosition& position) {
    const auto [x, y] = dungeon::FeatureGeometry::cellOrigin(room, position);
    return {toInt(x), toInt(y)};
}

// The white fill hides whatever was drawn under the cell, because SVG paints in document order.
// Callers therefore write this box before the steps or glyph that stand on it.
std::string cellBox(std::int32_t x, std::int32_t y) {
    return "<rect x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\" width=\"" + std::to_string(cell) +
           "\" height=\"" + std::to_string(cell) + "\" fill=\"white\" stroke=\"" + ink + "\" stroke-width=\"0.8\"/>";
}

// The middle of the cell that starts at the given coordinate.
double cellCentre(std::int32_t start) { return static_cast<double>(start) + cell / 2; }

} // namespace

// Takes finished SVG markup and turns it clockwise by whole degrees about (cx, cy). Rotation 0
// returns the markup without a group around it; any other value, 360 included, adds one.
std::string rotated(const std::string& text, std::int32_t rotation, double cx, double cy) {
    if (rotation == 0) return text;
    return "<g transform=\"rotate(" + std::to_string(rotation) + "," + f1(cx) + "," + f1(cy) + ")\">" + text + "</g>";
}

// Callers append the arrow after the rotated group, not inside it, so it stays upright on the
// cell's bottom edge however the feature is turned.
std::string directionArrow(std::int32_t x, std::int32_t y, StairDir direction) {
    // A triangle 8 px wide and high on the middle of the cell's bottom edge, its tip up or down.
    constexpr std::int64_t half = 4;
    // Widening x and y before adding keeps the sums from overflowing near the 32-bit limit.
    const std::int64_t middle = std::int64_t{x} + cell / 2, edge = std::int64_t{y} + cell;
    // SVG y grows downwards, so an upward tip has the smaller value: with the edge at 100, Up puts
    // the tip at 96 and the base at 104, and Down swaps them.
    const std::int64_t tip = direction == StairDir::Up ? edge - half : edge + half;
    const std::int64_t base = direction == StairDir::Up ? edge + half : edge - half;
    auto point = [](std::int64_t px, std::int64_t py) { return std::to_string(px) + "," + std::to_string(py); };
    const std::string points =
        point(middle, tip) + " " + point(middle - half, base) + " " + point(middle + half, base);
    return "<polygon points=\"" + points + "\" fill=\"" + ink + "\"/>";
}

// Draws one of the five lines that stairsFeature asks for, with i from 1 to 5. The lines lie 5 px
// apart and get longer down the cell, while the direction decides which end of the flight is
// thick.
std::string stairStep(std::int32_t i, std::int32_t x, std::int32_t y, StairDir direction) {
    const double c = cell;
    const double stepY = static_cast<double>(y) + 5.0 * i;
    // Half the line's length. The whole line spans 0.41 of the cell at i = 1 and 0.93 at i = 5, so
    // it stays within the cell's width.
    const double hl = (0.13 * i + 0.28) * c * 0.5;
    // The share of the extra thickness. Going Down the stroke grows from 1.08 at i = 1 to 2.6 at i
    // = 5; going Up it shrinks from 2.22 to 0.7.
    const double l = direction == StairDir::Down ? i / 5.0 : 1 - i / 5.0;
    const double width = 0.7 + (2.6 - 0.7) * l;
    const double mid = static_cast<double>(x) + cell / 2;
    return "<line x1=\"" + f1(mid - hl) + "\" y1=\"" + f1(stepY) + "\" x2=\"" + f1(mid + hl) + "\" y2=\"" + f1(stepY) +
           "\" stroke=\"" + ink + "\" stroke-width=\"" + f2(width) + "\"/>";
}

// Box and steps are laid out in one fixed orientation and then turned together about the cell's
// centre. No arrow is added, as the step widths already show the direction.
std::string stairsFeature(const RenderedRoom& room, StairDir direction, WallSide side,
                          const model::FeaturePosition& position, std::int32_t rotation) {
    const auto [x, y] = featureCell(room, position);
    // The wall's angle and the feature's own rotation share a pivot, so their sum in one transform
    // does both turns.
    const std::int64_t angle = static_cast<std::int64_t>(rotation) + dungeon::FeatureGeometry::sideAngle(side);
    std::vector<std::string> steps;
    for (std::int32_t i = 1; i <= 5; ++i) steps.push_back(stairStep(i, x, y, direction));
    return "<g transform=\"rotate(" + std::to_string(angle) + "," + std::to_string(std::int64_t{x} + cell / 2) + "," +
           std::to_string(std::int64_t{y} + cell / 2) + ")\">" + cellBox(x, y) + "\n" + join(steps, "\n") + "</g>";
}

std::string spiralStairsFeature(const RenderedRoom& room, StairDir direction, const model::FeaturePosition& position,
                                std::int32_t rotation) {
    const auto [x, y] = featureCell(room, position);
    const icons::FetchedIcon& glyph = icons::BuiltInIcons::spiralStairs();
    // The nested svg scales the glyph from its own viewBox into a 26 px square set 2 px in from
    // the cell's corner. The color attribute is what currentColor in the glyph resolves to.
    const std::string svg = "<svg x=\"" + std::to_string(std::int64_t{x} + 2) + "\" y=\"" +
                            std::to_string(std::int64_t{y} + 2) + "\" width=\"26\" height=\"26\" viewBox=\"" +
                            glyph.viewBox + "\" color=\"" + ink + "\">" + glyph.body + "</svg>";
    return rotated(cellBox(x, y) + "\n" + svg, rotation, cellCentre(x), cellCentre(y)) + "\n" +
           directionArrow(x, y, direction);
}

// The symbol must be defined under this id in the same document, since a use element without its
// target draws nothing. Unlike the stairs, it gets no white box behind it.
std::string symbolFeature(const RenderedRoom& room, const std::string& symbolId, StairDir direction,
                          const model::FeaturePosition& position, std::int32_t rotation) {
    const auto [x, y] = featureCell(room, position);
    const std::string use = "<use href=\"#" + symbolId + "\" x=\"" + std::to_string(x) + "\" y=\"" +
                            std::to_string(y) + "\" width=\"" + std::to_string(cell) + "\" height=\"" +
                            std::to_string(cell) + "\"/>";
    return rotated(use, rotation, cellCentre(x), cellCentre(y)) + "\n" + directionArrow(x, y, direction);
}

// Draws the icon, or a dashed box with its name if the icon can't be fetched. Both fill the same
// footprint and turn about the same point, so a failed fetch doesn't shift the layout.
std::string iconFeature(const RenderedRoom& room, const std::string& set, const std::string& name,
                        const model::FeatureSize& size, const model::FeaturePosition& position, std::int32_t rotation,
                        icons::IconFetcher& icons) {
    const auto [ax, ay] = dungeon::FeatureGeometry::featureAnchor(room, size, position);
    const std::int64_t x = toInt(ax), y = toInt(ay);
    // The size is counted in cells: a 2 by 1 icon is two cells wide and one high.
    const std::int64_t w = std::int64_t{size.width} * cell, h = std::int64_t{size.height} * cell;
    std::string text;
    if (const auto icon = icons.fetch(set, name)) {
        text = "<svg x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\" width=\"" + std::to_string(w) +
               "\" height=\"" + std::to_string(h) + "\" viewBox=\"" + icon->viewBox + "\">" + icon->body + "</svg>";
    } else {
        text = "<rect x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\" width=\"" + std::to_string(w) +
               "\" height=\"" + std::to_string(h) +
               "\" fill=\"none\" stroke=\"#999\" stroke-width=\"0.8\" stroke-dasharray=\"3,2\"/>\r\n<text x=\"" +
               std::to_string(x + w / 2) + "\" y=\"" + std::to_string(y + h / 2) +
               "\" text-anchor=\"middle\" dominant-baseline=\"middle\" fill=\"#999\" font-size=\"6\" "
               "font-family=\"sans-serif\">" +
               esc(name) + "</text>";
    }
    // The pivot is the middle of the whole footprint, not of one cell. Halving in floating point
    // keeps the .5 of an odd size.
    return rotated(text, rotation, static_cast<double>(x) + static_cast<double>(w) * 0.5,
                   static_cast<double>(y) + static_cast<double>(h) * 0.5);
}

// The symbol is placed as for a south wall, slotLength wide and slotDepth high, and then turned
// about the slot's centre to suit the other walls.
std::string windowFeature(const RenderedRoom& room, WallSide side, double spot) {
    using dungeon::FeatureGeometry::slotDepth;
    using dungeon::FeatureGeometry::slotLength;
    const auto slot = dungeon::FeatureGeometry::wallSlot(room, side, spot, slotDepth);
    const double cx = slot.x + slot.w / 2, cy = slot.y + slot.h / 2;
    std::string transform;
    if (side != WallSide::South) {
        // South has been ruled out above, so the last value, -90, is for West.
        const int angle = side == WallSide::North ? 180 : (side == WallSide::East ? 90 : -90);
        transform = " transform=\"rotate(" + std::to_string(angle) + "," + intText(cx) + "," + intText(cy) + ")\"";
    }
    // The window symbol is drawn at the size of its slot, centred on it.
    return "<use href=\"#feat-window\" x=\"" + intText(cx - slotLength / 2) + "\" y=\"" + intText(cy - slotDepth / 2) +
           "\" width=\"" + intText(slotLength) + "\" height=\"" + intText(slotDepth) + "\"" + transform + "/>";
}

std::string roomFeature(const RenderedRoom& room, icons::IconFetcher& icons, const model::RoomFeature& feature,
                        double windowSpot) {
    using F = model::RoomFeature;
    if (const auto* f = feature.getIf<F::Stairs>()) {
        return stairsFeature(room, f->direction, f->side, f->position, f->rotation);
    }
    if (const auto* f = feature.getIf<F::SpiralStairs>()) {
        return spiralStairsFeature(room, f->direction, f->position, f->rotation);
    }
    if (const auto* f = feature.getIf<F::Ladder>()) {
        return symbolFeature(room, "feat-ladder", f->direction, f->position, f->rotation);
    }
    if (const auto* f = feature.getIf<F::Icon>()) {
        return iconFeature(room, f->set, f->name, f->size, f->position, f->rotation, icons);
    }
    // Reached when no test above matched, so the feature is taken to be a window without a check.
    // A new kind of feature needs its own test before this line.
    return windowFeature(room, feature.get<F::Window>().side, windowSpot);
}

std::string roomFeatures(const dungeon::RenderedMap& map, icons::IconFetcher& icons) {
    std::vector<std::string> parts;
    auto featuresOf = [&](const RenderedRoom& room) {
        // Declared inside the lambda, so the count starts again at 0 for each room.
        std::size_t windows = 0;  // the room's windows drawn so far
        for (const auto& feature : room.features) {
            const auto* window = feature.getIf<model::RoomFeature::Window>();
            // The index counts windows on all walls, not features: in stairs, window, icon, window
            // the two windows get 0 and 1. Other kinds get 0.0, which roomFeature ignores.
            const double spot = window ? room.windowSpot(windows++, window->side) : 0.0;
            parts.push_back(roomFeature(room, icons, feature, spot));
        }
    };
    // The rooms, then the corridors as rooms (RenderedMap::allRooms): only a corridor with features
    // of its own is made into one, and no room is copied.
    for (const auto& room : map.rooms) featuresOf(room);
    for (const auto& corridor : map.corridors) {
        // The temporary room lives until featuresOf returns, which is enough because parts keeps
        // only finished strings.
        if (!corridor.rects.empty() && !corridor.features.empty()) featuresOf(corridor.toRoom());
    }
    return join(parts, "\n");
}

} // namespace quorvel::dungeon::SvgStringRenderer
