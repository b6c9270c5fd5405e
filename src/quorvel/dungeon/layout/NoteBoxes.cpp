/*
 * Turns note texts into placed boxes beside their rooms. stackedNotes sorts the notes into groups
 * by room name and side and walks each group with a running offset. For each note noteBoxAt places
 * one box at that offset, its height taken from the lines wrapNote makes, and returns the step to
 * the next box. Nothing is kept between calls.
 */
#include "quorvel/dungeon/layout/NoteBoxes.hpp"

#include "quorvel/support/Text.hpp"

#include <algorithm>
#include <string_view>
#include <tuple>

namespace quorvel::dungeon {

std::vector<std::string> wrapNote(const std::string& text) {
    std::vector<std::string> lines;
    std::string current;
    std::size_t currentLength = 0;
    for (std::string_view word : support::splitAtWhiteSpace(support::trimControlAndSpace(text))) {
        // Lengths count code points, not bytes, so accented letters take no extra room. A word
        // longer than NoteWrap is not split but gets a line of its own. With the limit of 22, a
        // line of 10 still takes a word of 11 (10 + 11 + 1 = 22), but a word of 12 starts a new
        // line.
        const std::size_t len = support::codePointCount(word);
        if (current.empty()) {
            current = word;
            currentLength = len;
        } else if (currentLength + len + 1 > NoteWrap) {
            lines.push_back(std::move(current));
            current = word;
            currentLength = len;
        } else {
            current += ' ';
            current += word;
            currentLength += len + 1;
        }
    }
    if (!current.empty()) lines.push_back(std::move(current));
    if (lines.empty()) lines.emplace_back();
    return lines;
}

std::pair<NoteBox, double> noteBoxAt(const RenderedRoom& room, const RenderedNote& note, double offset) {
    std::vector<std::string> lines = wrapNote(note.text);
    // Two lines give 2 * 13 + 2 * 6 = 38 px. Beside a west or east wall the boxes follow each
    // other downward, so the step depends on this height (38 + 10 = 48); along a north or south
    // wall they go to the right by a fixed 160 + 10 = 170.
    const double height = static_cast<double>(lines.size()) * NoteLineHeight + 2 * NotePadding;
    const double cx = room.x + room.width * 0.5, cy = room.y + room.height * 0.5;
    NoteBox box;
    box.width = NoteWidth;
    box.height = height;
    double advance = 0;
    switch (note.side) {
        case model::WallSide::West:
            box.x = room.x - NoteGap - NoteWidth;
            box.y = cy - height * 0.5 + offset;
            box.anchor = {room.x, cy + offset};
            box.attach = {box.x + NoteWidth, box.y + height * 0.5};
            advance = NoteSpacing + height;
            break;
        case model::WallSide::East:
            box.x = NoteGap + (room.x + room.width);
            box.y = cy - height * 0.5 + offset;
            box.anchor = {room.x + room.width, cy + offset};
            box.attach = {box.x, box.y + height * 0.5};
            advance = NoteSpacing + height;
            break;
        case model::WallSide::North:
            box.x = cx - NoteWidth * 0.5 + offset;
            box.y = room.y - NoteGap - height;
            box.anchor = {cx + offset, room.y};
            box.attach = {box.x + NoteWidth * 0.5, box.y + height};
            advance = NoteSpacing + NoteWidth;
            break;
        case model::WallSide::South:
            box.x = cx - NoteWidth * 0.5 + offset;
            box.y = NoteGap + (room.y + room.height);
            box.anchor = {cx + offset, room.y + room.height};
            box.attach = {box.x + NoteWidth * 0.5, box.y};
            advance = NoteSpacing + NoteWidth;
            break;
    }
    box.lines = std::move(lines);
    return {std::move(box), advance};
}

std::vector<RenderedNote> stackedNotes(std::vector<RenderedNote> notes) {
    const auto key = [](const RenderedNote& n) { return std::tuple(std::string_view(n.room.name), model::name(n.side)); };
    // Sorting puts equal keys next to each other, which the grouping below relies on; the stable
    // sort keeps notes with the same key in their given order.
    std::stable_sort(notes.begin(), notes.end(),
                     [&](const RenderedNote& a, const RenderedNote& b) { return key(a) < key(b); });
    for (std::size_t first = 0; first < notes.size();) {
        const RenderedRoom room = notes[first].room;
        double offset = 0.0;
        std::size_t next = first;
        for (; next < notes.size() && key(notes[next]) == key(notes[first]); ++next) {
            auto [box, advance] = noteBoxAt(room, notes[next], offset);
            notes[next].box = std::move(box);
            offset += advance;
        }
        first = next;
    }
    return notes;
}

} // namespace quorvel::dungeon
