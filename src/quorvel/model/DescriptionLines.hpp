#pragma once
// The lines of a description that a parser can tell apart, read once from the text, front to back,
// so that blank and comment lines cost no memory however many there are.
//
// Blank lines change nothing a parser reads: every block goes on over them and every reader skips
// them. Comment lines are skipped by every reader too, but their indentation can end a block and
// takes part in the common indentation a block loses. In a run of comment lines (blank lines between
// them do not end the run), a comment indented at least as far as an earlier comment of the run
// decides nothing that earlier one has not decided: every block that holds it holds the earlier one,
// and a block that would end at it has ended at the earlier one. So only the comments indented less
// than every earlier comment of their run are handed on.
//
// Each line handed on keeps its place, its 0-based index among the lines counted, so the line
// numbers and block offsets of errors stay those of the whole text.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "quorvel/support/Text.hpp"

namespace quorvel::model {

class DescriptionLines {
public:
    // What import lines are to the parser: left out of the count (the dungeon parser takes them out
    // before it reads), or counted as blank lines (the hexcrawl parser blanks them).
    enum class ImportLines { Uncounted, Blank };
    // How far a comment line is indented, in the order in which the parser compares indentation.
    using Indentation = std::size_t (*)(std::string_view line);

    DescriptionLines(std::string_view text, ImportLines imports, Indentation indentation)
        : reader_(text), imports_(imports), indentation_(indentation) {}

    // The next line handed on and its place; false after the last one.
    bool next(std::string_view& line, std::int64_t& place);

private:
    support::LineReader reader_;
    ImportLines imports_;
    Indentation indentation_;
    std::int64_t counted_ = 0;
    // The least indentation among the comments handed on since the last line that was neither blank
    // nor a comment; none yet when it is npos.
    std::size_t runIndent_ = std::string_view::npos;
};

// The trimmed text begins with "#" (and is not blank).
bool isCommentLine(std::string_view line);

} // namespace quorvel::model
