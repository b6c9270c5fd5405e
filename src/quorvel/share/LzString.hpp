#pragma once
// LZ-String compression in its URI-safe form: the same characters as the published algorithm's
// compressToEncodedURIComponent, so the web editor can decompress what we put in a link.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

namespace quorvel::share {

class LzString {
public:
    static constexpr std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+-$";

    // text is UTF-8; the algorithm works on its UTF-16 units.
    static std::string compress(std::string_view text);

    // The state of one compression.
    struct Compressor {
        std::u16string_view input;
        // Phrase (code of its prefix + 1, or 0 for a single unit; next unit) to its code. Keyed this
        // way every step is one lookup, so compression is linear in the text.
        std::unordered_map<std::uint64_t, std::uint64_t> dictionary;
        // Single units that have a code but have not yet been written out as literals.
        std::unordered_map<char16_t, bool> toCreate;
        std::size_t phraseStart = 0;   // the current phrase is input[phraseStart, position)
        std::size_t position = 0;
        std::uint64_t phraseCode = 0;  // code of the current phrase, when it is not empty
        std::uint64_t nextCode = 3;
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
