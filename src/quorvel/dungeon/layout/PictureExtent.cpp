/*
 * Settles the box a map's picture takes by framing the map, adding the legend's rows and then
 * widening the result over every note box.
 */
#include "quorvel/dungeon/layout/PictureExtent.hpp"

#include "quorvel/dungeon/layout/NoteBoxes.hpp"
#include "quorvel/support/Numbers.hpp"

#include <algorithm>

namespace quorvel::dungeon {

double legendHeight(const RenderedMap& map) {
    const auto rows = std::count_if(map.rooms.begin(), map.rooms.end(), [&](const RenderedRoom& room) {
        return room.labelStyle.value_or(map.labelStyle) == model::LabelStyle::Legend;
    });
    if (rows == 0) return 0.0;
    // Three legend rooms give 14 * (3 + 1) + 30 = 86 px.
    return LegendRowHeight * static_cast<double>(rows + 1) + LegendClearance;
}

RenderedMap withPicture(RenderedMap map) {
    // In 64 bits, so that the check for a picture too far to draw sees a box that is not cut short.
    const auto whole = [](double v) { return support::saturateToInt64(v); };
    // The notes need their boxes before the loop below can measure them.
    map.notes = stackedNotes(std::move(map.notes));
    map.plan = PixelBox{whole(map.x - PictureMargin), whole(map.y - PictureMargin), whole(map.width + 2 * PictureMargin),
                        whole(map.height + 2 * PictureMargin + legendHeight(map))};
    map.picture = map.plan;
    // Without notes the picture is exactly the plan, with no detour through double.
    if (map.notes.empty()) return map;
    double left = static_cast<double>(map.plan.minX), top = static_cast<double>(map.plan.minY);
    // Each part is converted before adding, because the sum of two values near the 64-bit limit
    // would overflow as integers.
    double right = static_cast<double>(map.plan.minX) + static_cast<double>(map.plan.width);
    double bottom = static_cast<double>(map.plan.minY) + static_cast<double>(map.plan.height);
    for (const RenderedNote& note : map.notes) {
        const NoteBox& b = note.box;
        // A plan starting at -60 with a note box at -170 moves the left edge to -170, while the
        // right edge stays.
        left = std::min(left, b.x);
        top = std::min(top, b.y);
        right = std::max(right, b.x + b.width);
        bottom = std::max(bottom, b.y + b.height);
    }
    map.picture = PixelBox{whole(left), whole(top), whole(right - left), whole(bottom - top)};
    return map;
}

} // namespace quorvel::dungeon
