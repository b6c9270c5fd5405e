#pragma once
// The compressor's dictionary of phrases longer than one unit: (code of the prefix, next unit) to the
// phrase's code. One flat array probed in place, so a lookup touches one or two cache lines and the
// table costs no allocation per phrase; a node per phrase made the link slow down as it grew.
#include <cstdint>
#include <vector>

namespace quorvel::share {

class PhraseTable {
public:
    // No phrase has this code: codes 0 to 2 are the stream's own markers.
    static constexpr std::uint32_t none = 0;

    std::uint32_t find(std::uint32_t prefix, char16_t unit) const;
    // The phrase must not be in the table yet; code must not be none.
    void insert(std::uint32_t prefix, char16_t unit, std::uint32_t code);
    std::size_t size() const { return count; }

private:
    struct Slot {
        std::uint32_t prefix = 0;
        std::uint32_t code = none;  // none: the slot is free
        char16_t unit = 0;
    };
    // The table doubles when it is three quarters full, so probes stay short.
    static constexpr std::size_t firstCapacity = 1024;
    static constexpr std::size_t fullNumerator = 3;
    static constexpr std::size_t fullDenominator = 4;

    // The slot holding the phrase, or the free slot where it would go.
    std::size_t probe(std::uint32_t prefix, char16_t unit) const;
    void grow();

    std::vector<Slot> slots;
    std::size_t count = 0;
};

} // namespace quorvel::share
