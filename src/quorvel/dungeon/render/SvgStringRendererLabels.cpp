// Room labels, the legend below the map and the note boxes beside rooms, where the layout put them.
#include "quorvel/dungeon/render/SvgStringRendererDetail.hpp"

#include "quorvel/furniture/SvgText.hpp"
#include "quorvel/support/Numbers.hpp"
#include "quorvel/support/Text.hpp"

#include <algorithm>
#include <cmath>

namespace quorvel::dungeon::SvgStringRenderer {

namespace {

using dungeon::RenderedRoom;
using support::Vec2;

// Only ASCII bytes match, so a multi-byte UTF-8 character is never cut, and a no-break space stays
// inside its word.
bool isLabelSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// Runs of blanks count as one separator, and blanks at either end add no word, so an empty or
// blank label gives an empty list.
std::vector<std::string> labelWords(const std::string& text) {
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && isLabelSpace(text[i])) ++i;
        std::size_t j = i;
        while (j < text.size() && !isLabelSpace(text[j])) ++j;
        // After trailing blanks both indexes stand at the end of the text, and no empty word may
        // be added.
        if (j > i) words.push_back(text.substr(i, j - i));
        i = j;
    }
    return words;
}

// Length in UTF-16 units, not bytes: "é" counts 1, and a character beyond U+FFFF counts 2.
// Wrapping, fitting and the legend width all measure with it.
double units(const std::string& s) { return static_cast<double>(support::utf16Length(s)); }

// The room with the box its label is centred in: the place the layout found, else its own box.
RenderedRoom labelBox(const RenderedRoom& room) {
    if (!room.labelArea) return room;
    RenderedRoom box = room;
    box.x = room.labelArea->x;
    box.y = room.labelArea->y;
    box.width = room.labelArea->width;
    box.height = room.labelArea->height;
    return box;
}

// The same for every label: written once.
const std::string& textStart() {
    // With baseline "auto" a label's y is the baseline of its letters, so callers add their own
    // offset to centre text vertically.
    static const std::string text =
        std::string("text-anchor=\"middle\" dominant-baseline=\"auto\" fill=\"") + textColor + "\" " + labelHalo;
    return text;
}

} // namespace

model::LabelStyle effectiveLabelStyle(const dungeon::RenderedMap& map, const RenderedRoom& room) {
    return room.labelStyle.value_or(map.labelStyle);
}

// The pointers lead into map.rooms and hold only while that list is unchanged. Its order sets both
// the numbers from legendNumbering and the rows of the legend, which must agree.
std::vector<const RenderedRoom*> legendRooms(const dungeon::RenderedMap& map) {
    std::vector<const RenderedRoom*> out;
    for (const auto& room : map.rooms) {
        if (effectiveLabelStyle(map, room) == model::LabelStyle::Legend) out.push_back(&room);
    }
    return out;
}

void roomLabels(BlockWriter& out, const dungeon::RenderedMap& map, const LegendNumbering& legend) {
    PieceWriter parts(out);
    for (const auto& room : map.rooms) {
        const model::LabelStyle style = effectiveLabelStyle(map, room);
        if (style == model::LabelStyle::Hidden) continue;
        const auto it = legend.find(room.name);
        // The numbering is zero-based and was made from the whole map, so a room keeps its number
        // when only one layer group is drawn here. A name without an entry gets 1.
        const std::int32_t n = (it == legend.end() ? 0 : it->second) + 1;
        // Only a room whose label has a place of its own is copied to centre the label there.
        if (room.labelArea) roomLabel(parts.next(), labelBox(room), n, style);
        else roomLabel(parts.next(), room, n, style);
    }
}

void roomLabel(BlockWriter& out, const RenderedRoom& b, std::int32_t number, model::LabelStyle style) {
    const Int cx{toInt(b.x + b.width * 0.5)};
    switch (style) {
        case model::LabelStyle::Hidden: return;
        case model::LabelStyle::Legend:
            out << "<text x=\"" << cx << "\" y=\"" << AsInt{b.y + 9 + 4} << "\" " << textStart()
                << " font-size=\"9\" font-family=\"" << sansFont << "\" font-weight=\"bold\">" << Int{number} << "</text>";
            return;
        case model::LabelStyle::Inline: break;
    }
    // Leaves 4 px free on each side of the centred text.
    const double available = b.width - 8;
    if (available >= (units(b.label) * fontSize) * charWidth) {
        // The baseline lies 0.35 of the font size below the middle: for y 60 and height 60 that is
        // 90 + 3.15 = 93.15 before conversion.
        out << "<text x=\"" << cx << "\" y=\"" << AsInt{9 * 0.35 + (b.y + b.height * 0.5)} << "\" " << textStart()
            << " font-size=\"9\" font-family=\"" << sansFont << "\">" << Escaped{b.label} << "</text>";
        return;
    }
    out << wrappedLabel(b, static_cast<std::int32_t>(cx.value), available);
}

// Fills lines greedily, counting one unit for each joining space. With a limit of 10, "Great Hall
// East" gives "Great Hall" (5 + 4 + 1 = 10) and "East". A word over the limit is not split but
// gets a line of its own.
std::vector<std::string> wrapLabel(double available, const RenderedRoom& b, double size) {
    // At least 1, even when the room is narrower than its margins and the available width is
    // negative.
    const double limit = std::max<double>(1, support::saturateToInt32(available / (size * charWidth)));
    std::vector<std::string> lines;
    double current = 0;
    for (std::string& word : labelWords(b.label)) {
        const double len = units(word);
        if (!lines.empty() && current + len + 1 <= limit) {
            lines.back() += " " + word;
            current += len + 1;
        } else {
            lines.push_back(std::move(word));
            current = len;
        }
    }
    return lines;
}

// The width is checked again after wrapping because a single long word can exceed the limit. A
// label without words fits at any size.
bool labelFits(double available, double availableHeight, const RenderedRoom& b, double size) {
    const std::vector<std::string> lines = wrapLabel(available, b, size);
    if (lines.empty()) return true;
    for (const auto& line : lines) {
        if (!(available >= (units(line) * size) * charWidth)) return false;
    }
    return availableHeight >= (size * static_cast<double>(lines.size())) * 1.15;
}

std::string wrappedLabel(const RenderedRoom& b, std::int32_t cx, double available) {
    double size = minLabelSize;
    // Tries 9, 8.1, 7.29 and so on, and takes the first size that fits. If none does, the minimum
    // size stays and the text may run out of the room.
    for (double s = 9.0; s >= minLabelSize; s *= 0.9) {
        if (labelFits(available, b.height - 8, b, s)) {
            size = s;
            break;
        }
    }
    // Wrapped anew, since the units allowed per line depend on the chosen size.
    const std::vector<std::string> lines = wrapLabel(available, b, size);
    const double lineCount = static_cast<double>(lines.size());
    const double lineHeight = 1.15 * size;
    // Baseline of the first line in a vertically centred block. For size 9, two lines, y 60 and
    // height 60, the block starts at 90 - 10.35 = 79.65, and the baselines are 87.3 and 97.65.
    const double y0 = 0.85 * size + (b.y + b.height * 0.5 - lineCount * lineHeight * 0.5);
    std::string out = "<text " + textStart() + " font-size=\"" + f1(size) + "\" font-family=\"" + sansFont + "\">";
    for (std::size_t i = 0; i < lines.size(); ++i) {
        out += "<tspan x=\"" + std::to_string(cx) + "\" y=\"" + f1(y0 + lineHeight * static_cast<double>(i)) + "\">" +
               esc(lines[i]) + "</tspan>";
    }
    out += "</text>";
    return out;
}

void legend(BlockWriter& out, const dungeon::RenderedMap& map) {
    const auto rooms = legendRooms(map);
    if (rooms.empty()) return;
    const std::int64_t x = toInt(map.x), y = toInt(map.y + map.height + 20);
    const std::int64_t n = static_cast<std::int64_t>(rooms.size());
    // One entry's text at a time, in one string that keeps its storage.
    std::string entry;
    // The returned reference shows the latest entry only, as the next call overwrites it.
    auto entryText = [&](std::int64_t i) -> const std::string& {
        entry.clear();
        appendInt(entry, i + 1);
        entry += " - ";
        entry += rooms[static_cast<std::size_t>(i)]->label;
        return entry;
    };
    // The box comes first and is as wide as the longest entry.
    double longest = 6;  // "Legend"
    for (std::int64_t i = 0; i < n; ++i) longest = std::max(longest, units(entryText(i)));
    const std::int64_t width = support::saturateToInt64(std::ceil(2 * legendPadding + (longest * fontSize) * 0.6));
    // Drawn before the texts, or its white fill would cover them. The bottom edge lies
    // legendPadding below the last baseline, y + 14 * n, so the 14 here must match the row step
    // below.
    out << "<rect class=\"legend-box\" x=\"" << Int{x - legendPadding} << "\" y=\"" << Int{y - 9 - legendPadding}
        << "\" width=\"" << Int{width} << "\" height=\"" << Int{9 + 14 * n + 2 * legendPadding} << "\" fill=\"white\" stroke=\""
        << ink << "\" stroke-width=\"1\"/>";
    out << "\n<text x=\"" << Int{x} << "\" y=\"" << Int{y} << "\" fill=\"" << textColor << "\" " << labelHalo
        << " font-size=\"10\" font-family=\"" << sansFont << "\" font-weight=\"bold\">Legend</text>";
    for (std::int64_t i = 0; i < n; ++i) {
        out << "\n<text x=\"" << Int{x} << "\" y=\"" << Int{y + 14 * (i + 1)} << "\" fill=\"#555\" " << labelHalo
            << " font-size=\"9\" font-family=\"" << serifFont << "\" font-style=\"italic\">" << Escaped{entryText(i)}
            << "</text>";
    }
}

std::string noteBox(const dungeon::NoteBox& b) {
    std::vector<std::string> parts;
    // The line precedes the box, so the white fill hides any part of it that runs inside.
    parts.push_back("<line x1=\"" + intText(b.attach.x) + "\" y1=\"" + intText(b.attach.y) + "\" x2=\"" +
                    intText(b.anchor.x) + "\" y2=\"" + intText(b.anchor.y) + "\" stroke=\"" + ink +
                    "\" stroke-width=\"1\"/>");
    parts.push_back("<rect x=\"" + intText(b.x) + "\" y=\"" + intText(b.y) + "\" width=\"" + intText(b.width) +
                    "\" height=\"" + intText(b.height) + "\" fill=\"white\" stroke=\"" + ink + "\" stroke-width=\"1\"/>");
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < b.lines.size(); ++i) {
        // Baselines start 15 px below the top edge and step by 13: for y 100 they are 115, 128 and
        // 141. Lines are written as the layout broke them, without a fit check.
        lines.push_back("<text x=\"" + intText(6 + b.x) + "\" y=\"" +
                        intText(static_cast<double>(i) * 13 + (9 + (b.y + 6))) + "\" fill=\"" + ink +
                        "\" font-size=\"9\" font-family=\"" + serifFont + "\">" + esc(b.lines[i]) + "</text>");
    }
    parts.push_back(join(lines, "\n"));
    return join(parts, "\n");
}

} // namespace quorvel::dungeon::SvgStringRenderer
