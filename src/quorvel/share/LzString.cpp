/*
 * Greedy dictionary compression of UTF-16 units, packed six bits to a character. compress feeds
 * step, which extends the current phrase while the dictionary knows it; otherwise emit writes the
 * phrase and a new one starts at the unit that did not fit. They share one Compressor, whose code
 * width must grow exactly where a decompressor's does, so the order of writes and countdowns is
 * part of the format.
 */
#include "quorvel/share/LzString.hpp"

#include "quorvel/support/Text.hpp"

namespace quorvel::share {

namespace {

constexpr std::uint64_t key(std::uint64_t prefix, char16_t unit) { return (prefix << 16) | unit; }

// The published implementation keys its dictionary with a plain JavaScript object, where storing
// "__proto__" does nothing: that phrase uses up a code but is never found again.
constexpr std::u16string_view unstorable = u"__proto__";

} // namespace

// The first bit lands highest in the six-bit index.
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

void LzString::countDownEnlarge(Compressor& c) {
    if (--c.enlargeIn == 0) {
        c.enlargeIn = std::uint64_t{1} << c.width;
        ++c.width;
    }
}

void LzString::emit(Compressor& c) {
    std::u16string_view phrase = c.input.substr(c.phraseStart, c.position - c.phraseStart);
    auto pending = phrase.size() == 1 ? c.toCreate.find(phrase[0]) : c.toCreate.end();
    if (pending != c.toCreate.end()) {
        char16_t unit = phrase[0];
        if (unit < 256) {
            writeBits(c, 0, c.width);
            writeBits(c, unit, 8);
        } else {
            writeBits(c, 1, c.width);
            writeBits(c, unit, 16);
        }
        // A literal counts twice, here and again below, so the very first one already moves the
        // width from 2 to 3.
        countDownEnlarge(c);
        c.toCreate.erase(pending);
    } else {
        writeBits(c, c.phraseCode, c.width);
    }
    countDownEnlarge(c);
}

void LzString::step(Compressor& c) {
    char16_t unit = c.input[c.position];
    if (!c.dictionary.contains(key(0, unit))) {
        c.dictionary.emplace(key(0, unit), c.nextCode++);
        c.toCreate.emplace(unit, true);
    }
    bool empty = c.position == c.phraseStart;
    if (empty) {
        c.phraseCode = c.dictionary.at(key(0, unit));
        ++c.position;
        return;
    }
    if (auto longer = c.dictionary.find(key(c.phraseCode + 1, unit)); longer != c.dictionary.end()) {
        c.phraseCode = longer->second;
        ++c.position;
        return;
    }
    emit(c);
    std::size_t length = c.position - c.phraseStart + 1;
    bool storable = !(length == unstorable.size() && c.input.substr(c.phraseStart, length) == unstorable);
    // Must run before phraseCode is reset below, since the key needs the code of the phrase just
    // written.
    if (storable) c.dictionary.emplace(key(c.phraseCode + 1, unit), c.nextCode);
    ++c.nextCode;
    c.phraseStart = c.position;
    c.phraseCode = c.dictionary.at(key(0, unit));
    ++c.position;
}

std::string LzString::compress(std::string_view text) {
    std::u16string units = support::toUtf16(text);
    Compressor c;
    c.input = units;
    c.out.reserve(units.size() / 2 + 8);
    while (c.position < units.size()) step(c);
    if (c.position > c.phraseStart) emit(c);
    // Code 2 ends the stream; 0 and 1 announce literals, so dictionary codes start at 3. For "aa"
    // the bits are 2 + 8 + 3 + 3 = 16, padded to 18: three characters.
    writeBits(c, 2, c.width);
    // Flush: zero bits until one more character is complete, even right after a full one.
    do {
        writeBit(c, 0);
    } while (c.bitsInValue != 0);
    return c.out;
}

} // namespace quorvel::share
