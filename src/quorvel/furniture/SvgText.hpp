#pragma once
// Number and text forms shared by the dungeon renderer's drawing steps and the map furniture.
#include "quorvel/support/Numbers.hpp"

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <exception>
#include <string>
#include <string_view>

namespace quorvel::furniture::SvgText {

// Ceiling on the iterations of any loop driven by map geometry (grid lines, steps, cells). The
// parser's coordinate limits keep real maps far below it; it only guards against runaway values.
inline constexpr std::int64_t maxLoopSteps = std::int64_t{1} << 20;

// The double truncated toward zero to a 32-bit integer (NaN gives 0, out of range the nearest bound).
inline std::int32_t toInt(double v) { return support::saturateToInt32(v); }
std::string intText(double v);
// One and two decimals, locale-free, half up on the shortest text.
std::string f1(double v);
std::string f2(double v);
// Description text made safe for SVG text and attributes.
std::string esc(std::string_view text);

// The same texts appended to out, without a temporary string.
void appendInt(std::string& out, std::int64_t v);
void appendIntText(std::string& out, double v);
void appendF1(std::string& out, double v);
void appendF2(std::string& out, double v);

// Cuts the text into lines (each keeping its break); a line whose first character above U+0020 is
// "|" loses everything up to and including that bar.
std::string stripMargin(std::string_view text);

// Joins texts with a separator.
template <typename Range>
std::string join(const Range& parts, std::string_view separator) {
    std::size_t size = 0;
    for (const auto& p : parts) size += std::string_view(p).size() + separator.size();
    std::string out;
    out.reserve(size);
    bool first = true;
    for (const auto& p : parts) {
        if (!first) out += separator;
        out += p;
        first = false;
    }
    return out;
}

// "00" to "99": the decimal digits of whole numbers are written two at a time.
inline constexpr char digitPairs[201] = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
                                        "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
                                        "8081828384858687888990919293949596979899";

// Writes the decimal digits of u at p (room for 20 characters) and returns the end. Coordinates
// are nearly all below 10 000: those are written without a division loop.
inline char* writeDigits(char* p, std::uint64_t u) {
    auto pair = [&](std::uint64_t twoDigits) {
        std::memcpy(p, digitPairs + 2 * twoDigits, 2);
        p += 2;
    };
    if (u < 10) {
        *p++ = static_cast<char>('0' + u);
    } else if (u < 100) {
        pair(u);
    } else if (u < 1000) {
        *p++ = static_cast<char>('0' + u / 100);
        pair(u % 100);
    } else if (u < 10000) {
        pair(u / 100);
        pair(u % 100);
    } else {
        p = std::to_chars(p, p + 19, u).ptr;  // at most 2^63: 19 digits
    }
    return p;
}

// Writes v in decimal at p (room for 20 characters: the sign and 19 digits) and returns the end.
inline char* writeInteger(char* p, std::int64_t v) {
    if (v >= 0) return writeDigits(p, static_cast<std::uint64_t>(v));
    *p++ = '-';
    return writeDigits(p, std::uint64_t{0} - static_cast<std::uint64_t>(v));
}

// An integer's text written once, for a number that many elements repeat (the sides of a box in each
// of its grid lines): a BlockWriter copies it like any text.
class NumberText {
public:
    // The longest text: a sign and 19 digits.
    static constexpr std::size_t room = 20;
    explicit NumberText(std::int64_t v) : size_(static_cast<std::size_t>(writeInteger(digits_, v) - digits_)) {}
    operator std::string_view() const { return {digits_, size_}; }
    // All `room` characters, of which the first size() are the text: copied whole, in one move of a
    // fixed size.
    const char* block() const { return digits_; }
    std::size_t size() const { return size_; }

private:
    char digits_[room] = {};
    std::size_t size_;
};

// Numbers handed to a BlockWriter, each written as the text function of the same meaning writes it.
struct Int {  // an integer in decimal (std::to_string)
    std::int64_t value;
};
struct AsInt {  // intText
    double value;
};
struct OneDecimal {  // f1
    double value;
};
struct TwoDecimals {  // f2
    double value;
};
struct Shortest {  // support::shortestDouble
    double value;
};
// Description text as esc writes it.
struct Escaped {
    std::string_view text;
};

// Writes the many small pieces of drawn elements (tag starts, attribute names, numbers) into a
// stack buffer and appends that to the text a block at a time: a grid line of a dozen pieces costs
// a few copies into the buffer instead of a dozen appends to a growing string. What it holds is
// appended when it goes out of scope or on flush(); nothing else may write to the text meanwhile.
class BlockWriter {
public:
    explicit BlockWriter(std::string& out) : out_(out), exceptionsAtStart_(std::uncaught_exceptions()) {}
    BlockWriter(const BlockWriter&) = delete;
    BlockWriter& operator=(const BlockWriter&) = delete;
    // What is left in the block reaches the output here too, but a destructor must not throw (a
    // failed growth of the output would end the program): the document's writers call flush()
    // themselves, so that such a failure is reported like any other, and a failure here only loses
    // the text of a writer that did not. While an exception thrown in its lifetime is on its way the
    // output is dropped anyway.
    ~BlockWriter() {
        if (used_ == 0 || std::uncaught_exceptions() > exceptionsAtStart_) return;
        try {
            flush();
        } catch (...) {
        }
    }

    BlockWriter& operator<<(std::string_view text) {
        // Written so that the bound is plain to the compiler as well: the text fits after used_.
        if (!(text.size() <= capacity && used_ <= capacity - text.size())) return spill(text);
        std::memcpy(buffer_ + used_, text.data(), text.size());
        used_ += text.size();
        return *this;
    }
    BlockWriter& operator<<(char c) {
        if (used_ == capacity) flush();
        buffer_[used_++] = c;
        return *this;
    }
    BlockWriter& operator<<(Int n) {
        if (!(used_ <= capacity - integerRoom)) flush();
        used_ = static_cast<std::size_t>(writeInteger(buffer_ + used_, n.value) - buffer_);
        return *this;
    }
    BlockWriter& operator<<(AsInt n) { return *this << Int{toInt(n.value)}; }
    BlockWriter& operator<<(const NumberText& n) {
        if (!(used_ <= capacity - NumberText::room)) flush();
        std::memcpy(buffer_ + used_, n.block(), NumberText::room);
        used_ += n.size();
        return *this;
    }
    BlockWriter& operator<<(OneDecimal n);
    BlockWriter& operator<<(TwoDecimals n);
    BlockWriter& operator<<(Shortest n);
    BlockWriter& operator<<(Escaped text);

    // Characters written so far, whether still in the buffer or already appended.
    std::size_t size() const { return out_.size() + used_; }
    void flush() {
        out_.append(buffer_, used_);
        used_ = 0;
    }
    // Takes back what was written after the first `size` characters (a size() seen earlier).
    void shrinkTo(std::size_t size);

private:
    static constexpr std::size_t capacity = 1024;
    // Room for any 64-bit integer with its sign.
    static constexpr std::size_t integerRoom = 20;

    BlockWriter& spill(std::string_view text);
    // Number texts of unbounded length (a double's whole digits) go through this.
    template <typename Write>
    BlockWriter& viaScratch(Write write);

    std::string& out_;
    std::size_t used_ = 0;
    int exceptionsAtStart_;
    char buffer_[capacity];
};

} // namespace quorvel::furniture::SvgText
