/*
 * Reads the map's kind and title from the header, the first line that is not blank, a "#" comment
 * or a valid import. kind and title each find the header again from the whole text and split it
 * into at most three parts: the word "map", the kind and the title.
 */
#include "quorvel/model/MapKind.hpp"

#include "quorvel/model/Imports.hpp"
#include "quorvel/support/Regex.hpp"
#include "quorvel/support/Text.hpp"

#include <vector>

namespace quorvel::model {
namespace {

const support::Regex& spaceRun() {
    static const support::Regex re(R"(\s+)");
    return re;
}

// The line split at runs of \s into at most `limit` parts, the last holding the rest unchanged.
std::vector<std::string_view> splitWords(std::string_view line, std::size_t limit) {
    std::vector<std::string_view> parts;
    std::size_t from = 0;
    // Stops one part short of the limit, so "map dungeon Old Keep" with limit 3 leaves "Old Keep"
    // whole.
    while (parts.size() + 1 < limit) {
        const auto m = spaceRun().search(line, from);
        if (!m) break;
        parts.push_back(line.substr(from, m->position - from));
        from = m->position + m->view(0).size();
    }
    parts.push_back(line.substr(from));
    return parts;
}

} // namespace

namespace MapKind {

std::optional<std::string> headerLine(std::string_view text) {
    support::LineReader reader(text);
    for (std::string_view line; reader.next(line);) {
        const std::string_view t = support::trim(line);
        // A malformed import is not skipped and becomes the header itself.
        if (t.empty() || t.front() == '#' || Imports::isImport(t)) continue;
        return std::string(t);
    }
    return std::nullopt;
}

std::optional<std::string> kind(std::string_view text) {
    const auto header = headerLine(text);
    if (!header) return std::nullopt;
    const auto words = splitWords(*header, 3);
    // "map" must match exactly, in lower case.
    if (words.size() < 2 || words[0] != "map") return std::nullopt;
    return std::string(words[1]);
}

std::optional<std::string> title(std::string_view text) {
    const auto header = headerLine(text);
    if (!header) return std::nullopt;
    const auto parts = splitWords(*header, 3);
    if (parts.size() != 3 || parts[0] != "map") return std::nullopt;
    std::string t = DeclBlocks::unquote(parts[2]);
    // A title that is empty once unquoted counts as none.
    if (t.empty()) return std::nullopt;
    return t;
}

} // namespace MapKind

namespace DeclBlocks {

// Trims first, so that outer spaces do not hide the quotes.
std::string unquote(std::string_view value) { return std::string(support::unquote(support::trim(value))); }

} // namespace DeclBlocks

} // namespace quorvel::model
