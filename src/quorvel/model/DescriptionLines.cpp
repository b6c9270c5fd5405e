/*
 * Sorts the lines of a text into blank, comment and other, drops import lines before a place is
 * given out, and hands on what can matter to a parser. The running count and the run's least
 * indentation live in the object between calls to next, so one object serves one pass from front
 * to back.
 */
#include "quorvel/model/DescriptionLines.hpp"

#include "quorvel/model/Imports.hpp"

namespace quorvel::model {

namespace {

enum class Kind { Blank, Comment, Other };

Kind kindOf(std::string_view line) {
    if (line.empty()) return Kind::Blank;
    // A printable ASCII first character is no white space: the common case needs no trimming.
    const unsigned char first = static_cast<unsigned char>(line.front());
    if (first > 0x20 && first < 0x7f) return first == '#' ? Kind::Comment : Kind::Other;
    const std::string_view rest = support::trimStart(line);
    if (rest.empty()) return Kind::Blank;
    return rest.front() == '#' ? Kind::Comment : Kind::Other;
}

// The cheap prefix test runs first, so Imports::isImport sees only lines that begin with "import".
bool isImportLine(std::string_view line) {
    return support::trimStart(line).starts_with("import") && Imports::isImport(line);
}

} // namespace

bool isCommentLine(std::string_view line) { return kindOf(line) == Kind::Comment; }

bool DescriptionLines::next(std::string_view& line, std::int64_t& place) {
    for (std::string_view text; reader_.next(text);) {
        const Kind kind = kindOf(text);
        if (kind == Kind::Other && isImportLine(text)) {
            if (imports_ == ImportLines::Blank) ++counted_;
            continue;
        }
        // Counted before the skips below, so a dropped line still takes up a place.
        const std::int64_t at = counted_++;
        if (kind == Kind::Blank) continue;
        if (kind == Kind::Comment) {
            const std::size_t indent = indentation_(text);
            // Comments indented 4, 6 and 2 in one run hand on the 4 and the 2.
            if (indent >= runIndent_) continue;
            runIndent_ = indent;
        } else {
            runIndent_ = std::string_view::npos;
        }
        line = text;
        place = at;
        return true;
    }
    return false;
}

} // namespace quorvel::model
