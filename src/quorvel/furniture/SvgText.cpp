/*
 * Turns numbers and text into pieces of SVG and holds the less frequent paths of BlockWriter.
 * Numbers of unbounded length and escaped text become strings first and then go through the
 * string_view insertion, so buffer limits are handled there and in spill. Escaping replaces
 * malformed UTF-8 before it looks for special characters.
 */
#include "quorvel/furniture/SvgText.hpp"

#include "quorvel/support/LocaleFree.hpp"
#include "quorvel/support/Numbers.hpp"
#include "quorvel/support/Text.hpp"

namespace quorvel::furniture::SvgText {

void appendInt(std::string& out, std::int64_t v) {
    char buf[NumberText::room];
    out.append(buf, static_cast<std::size_t>(writeInteger(buf, v) - buf));
}

void appendIntText(std::string& out, double v) { appendInt(out, toInt(v)); }

void appendF1(std::string& out, double v) { support::LocaleFree::appendDecimals(out, v, 1); }

void appendF2(std::string& out, double v) { support::LocaleFree::appendDecimals(out, v, 2); }

std::string intText(double v) {
    std::string out;
    appendIntText(out, v);
    return out;
}

std::string f1(double v) { return support::LocaleFree::formatDecimals(v, 1); }

std::string f2(double v) { return support::LocaleFree::formatDecimals(v, 2); }

// The size must not exceed the current size(). With 1000 characters appended and 50 buffered,
// shrinking to 1020 keeps 20 in the buffer, while shrinking to 900 cuts the string and empties the
// buffer.
void BlockWriter::shrinkTo(std::size_t size) {
    if (size >= out_.size()) {
        used_ = size - out_.size();
    } else {
        out_.resize(size);
        used_ = 0;
    }
}

BlockWriter& BlockWriter::spill(std::string_view text) {
    // Buffered text goes out first to keep the order; afterwards the buffer is empty, so a text of
    // up to the full capacity fits.
    flush();
    if (text.size() > capacity) {
        out_.append(text);
    } else {
        std::memcpy(buffer_, text.data(), text.size());
        used_ = text.size();
    }
    return *this;
}

template <typename Write>
BlockWriter& BlockWriter::viaScratch(Write write) {
    // Short texts (every coordinate of a real map) stay in a small string's own storage.
    std::string scratch;
    write(scratch);
    return *this << std::string_view(scratch);
}

BlockWriter& BlockWriter::operator<<(OneDecimal n) {
    return viaScratch([&](std::string& s) { appendF1(s, n.value); });
}

BlockWriter& BlockWriter::operator<<(TwoDecimals n) {
    return viaScratch([&](std::string& s) { appendF2(s, n.value); });
}

BlockWriter& BlockWriter::operator<<(Shortest n) {
    return viaScratch([&](std::string& s) { support::appendShortestDouble(s, n.value); });
}

BlockWriter& BlockWriter::operator<<(Escaped e) {
    // Most labels and names are their own escaped form: written as they are, without the escaped copy.
    if (support::isOwnXmlEscape(e.text)) return *this << e.text;
    return *this << std::string_view(esc(e.text));
}

std::string esc(std::string_view text) {
    // Text reaches us decoded, but a stray malformed byte must not make the whole picture unreadable.
    if (!support::isValidUtf8(text)) return support::escapeXml(support::decodeUtf8Lossy(text));
    return support::escapeXml(text);
}

std::string stripMargin(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t end = i;
        while (end < text.size() && text[end] != '\n' && text[end] != '\r') ++end;
        std::size_t next = end;
        if (next < text.size()) {
            next += (text[next] == '\r' && next + 1 < text.size() && text[next + 1] == '\n') ? 2 : 1;
        }
        // Compared as unsigned, since bytes of multi-byte UTF-8 characters can be negative as char
        // and would pass for blanks.
        std::size_t first = i;
        while (first < end && static_cast<unsigned char>(text[first]) <= 0x20) ++first;
        // The length runs to next, not end, so the line break survives: "  |ab" plus a newline
        // becomes "ab" plus that newline.
        if (first < end && text[first] == '|') out.append(text.substr(first + 1, next - first - 1));
        else out.append(text.substr(i, next - i));
        i = next;
    }
    return out;
}

} // namespace quorvel::furniture::SvgText
