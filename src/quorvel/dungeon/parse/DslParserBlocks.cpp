// What every block reader shares: errors and sites, line numbers, key sets, blocks and keyed blocks.
#include "quorvel/dungeon/parse/DslParserDetail.hpp"

#include <algorithm>

#include "quorvel/model/DslText.hpp"
#include "quorvel/model/Imports.hpp"
#include "quorvel/support/Numbers.hpp"
#include "quorvel/support/Regex.hpp"
#include "quorvel/support/Text.hpp"

namespace quorvel::dungeon::DslParser {

// ---- errors and sites ----

ParseError makeError(std::string message, int line, std::string token) {
    return ParseError{std::move(message), 0, line, 1, std::move(token)};
}

ParseError Site::toParseError(const BlockErr& err) const {
    return makeError(err.message, line() + err.lineOffset, err.key);
}

ParseError Site::error(std::string message, std::string token) const {
    return makeError(std::move(message), line(), std::move(token));
}

// Returns nothing when all names resolve. Otherwise the error goes to the line of the first name,
// in sorted order, whose part before the dot is no known alias; names without a dot are passed
// over. If that name has no recorded offset, the declaration's own line is reported.
std::optional<ParseError> Site::checkIcons(const std::vector<std::string_view>& names,
                                           const std::map<std::string, int, std::less<>>& lineOffsets) const {
    auto message = Imports::unresolved(names, aliases());
    if (!message) return std::nullopt;
    std::vector<std::string_view> sorted = names;
    std::sort(sorted.begin(), sorted.end());
    for (std::string_view name : sorted) {
        std::size_t dot = name.find('.');
        if (dot == std::string_view::npos || aliases().contains(name.substr(0, dot))) continue;
        auto it = lineOffsets.find(name);
        if (it == lineOffsets.end()) break;
        return makeError(*message, line() + it->second, std::string(name));
    }
    return makeError(*message, line());
}

// ---- lines and cursors ----

Lines::Lines(std::initializer_list<std::string_view> texts) {
    // The place advances for blank texts too, so the texts "a", "", "b" are kept as two lines at
    // places 0 and 2.
    int place = 0;
    for (std::string_view text : texts) {
        if (!support::isBlank(text)) add(text, place);
        ++place;
    }
}

// Stores a view, not a copy: the text must outlive the block.
void Lines::add(std::string_view text, int place) {
    items_.push_back(Item{text.data(), static_cast<std::uint32_t>(text.size()), place});
}

void Lines::dropLeading(std::size_t n) {
    for (Item& item : items_) {
        // The cut is capped at the line's length, so a line shorter than n becomes empty instead
        // of running past its end.
        const std::uint32_t cut = static_cast<std::uint32_t>(std::min<std::size_t>(n, item.size));
        item.data += cut;
        item.size -= cut;
    }
}

// Places count as well as texts, so equal lines with a different gap between them make unequal
// blocks.
bool Lines::operator==(const Lines& other) const {
    if (size() != other.size()) return false;
    for (std::size_t i = 0; i < size(); ++i)
        if ((*this)[i] != other[i] || place(i) != other.place(i)) return false;
    return true;
}

// The first line is read at once, so hasNext and head can answer without reading. The lines are
// held by pointer and must outlive the cursor.
Cursor::Cursor(const Lines& lines) : lines_(&lines) { advance(); }

Cursor::Cursor(DescriptionLines& source) : source_(&source) { advance(); }

std::string_view Cursor::next() {
    const std::string_view taken = head_;
    // The place has to be saved before advance overwrites it with that of the following line.
    // Callers check hasNext first, since head_ holds a line to take only while that is true.
    count = headPlace_;
    advance();
    return taken;
}

void Cursor::advance() {
    if (lines_ != nullptr) {
        // At the end of the block only hasHead_ changes; head_ keeps its old text, so it means
        // nothing once hasNext is false.
        hasHead_ = pos_ < lines_->size();
        if (hasHead_) {
            head_ = (*lines_)[pos_];
            headPlace_ = lines_->place(pos_);
            ++pos_;
        }
        return;
    }
    std::int64_t place = 0;
    hasHead_ = source_->next(head_, place);
    headPlace_ = support::clampToInt32(place);
}

// ---- line numbers ----

Occurrence Locator::nextOccurrence(std::string_view line) {
    // The occurrence is simply the index in this list. Lines with equal text must be registered in
    // document order, without leaving one out, or lineOf counts to the wrong one.
    registered_.push_back(line);
    return Occurrence{registered_.size() - 1};
}

// Counts how many earlier registrations have the same trimmed text, then walks the document to the
// match with that index. If "connect:", "room a", "connect:" were registered, the third has index
// 1 and gets the line of the second "connect:". Each call reads the text from its start, so it
// suits errors, not every line.
int Locator::lineOf(const Occurrence& occurrence) const {
    const std::string_view text = support::trim(registered_.at(occurrence.registration));
    std::size_t index = 0;
    for (std::size_t i = 0; i < occurrence.registration; ++i)
        if (support::trim(registered_[i]) == text) ++index;
    std::size_t seen = 0;
    support::LineReader reader(text_);
    for (std::string_view line; reader.next(line);) {
        // Trimming only shortens a line.
        if (line.size() < text.size() || support::trim(line) != text) continue;
        if (seen++ == index) return support::clampToInt32(static_cast<std::int64_t>(reader.taken()));
    }
    return 1;
}

// ---- key sets ----

const KeySet& headerKeys() {
    static const KeySet keys{"seed", "style", "labels", "background", "compass", "scale", "coords"};
    return keys;
}
const KeySet& roomKeys() {
    static const KeySet keys{"label", "shape", "layer", "label-style", "stairs", "spiral-stairs", "ladder",
                             "window", "contour"};
    return keys;
}
const KeySet& itemKeys() {
    static const KeySet keys{"stairs", "spiral-stairs", "ladder"};
    return keys;
}
const KeySet& connectKeys() {
    // Built once, on first use, from itemKeys, so an item added there is accepted in connect
    // blocks and listed in their errors without a change here.
    static const KeySet keys = [] {
        KeySet k{"from", "to", "width", "length", "direction", "layer", "path", "route", "climb"};
        k.insert(itemKeys().begin(), itemKeys().end());
        return k;
    }();
    return keys;
}

// ---- block machinery ----

bool isBlockLine(std::string_view line) { return isIndented(line) || support::isBlank(line); }

// Stops before the first line that breaks the rule and leaves it in the cursor for the caller. If
// the last line taken had place 4 and the next has place 7, that one gets place 2 in the block:
// the two left-out lines still count.
Lines takeBlock(Cursor& cursor, bool (*rule)(std::string_view)) {
    Lines block;
    // The block's places count from the line after the one last taken.
    const int start = cursor.count + 1;
    while (cursor.hasNext() && rule(cursor.head())) {
        std::string_view line = cursor.next();
        block.add(line, cursor.count - start);
    }
    return block;
}

// Removes the smallest indentation found on lines that aren't blank, so indents of 4 and 6 become
// 0 and 2. What remains still marks nested lines, which parseSubBlock relies on to find its
// sub-block.
Lines dedent(Lines lines) {
    std::size_t m = std::string_view::npos;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (support::isBlank(lines[i])) continue;
        m = std::min(m, leadingSpaces(lines[i]));
    }
    // Without this, a block of blank lines would keep the largest possible value and dropLeading
    // would empty every line.
    if (m == std::string_view::npos) m = 0;
    // The lines keep their places; only their views move.
    lines.dropLeading(m);
    return lines;
}

bool isContentLine(std::string_view line) {
    std::string_view t = support::trim(line);
    return !t.empty() && t.front() != '#';
}

std::optional<KeyValue> splitKeyValue(std::string_view line) {
    // The reading of the pattern ^([^:]+):(.*)$. On ASCII text it is a plain scan: the key cannot
    // hold a ":", so it ends at the first one, and "." covers every byte but a line feed. Text with
    // other bytes keeps the pattern itself, which also decides how malformed UTF-8 reads.
    if (!support::isAscii(line)) {
        static const support::Regex pattern(R"(^([^:]+):(.*)$)");
        auto m = pattern.fullMatch(line);
        if (!m) return std::nullopt;
        return KeyValue{m->view(1), m->view(2)};
    }
    // Later colons belong to the value: "a:b:c" gives "a" and "b:c", while ":b" has no key and is
    // refused.
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos || colon == 0) return std::nullopt;
    const std::string_view value = line.substr(colon + 1);
    if (value.find('\n') != std::string_view::npos) return std::nullopt;
    return KeyValue{line.substr(0, colon), value};
}

// Stops at the first unknown key or stray text. baseOffset is added to each place, so a caller can
// pass lines renumbered from 0 and still get offsets in its own terms, both in the errors and in
// the returned entries.
std::expected<PropertyMap, BlockErr> parseKeyedBlock(const Lines& lines, int baseOffset, std::string_view context,
                                                     const KeySet& keys) {
    PropertyMap props;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        int offset = lines.place(i) + baseOffset;
        auto kind = classifyLine(lines[i]);
        if (!kind) continue;
        if (auto* prop = std::get_if<Line::Prop>(&*kind)) {
            if (!keys.contains(prop->key)) return std::unexpected(unknownPropertyError(context, prop->key, keys, offset, false));
            props[prop->key] = PropEntry{prop->value, offset};
        } else if (auto* stray = std::get_if<Line::Stray>(&*kind)) {
            return std::unexpected(BlockErr{std::string(context) + ": expected 'key: value' but got: " +
                                                std::string(first40(stray->text)),
                                            offset, ""});
        }
    }
    return props;
}

BlockErr unknownPropertyError(std::string_view context, std::string_view key, const KeySet& keys, int lineOffset,
                              bool allowIcons) {
    // A KeySet is sorted, so the expected names are listed in that order, not as written in the
    // set's initializer.
    std::string list;
    for (const std::string& k : keys) {
        if (!list.empty()) list += ", ";
        list += k;
    }
    std::string message = std::string(context) + ": unknown property '" + std::string(key) + "' (expected " + list +
                          (allowIcons ? ", or an icon (<alias>.<name>)" : "") + ")";
    return BlockErr{std::move(message), lineOffset, std::string(key)};
}

std::string invalidValueMessage(std::string_view context, std::string_view raw) {
    return std::string(context) + ": invalid value '" + std::string(raw) + "'";
}

// With "connect: width", 1000 and "1200" this reads "connect: width must lie within -1000 to 1000
// squares, got 1200".
std::string withinMessage(std::string_view what, std::int64_t limit, std::string_view got) {
    return std::string(what) + " must lie within -" + std::to_string(limit) + " to " + std::to_string(limit) +
           " squares, got " + std::string(got);
}

} // namespace quorvel::dungeon::DslParser
