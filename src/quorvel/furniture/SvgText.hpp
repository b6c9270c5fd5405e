#pragma once
// Number and text forms shared by the dungeon renderer's drawing steps and the map furniture.
#include "quorvel/support/Numbers.hpp"

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>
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
    explicit BlockWriter(std::string& out) : out_(out) {}
    BlockWriter(const BlockWriter&) = delete;
    BlockWriter& operator=(const BlockWriter&) = delete;
    ~BlockWriter() { flush(); }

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
        if (capacity - used_ < integerRoom) flush();
        used_ = static_cast<std::size_t>(std::to_chars(buffer_ + used_, buffer_ + capacity, n.value).ptr - buffer_);
        return *this;
    }
    BlockWriter& operator<<(AsInt n) { return *this << Int{toInt(n.value)}; }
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
    char buffer_[capacity];
};

} // namespace quorvel::furniture::SvgText
