#pragma once
// How many elements an icon draws once every reference is followed: a use draws its target again, a
// gradient its template, a url() paint its pattern, and so on, each target with all it holds and draws.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace quorvel::icons::IconExpansion {

// One element: the elements inside it and the elements its references draw (indices into the list).
struct Element {
    std::vector<std::size_t> children;
    std::vector<std::size_t> draws;

    bool operator==(const Element&) const = default;
};

// The number of elements drawn through references, beyond the elements written out, for the elements
// at `tops` (those with no parent in the list). Nothing when the references form a cycle (an element
// that, through its references, draws itself). Counting stops just past `limit`: any answer above it
// means "too many".
std::optional<std::uint64_t> referencedCopies(const std::vector<Element>& elements, const std::vector<std::size_t>& tops,
                                              std::uint64_t limit);

} // namespace quorvel::icons::IconExpansion
