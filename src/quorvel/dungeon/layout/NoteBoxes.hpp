#pragma once
// Where notes stand beside their rooms: each note's text is wrapped into a box of fixed width, set
// off from the room's wall, and the notes of one room and side are stacked away from its middle.
#include "quorvel/dungeon/layout/RenderedMap.hpp"

#include <string>
#include <utility>
#include <vector>

namespace quorvel::dungeon {

inline constexpr double NoteWidth = 160.0;
inline constexpr double NoteGap = 30.0;         // between the room's wall and its note boxes
inline constexpr double NoteSpacing = 10.0;     // between stacked note boxes
inline constexpr double NotePadding = 6.0;      // inside a note box, above and below its lines
inline constexpr double NoteLineHeight = 13.0;  // the note text's font size and 4
inline constexpr std::size_t NoteWrap = 22;     // characters per note line

// The note's text in lines of at most NoteWrap characters, words kept whole; one empty line for a
// text without words.
std::vector<std::string> wrapNote(const std::string& text);
// The box of a note of `room` moved `offset` along the wall from the first box of its side, and how
// far the next box of that side moves on.
std::pair<NoteBox, double> noteBoxAt(const RenderedRoom& room, const RenderedNote& note, double offset);
// The notes in the order they are stacked (by room name, then side name, then as given), each with
// its box; the notes of one room and side stand beside the room of the first of them.
std::vector<RenderedNote> stackedNotes(std::vector<RenderedNote> notes);

} // namespace quorvel::dungeon
