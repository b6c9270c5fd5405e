/*
 * Open addressing with linear probing: find and insert both rely on probe to reach a phrase's slot
 * or the first free one.
 */
#include "quorvel/share/PhraseTable.hpp"

#include <bit>

namespace quorvel::share {

std::size_t PhraseTable::probe(std::uint32_t prefix, char16_t unit) const {
    // Fibonacci hashing: the high bits of the product mix every bit of the key; capacity is a power of two.
    const std::uint64_t key = (std::uint64_t{prefix} << 16) | unit;
    // With 1024 slots this is 10, so the shift by 54 leaves an index from 0 to 1023.
    const unsigned bits = static_cast<unsigned>(std::countr_zero(slots.size()));
    const std::size_t mask = slots.size() - 1;
    std::size_t i = static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> (64 - bits));
    while (slots[i].code != none && (slots[i].prefix != prefix || slots[i].unit != unit)) i = (i + 1) & mask;
    return i;
}

std::uint32_t PhraseTable::find(std::uint32_t prefix, char16_t unit) const {
    // An empty table has no slot to probe.
    return slots.empty() ? none : slots[probe(prefix, unit)].code;
}

void PhraseTable::insert(std::uint32_t prefix, char16_t unit, std::uint32_t code) {
    // Grows before the 769th entry in 1024 slots, so a free slot remains to end each probe.
    if ((count + 1) * fullDenominator > slots.size() * fullNumerator) grow();
    slots[probe(prefix, unit)] = Slot{prefix, code, unit};
    ++count;
}

void PhraseTable::grow() {
    std::vector<Slot> old = std::move(slots);
    slots.assign(old.empty() ? firstCapacity : old.size() * 2, Slot{});
    // The index depends on the capacity, so entries are placed anew; count stays unchanged.
    for (const Slot& slot : old)
        if (slot.code != none) slots[probe(slot.prefix, slot.unit)] = slot;
}

} // namespace quorvel::share
