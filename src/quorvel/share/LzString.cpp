/*
 * Compresses text by writing codes for the longest phrases already met. compress feeds UTF-16
 * units to step, which extends the current phrase or has emit write it; writeBits and writeBit
 * then pack the codes into six-bit characters. All progress lives in one Compressor, whose code
 * width must grow in step with what a decoder would count.
 */
#include "quorvel/share/LzString.hpp"

#include "quorvel/support/Text.hpp"

#include <stdexcept>

namespace quorvel::share {

namespace {

// The published implementation keys its dictionary with a plain JavaScript object, where storing
// "__proto__" does nothing: that phrase uses up a code but is never found again.
constexpr std::u16string_view unstorable = u"__proto__";

} // namespace

// Earlier bits end up higher in the character: 1 followed by five zeros gives 32, which is 'g'.
void LzString::writeBit(Compressor& c, unsigned bit) {
    c.value = (c.value << 1) | (bit & 1);
    if (++c.bitsInValue == 6) {
        c.out += alphabet[c.value];
        c.value = 0;
        c.bitsInValue = 0;
    }
}

void LzString::writeBits(Compressor& c, std::uint64_t value, unsigned count) {
    for (unsigned i = 0; i < count; ++i) {
        writeBit(c, static_cast<unsigned>(value & 1));
        value >>= 1;
    }
}

// Starting from width 2 and a count of 2, the width becomes 3 after two calls and 4 after four
// more.
void LzString::countDownEnlarge(Compressor& c) {
    if (--c.enlargeIn == 0) {
        c.enlargeIn = std::uint64_t{1} << c.width;
        ++c.width;
    }
}

void LzString::emit(Compressor& c) {
    std::u16string_view phrase = c.input.substr(c.phraseStart, c.position - c.phraseStart);
    // A new unit is spelled out behind marker 0 (8 bits) or 1 (16 bits) and counts down twice,
    // here and at the end of emit; a known phrase counts once.
    if (phrase.size() == 1 && c.toCreate[phrase[0]]) {
        char16_t unit = phrase[0];
        if (unit < 256) {
            writeBits(c, 0, c.width);
            writeBits(c, unit, 8);
        } else {
            writeBits(c, 1, c.width);
            writeBits(c, unit, 16);
        }
        countDownEnlarge(c);
        c.toCreate[unit] = false;
    } else {
        writeBits(c, c.phraseCode, c.width);
    }
    countDownEnlarge(c);
}

void LzString::step(Compressor& c) {
    char16_t unit = c.input[c.position];
    std::uint32_t unitCode = c.dictionary.find(PhraseTable::none, unit);
    if (unitCode == PhraseTable::none) {
        unitCode = c.nextCode++;
        c.dictionary.insert(PhraseTable::none, unit, unitCode);
        c.toCreate[unit] = true;
    }
    bool empty = c.position == c.phraseStart;
    if (empty) {
        c.phraseCode = unitCode;
        ++c.position;
        return;
    }
    if (std::uint32_t longer = c.dictionary.find(c.phraseCode, unit); longer != PhraseTable::none) {
        c.phraseCode = longer;
        ++c.position;
        return;
    }
    // Has to run before phraseStart and phraseCode move on, since emit reads both. For "aaa", 'a'
    // gets code 3, "aa" gets 4, and the last two units go out as 4.
    emit(c);
    std::size_t length = c.position - c.phraseStart + 1;
    bool storable = !(length == unstorable.size() && c.input.substr(c.phraseStart, length) == unstorable);
    if (storable) c.dictionary.insert(c.phraseCode, unit, c.nextCode);
    ++c.nextCode;
    c.phraseStart = c.position;
    c.phraseCode = unitCode;
    ++c.position;
}

std::string LzString::compress(std::string_view text) {
    std::u16string units = support::toUtf16(text);
    if (units.size() > maxUnits) throw std::length_error("text too long to compress");
    Compressor c;
    c.input = units;
    c.out.reserve(units.size() / 2 + 8);
    while (c.position < units.size()) step(c);
    if (c.position > c.phraseStart) emit(c);
    // Code 2 marks the end. Empty text yields just its bits 0, 1 and four zeros: "Q".
    writeBits(c, 2, c.width);
    // Flush: zero bits until one more character is complete, even right after a full one.
    do {
        writeBit(c, 0);
    } while (c.bitsInValue != 0);
    return c.out;
}

} // namespace quorvel::share
