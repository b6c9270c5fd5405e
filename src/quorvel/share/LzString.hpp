#pragma once
// LZ-String compression in its URI-safe form: the same characters as the published algorithm's
// compressToEncodedURIComponent, so the web editor can decompress what we put in a link.
#include <cstdint>
#include <string>
#include <limits>
#include <string_view>
#include <vector>

#include "quorvel/share/PhraseTable.hpp"

namespace quorvel::share {

class LzString {
public:
    static constexpr std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+-$";

    // text is UTF-8; the algorithm works on its UTF-16 units.
    static std::string compress(std::string_view text);

    // Codes are 32 bits: each unit makes at most two (a new single unit, a new phrase), and descriptions
    // are far below this bound.
    static constexpr std::size_t maxUnits = (std::numeric_limits<std::uint32_t>::max() - 3) / 2;

    // The state of one compression.
    struct Compressor {
        std::u16string_view input;
        // Every phrase with its code; a single unit is a phrase whose prefix is PhraseTable::none.
        PhraseTable dictionary;
        // Single units that have a code but have not yet been written out as literals.
        std::vector<bool> toCreate = std::vector<bool>(std::size_t{1} << 16);
        std::size_t phraseStart = 0;   // the current phrase is input[phraseStart, position)
        std::size_t position = 0;
        std::uint32_t phraseCode = 0;  // code of the current phrase, when it is not empty
        std::uint32_t nextCode = 3;
        unsigned width = 2;
        std::uint64_t enlargeIn = 2;
        unsigned value = 0;
        unsigned bitsInValue = 0;
        std::string out;
    };

    static void writeBit(Compressor& c, unsigned bit);
    // count bits of value, least significant first.
    static void writeBits(Compressor& c, std::uint64_t value, unsigned count);
    static void countDownEnlarge(Compressor& c);
    // Takes the next input unit.
    static void step(Compressor& c);
    // Writes the code of the current phrase (a literal the first time a single unit is seen).
    static void emit(Compressor& c);
};

} // namespace quorvel::share
