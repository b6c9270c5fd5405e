// Routed corridors, free corridors (passages) and thick free-standing walls.
#include "quorvel/dungeon/render/SvgStringRendererDetail.hpp"

#include "quorvel/furniture/SvgText.hpp"
#include "quorvel/support/Numbers.hpp"

#include <algorithm>
#include <cmath>

namespace quorvel::dungeon::SvgStringRenderer {

namespace {

using dungeon::CorridorRect;

// A piece spread over more buckets than this is checked against every query instead.
constexpr std::int64_t maxBucketsPerPiece = 4096;

// The constructor and near both number buckets through this function, so a coordinate gets the
// same bucket when a piece is entered and when it is looked up. Saturation keeps huge coordinates
// within the range of the integer type.
std::int64_t bucketOf(double v, double size) { return support::saturateToInt64(support::quickFloor(v / size)); }

// Appends a wall line from `from` to `to` along its axis, at `at` across it.
void wallLine(BlockWriter& out, double from, double to, double at, bool horizontal) {
    // Every wall line ends the same way, in one piece: the ink and the wall stroke written out.
    constexpr std::string_view tail = "\" stroke=\"#333\" stroke-width=\"1.5\"/>";
    // Stops the build when ink or wallStroke changes, because the tail spells both out as text and
    // would otherwise keep the old values. The ink is the four characters from position 10, just
    // after the opening quote.
    static_assert(tail.substr(10, 4) == std::string_view(ink) && wallStroke == 1.5, "the wall line's ink and stroke");
    // Both ends of the line share this coordinate, so it is turned into text once and written
    // twice.
    const NumberText across(toInt(at));
    out << "<line x1=\"";
    if (horizontal) {
        out << AsInt{from} << "\" y1=\"" << across << "\" x2=\"" << AsInt{to} << "\" y2=\"" << across;
    } else {
        out << across << "\" y1=\"" << AsInt{from} << "\" x2=\"" << across << "\" y2=\"" << AsInt{to};
    }
    out << tail;
}

// The lists one wall's look-up fills, kept from wall to wall and piece to piece: most walls have only
// a few neighbours, and fresh lists for each would cost more than the look-up.
struct WallScratch {
    // Piece indices from PieceIndex::near, in ascending order.
    std::vector<std::size_t> candidates;
    // Points into the caller's piece list, so that list must not grow or move while the walls are
    // visited.
    std::vector<const CorridorRect*> others;
    // Stretches of the wall that lie inside other pieces, clipped to the wall.
    std::vector<std::pair<double, double>> covered;
    // What remains of the wall to be drawn.
    std::vector<std::pair<double, double>> open;
};

// Calls `emit(from, to, at, horizontal)` for each open stretch of the piece's walls, in drawing order:
// the long sides, then the ends of a jog.
template <typename Emit>
void visitWalls(const std::vector<CorridorRect>& all, const PieceIndex& index, std::size_t piece, WallScratch& scratch,
                Emit emit) {
    const CorridorRect& r = all[piece];
    // Looks up the neighbours of one wall, subtracts the stretches they cover and emits the rest.
    // Both lists are refilled for each wall, so nothing carries over from the previous one.
    auto wall = [&](double lo, double hi, double c, bool horizontal) {
        index.near(lo, hi, c, horizontal, scratch.candidates);
        scratch.others.clear();
        for (std::size_t i : scratch.candidates) {
            // Compared by value rather than by index, so an exact copy of the piece is left out
            // along with the piece itself.
            if (!(all[i] == r)) scratch.others.push_back(&all[i]);
        }
        openIntervals(lo, hi, c, horizontal, scratch.others, scratch.covered, scratch.open);
        for (const auto& [a, b] : scratch.open) emit(a, b, c, horizontal);
    };
    // The long sides of a horizontal piece are its top and bottom. Its left and right ends get a
    // line only on a jog; on other pieces they stay open.
    if (r.horizontal) {
        wall(r.x, r.x + r.w, r.y, true);
        wall(r.x, r.x + r.w, r.y + r.h, true);
        if (r.jog) {
            wall(r.y, r.y + r.h, r.x, false);
            wall(r.y, r.y + r.h, r.x + r.w, false);
        }
    } else {
        wall(r.y, r.y + r.h, r.x, false);
        wall(r.y, r.y + r.h, r.x + r.w, false);
        if (r.jog) {
            wall(r.x, r.x + r.w, r.y, true);
            wall(r.x, r.x + r.w, r.y + r.h, true);
        }
    }
}

std::string gridUnits(std::int64_t v) { return std::to_string(v * cell); }

// Sorts the stretches by their start, keeping the order of equal starts, as std::stable_sort does but
// without the buffer it takes for every call: a wall meets only a few other pieces.
void sortByStart(std::vector<std::pair<double, double>>& stretches) {
    constexpr std::size_t fewStretches = 32;
    auto byStart = [](const auto& a, const auto& b) { return a.first < b.first; };
    // The insertion sort below takes quadratic time, so longer lists go to the library sort.
    if (stretches.size() > fewStretches) return std::stable_sort(stretches.begin(), stretches.end(), byStart);
    for (std::size_t i = 1; i < stretches.size(); ++i) {
        // A copy, since the shifting below overwrites this slot. Shifting stops at the first start
        // that is not greater, which keeps equal starts in order: 5a, 2, 5b becomes 2, 5a, 5b.
        const auto item = stretches[i];
        std::size_t j = i;
        for (; j > 0 && byStart(item, stretches[j - 1]); --j) stretches[j] = stretches[j - 1];
        stretches[j] = item;
    }
}

} // namespace

// The arguments are always the x bucket and then the y bucket; swapping them in one caller would
// make look-ups miss. Extra candidates are harmless because openIntervals tests the real
// coordinates. The unsigned product wraps in a defined way, also for negative bucket numbers.
std::int64_t PieceIndex::key(std::int64_t bx, std::int64_t by) {
    // Mixes the two bucket numbers; collisions only cost extra candidates, never wrong results.
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(bx) * 0x9E3779B97F4A7C15ull ^
                                     static_cast<std::uint64_t>(by));
}

// Keeps a reference to the list and stores positions in it, so the list must outlive the index and
// stay unchanged.
PieceIndex::PieceIndex(const std::vector<CorridorRect>& pieces) : pieces_(pieces) {
    // Buckets about as large as a typical piece, so each piece lands in a few of them.
    std::vector<double> sides;
    sides.reserve(pieces.size());
    for (const auto& p : pieces) {
        const double side = std::max(p.w, p.h);
        // Infinite and NaN sides are left out: NaN has no place in an ordering and would upset the
        // selection of the median.
        if (std::isfinite(side)) sides.push_back(side);
    }
    if (!sides.empty()) {
        // Takes the median, the upper one for an even count, so a few very long corridors do not
        // inflate the buckets. Sides 60, 90 and 200 give 90, which the lower limit raises to 120;
        // that limit also keeps the divisor above zero.
        std::nth_element(sides.begin(), sides.begin() + static_cast<std::ptrdiff_t>(sides.size() / 2), sides.end());
        bucket_ = std::max(120.0, sides[sides.size() / 2]);
    }
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const auto& p = pieces[i];
        // Such a piece has no definite buckets, so near offers it to every query.
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.w) || !std::isfinite(p.h)) {
            unbucketed_.push_back(i);
            continue;
        }
        // The minimum and maximum put the corners in order even if a size is negative. The far
        // edge counts as well: with buckets of 120, a piece from x 0 to 600 fills buckets 0 to 5,
        // six rather than five.
        const std::int64_t x0 = bucketOf(std::min(p.x, p.x + p.w), bucket_), x1 = bucketOf(std::max(p.x, p.x + p.w), bucket_);
        const std::int64_t y0 = bucketOf(std::min(p.y, p.y + p.h), bucket_), y1 = bucketOf(std::max(p.y, p.y + p.h), bucket_);
        // Counted in floating point, since the product of two huge spans would overflow an
        // integer.
        const double count = (static_cast<double>(x1) - x0 + 1) * (static_cast<double>(y1) - y0 + 1);
        if (count > maxBucketsPerPiece) {
            unbucketed_.push_back(i);
            continue;
        }
        for (std::int64_t bx = x0; bx <= x1; ++bx) {
            for (std::int64_t by = y0; by <= y1; ++by) entries_.emplace_back(key(bx, by), i);
        }
    }
    // Brings equal keys together into runs and, within a run, puts the pieces in ascending order,
    // which near relies on.
    std::sort(entries_.begin(), entries_.end());
    std::size_t buckets = 0;
    // Counts the distinct keys: an entry adds one when it is the first or differs from the one
    // before it.
    for (std::size_t i = 0; i < entries_.size(); ++i) buckets += i == 0 || entries_[i].first != entries_[i - 1].first;
    // Three buckets give 8 slots, the first power of two not below 6. With no buckets one free
    // slot remains, so a look-up still has somewhere to stop.
    std::size_t slots = 1;
    while (slots < 2 * buckets) slots *= 2;
    runs_.assign(slots, Run{});
    for (std::size_t i = 0; i < entries_.size();) {
        std::size_t end = i + 1;
        while (end < entries_.size() && entries_[end].first == entries_[i].first) ++end;
        // A taken slot passes the run on to the next one, wrapping at the end. The table must have
        // its final size by now because slotOf depends on it, and near has to probe in the same
        // order.
        std::size_t slot = slotOf(entries_[i].first);
        while (runs_[slot].end != 0) slot = (slot + 1) & (runs_.size() - 1);
        runs_[slot] = Run{entries_[i].first, i, end};
        i = end;
    }
}

std::size_t PieceIndex::slotOf(std::int64_t k) const {
    // The high bits of a multiplicative hash: neighbouring buckets land far apart.
    const std::uint64_t mixed = static_cast<std::uint64_t>(k) * 0xD6E8FEB86659FD93ull;
    // With a power-of-two size the mask works as a remainder: 8 slots give mask 7 and positions 0
    // to 7.
    return static_cast<std::size_t>(mixed >> 32) & (runs_.size() - 1);
}

void PieceIndex::near(double lo, double hi, double c, bool horizontal, std::vector<std::size_t>& out) const {
    // Pieces without buckets could lie anywhere, so they are candidates for every line.
    out.assign(unbucketed_.begin(), unbucketed_.end());
    const bool finite = std::isfinite(lo) && std::isfinite(hi) && std::isfinite(c);
    const std::int64_t a = finite ? bucketOf(std::min(lo, hi), bucket_) : 0;
    const std::int64_t b = finite ? bucketOf(std::max(lo, hi), bucket_) : 0;
    // For a line that is not finite or crosses too many buckets, every piece is returned. The list
    // is then complete, in order and free of duplicates, so the steps below are skipped.
    if (!finite || static_cast<double>(b) - a + 1 > maxBucketsPerPiece) {
        out.resize(pieces_.size());
        for (std::size_t i = 0; i < out.size(); ++i) out[i] = i;
        return;
    }
    // One row of buckets across the line is enough: a piece that spans c was entered in every
    // bucket between its two edges, including the one holding c.
    const std::int64_t across = bucketOf(c, bucket_);
    // Each list gathered is in piece order already: only several of them need sorting together.
    std::size_t lists = out.empty() ? 0 : 1;
    for (std::int64_t k = a; k <= b; ++k) {
        const std::int64_t wanted = horizontal ? key(k, across) : key(across, k);
        // A free slot ends the probe and means that no piece lies in this bucket. At least half of
        // the slots are free, so the loop ends.
        for (std::size_t slot = slotOf(wanted); runs_[slot].end != 0; slot = (slot + 1) & (runs_.size() - 1)) {
            const Run& run = runs_[slot];
            if (run.key != wanted) continue;
            ++lists;
            for (std::size_t e = run.begin; e < run.end; ++e) out.push_back(entries_[e].second);
            break;
        }
    }
    // Removing duplicates needs equal indices side by side. A piece in two buckets turns up twice:
    // 2, 4 and 4, 7 sort to 2, 4, 4, 7 and leave 2, 4, 7.
    if (lists > 1) std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
}

// The floor has no outline; its walls are drawn separately so that they can be left open where
// pieces meet.
void corridorFloor(BlockWriter& out, const CorridorRect& p) {
    out << "<rect x=\"" << AsInt{p.x} << "\" y=\"" << AsInt{p.y} << "\" width=\"" << AsInt{p.w} << "\" height=\""
        << AsInt{p.h} << "\" fill=\"white\"/>";
}

std::vector<std::pair<double, double>> openIntervals(double lo, double hi, double c, bool horizontal,
                                                     const std::vector<const CorridorRect*>& others) {
    std::vector<std::pair<double, double>> covered, open;
    openIntervals(lo, hi, c, horizontal, others, covered, open);
    return open;
}

// Clips each crossing piece to the wall, sorts the clipped stretches and sweeps a cursor over
// them, collecting the gaps. A wall from 0 to 300 covered at 60-120 and 100-180 leaves 0-60 and
// 180-300. A line with hi not above lo yields nothing.
void openIntervals(double lo, double hi, double c, bool horizontal, const std::vector<const CorridorRect*>& others,
                   std::vector<std::pair<double, double>>& covered, std::vector<std::pair<double, double>>& open) {
    covered.clear();
    for (const CorridorRect* q : others) {
        double s, e;
        if (horizontal) {
            // Strictly inside: a piece whose edge merely lies on the wall line does not open it.
            if (!(q->y < c && c < q->y + q->h)) continue;
            s = std::max(lo, q->x), e = std::min(hi, q->x + q->w);
        } else {
            if (!(q->x < c && c < q->x + q->w)) continue;
            s = std::max(lo, q->y), e = std::min(hi, q->y + q->h);
        }
        // Drops pieces that lie beyond the wall's ends or only touch one of them.
        if (s < e) covered.emplace_back(s, e);
    }
    sortByStart(covered);
    open.clear();
    double cursor = lo;
    for (const auto& [s, e] : covered) {
        if (s > cursor) open.emplace_back(cursor, std::min(s, hi));
        // The maximum matters when one stretch lies within an earlier one: after 60-200, the
        // stretch 80-100 must not pull the cursor back.
        cursor = std::max(cursor, e);
    }
    if (hi > cursor) open.emplace_back(cursor, hi);
    // Slivers are not drawn.
    std::erase_if(open, [](const auto& iv) { return !(iv.second - iv.first > 0.5); });
}

// The index must have been built from this same list, since its results are used as positions in
// it.
std::vector<std::string> corridorWalls(const std::vector<CorridorRect>& all, const PieceIndex& index,
                                       std::size_t piece) {
    std::vector<std::string> lines;
    WallScratch scratch;
    visitWalls(all, index, piece, scratch, [&](double a, double b, double c, bool horizontal) {
        lines.push_back(written([&](BlockWriter& out) { wallLine(out, a, b, c, horizontal); }));
    });
    return lines;
}

void corridorFloors(BlockWriter& out, const dungeon::RenderedMap& map) {
    PieceWriter pieces(out);
    for (const auto& c : map.corridors) {
        for (const auto& p : c.rects) corridorFloor(pieces.next(), p);
    }
}

// Gathers the pieces of all corridors into one list, so a wall also opens where a different
// corridor crosses it. A top wall from x 0 to 300 crossed by a corridor at x 120 to 160 is drawn
// as 0-120 and 160-300.
void corridorWallsStep(BlockWriter& out, const dungeon::RenderedMap& map) {
    std::vector<CorridorRect> all;
    std::size_t pieces = 0;
    for (const auto& c : map.corridors) pieces += c.rects.size();
    all.reserve(pieces);
    for (const auto& c : map.corridors) all.insert(all.end(), c.rects.begin(), c.rects.end());
    // Built only once the list is full, because the index refers to it.
    const PieceIndex index(all);
    PieceWriter lines(out);
    WallScratch scratch;
    for (std::size_t i = 0; i < all.size(); ++i) {
        // A new line is started only for a stretch that is drawn, so a wholly covered wall leaves
        // no blank line.
        visitWalls(all, index, i, scratch,
                   [&](double a, double b, double c, bool horizontal) { wallLine(lines.next(), a, b, c, horizontal); });
    }
}

void corridorGridStep(BlockWriter& out, const dungeon::RenderedMap& map) {
    // A piece too small for a grid line adds nothing, not even a line break (as corridorGrid gives it
    // no text).
    PieceWriter grids(out);
    for (const auto& c : map.corridors) {
        for (const auto& p : c.rects) {
            boxGrid(grids.next(), p.x, p.y, p.w, p.h);
            grids.dropIfEmpty();
        }
    }
}

std::string freeCorridorFloor(const dungeon::Passages::Network& network) {
    if (network.cells.empty()) return "";
    // Row first, so that plain pair ordering puts the cells of a row side by side, from left to
    // right.
    std::vector<std::pair<std::int64_t, std::int64_t>> byRow;  // (row, column)
    byRow.reserve(network.cells.size());
    for (const auto& cellPos : network.cells) byRow.emplace_back(cellPos.y, cellPos.x);
    std::sort(byRow.begin(), byRow.end());
    std::vector<std::string> parts{"<g class=\"free-corridor\">"};
    // One rectangle for each run of neighbouring cells in a row.
    for (std::size_t i = 0; i < byRow.size();) {
        // The end column is exclusive. Columns 3, 4, 5 and 7 of one row give a rectangle at 3 that
        // is three cells wide and another at 7 that is one cell wide.
        const std::int64_t row = byRow[i].first, firstColumn = byRow[i].second;
        std::int64_t endColumn = firstColumn + 1;
        std::size_t next = i + 1;
        while (next < byRow.size() && byRow[next].first == row && byRow[next].second == endColumn) ++endColumn, ++next;
        parts.push_back("<rect x=\"" + gridUnits(firstColumn) + "\" y=\"" + gridUnits(row) + "\" width=\"" +
                        gridUnits(endColumn - firstColumn) + "\" height=\"" + gridUnits(1) + "\" fill=\"white\"/>");
        i = next;
    }
    // The grid lines between cells of the passage.
    for (const auto& e : dungeon::Passages::mergeEdges(network.inner)) {
        parts.push_back("<line x1=\"" + gridUnits(e.x1) + "\" y1=\"" + gridUnits(e.y1) + "\" x2=\"" + gridUnits(e.x2) +
                        "\" y2=\"" + gridUnits(e.y2) + "\" stroke=\"" + gridColor + "\" stroke-width=\"0.5\"/>");
    }
    parts.emplace_back("</g>");
    return join(parts, "\n");
}

std::string freeCorridorWalls(const dungeon::Passages::Network& network) {
    if (network.cells.empty()) return "";
    std::vector<std::string> parts;
    // White strips along the room sides come before the wall lines, since later SVG elements paint
    // over earlier ones and the strips would otherwise cut into the walls.
    for (const auto& e : dungeon::Passages::mergeEdges(network.roomSides)) {
        // Differing y values mean a vertical edge. Its strip is 2.50 wide and starts 1.25 to the
        // left, so it is centred on the edge and reaches 0.5 beyond a 1.5 wide stroke on either
        // side.
        if (e.y1 != e.y2) {
            parts.push_back("<rect x=\"" + f2(static_cast<double>(e.x1) * cell - 1.25) + "\" y=\"" + gridUnits(e.y1) +
                            "\" width=\"2.50\" height=\"" + gridUnits(static_cast<std::int64_t>(e.y2) - e.y1) +
                            "\" fill=\"white\"/>");
        } else {
            parts.push_back("<rect x=\"" + gridUnits(e.x1) + "\" y=\"" + f2(static_cast<double>(e.y1) * cell - 1.25) +
                            "\" width=\"" + gridUnits(static_cast<std::int64_t>(e.x2) - e.x1) +
                            "\" height=\"2.50\" fill=\"white\"/>");
        }
    }
    for (const auto& e : dungeon::Passages::mergeEdges(network.walls)) {
        // Square caps lengthen each end by half the stroke, 0.75, which fills the corner where two
        // walls meet.
        parts.push_back("<line x1=\"" + gridUnits(e.x1) + "\" y1=\"" + gridUnits(e.y1) + "\" x2=\"" + gridUnits(e.x2) +
                        "\" y2=\"" + gridUnits(e.y2) + "\" stroke=\"" + ink + "\" stroke-width=\"" +
                        support::shortestDouble(wallStroke) + "\" stroke-linecap=\"square\"/>");
    }
    return join(parts, "\n");
}

std::string thickWall(const dungeon::RenderedWall& wall) {
    // Both paths use the same outline: the white one covers what was drawn underneath before the
    // hatching and the stroke go on top.
    const std::string d = polygonPath(wall.points);
    return "<path class=\"thick-wall\" d=\"" + d + "\" fill=\"white\"/>\r\n<path d=\"" + d +
           "\" fill=\"url(#hatch)\" stroke=\"" + ink + "\" stroke-width=\"" + support::shortestDouble(wallStroke) +
           "\" stroke-linejoin=\"round\"/>";
}

std::string thickWalls(const dungeon::RenderedMap& map, DocumentIds& ids) {
    if (map.walls.empty()) return "";
    struct Box { double minX, maxX, minY, maxY; };
    std::vector<Box> boxes;
    boxes.reserve(map.walls.size());
    for (const auto& wall : map.walls) {
        Box box{0, 0, 0, 0};
        // Starts from the first point; starting from zero would stretch each box to the origin. A
        // wall without points keeps the zero box.
        if (!wall.points.empty()) box = {wall.points[0].x, wall.points[0].x, wall.points[0].y, wall.points[0].y};
        for (const auto& p : wall.points) {
            box.minX = std::min(box.minX, p.x), box.maxX = std::max(box.maxX, p.x);
            box.minY = std::min(box.minY, p.y), box.maxY = std::max(box.maxY, p.y);
        }
        boxes.push_back(box);
    }
    // Rooms times walls box comparisons (both are statements of the description); the set lookup
    // of the full cut test runs only where the boxes meet.
    auto overlaps = [](const Box& box, const dungeon::RenderedRoom& r) {
        return r.x < box.maxX && box.minX < r.x + r.width && r.y < box.maxY && box.minY < r.y + r.height;
    };
    // Each room a wall cuts is drawn again after the first wall whose successor was declared after
    // the room.
    std::vector<std::vector<const dungeon::RenderedRoom*>> redrawnAfter(map.walls.size());
    for (const auto& room : map.rooms) {
        bool cut = false;
        // The box test comes first to spare the costlier cut test, and the search stops at the
        // first wall that cuts the room.
        for (std::size_t i = 0; i < map.walls.size() && !cut; ++i) cut = overlaps(boxes[i], room) && map.walls[i].cuts(room);
        if (!cut) continue;
        // Moves on while the next wall lists the room in roomsAfter. If wall 1 lists it and wall 2
        // does not, the room is redrawn after wall 1 and is then overlaid by wall 2. If wall 1
        // does not list it, it follows wall 0.
        std::size_t wall = 0;
        while (wall + 1 < map.walls.size() && map.walls[wall + 1].roomsAfter.contains(room.name)) ++wall;
        redrawnAfter[wall].push_back(&room);
    }
    std::vector<std::string> out;
    for (std::size_t i = 0; i < map.walls.size(); ++i) {
        out.push_back(thickWall(map.walls[i]));
        // Rooms waiting on the same wall are redrawn in the map's room order, before the next wall
        // is painted.
        for (const auto* room : redrawnAfter[i]) out.push_back(redrawRoom(*room, ids));
    }
    return join(out, "\n");
}

} // namespace quorvel::dungeon::SvgStringRenderer
