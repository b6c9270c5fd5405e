/*
 * Recognises import lines, collects their aliases and reports malformed ones. extract splits the
 * lines into an alias map and the rest; a malformed import is no import to it and stays in the
 * rest, so errors is what reports it. Lines are trimmed before they are tested, and the full
 * pattern runs only after a cheap prefix check.
 */
#include "quorvel/model/Imports.hpp"

#include "quorvel/support/Regex.hpp"
#include "quorvel/support/Text.hpp"

#include <cstdint>

namespace quorvel::model::Imports {
namespace {

const support::Regex& pattern() {
    static const support::Regex re(patternText);
    return re;
}

// The pattern starts with the keyword: every description's lines are checked for imports, and only a
// line that begins with "import" needs the pattern (so only such a description compiles it).
std::optional<support::Match> importMatch(std::string_view trimmed) {
    if (!trimmed.starts_with("import")) return std::nullopt;
    return pattern().fullMatch(trimmed);
}

template <class Line>
Extracted extractLines(std::span<const Line> lines) {
    Extracted out;
    for (const Line& line : lines) {
        // insert_or_assign makes the later import win, where emplace would keep the first one.
        if (auto imp = parseImport(line)) out.aliases.insert_or_assign(std::move(imp->alias), std::move(imp->iconSet));
        else out.rest.emplace_back(line);
    }
    return out;
}

template <class Line>
std::vector<ParseError> errorsOf(std::span<const Line> lines) {
    std::vector<ParseError> out;
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (auto e = invalidImport(lines[i], i)) out.push_back(std::move(*e));
    return out;
}

} // namespace

bool isImport(std::string_view line) {
    const std::string_view t = support::trim(line);
    return t.starts_with("import") && pattern().matches(t);
}

// For "sets/runes/" the trailing slash is cut first, then the text after the last remaining slash
// gives "runes".
std::string iconSetOf(std::string_view path) {
    const std::size_t end = path.find_last_not_of('/');
    if (end == std::string_view::npos) return {};
    path = path.substr(0, end + 1);
    const std::size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::optional<Import> parseImport(std::string_view line) {
    const auto m = importMatch(support::trim(line));
    if (!m) return std::nullopt;
    return Import{m->str(2), iconSetOf(m->view(1))};
}

Extracted extract(std::span<const std::string_view> lines) { return extractLines(lines); }
Extracted extract(std::span<const std::string> lines) { return extractLines(lines); }

// index counts from 0 within the lines passed in, so pass the full description, not the rest from
// extract, if line numbers should match the source.
std::optional<ParseError> invalidImport(std::string_view line, std::size_t index) {
    const std::string_view t = support::trim(line);
    // The space keeps words such as "imports" from being reported.
    if (t != "import" && !t.starts_with("import ")) return std::nullopt;
    if (pattern().matches(t)) return std::nullopt;
    ParseError e;
    e.message = "Invalid import (expected 'import <path> as <alias>'): " + std::string(support::firstCodePoints(t, 40));
    // The limit is tested before adding 1, so the int cannot overflow.
    e.line = index >= INT32_MAX ? INT32_MAX : static_cast<int>(index) + 1;
    return e;
}

std::vector<ParseError> errors(std::span<const std::string_view> lines) { return errorsOf(lines); }
std::vector<ParseError> errors(std::span<const std::string> lines) { return errorsOf(lines); }

// Only the first dot counts: "a.b.c" gives "a", and ".b" gives an empty alias rather than none.
std::optional<std::string_view> aliasOf(std::string_view name) {
    const std::size_t dot = name.find('.');
    if (dot == std::string_view::npos) return std::nullopt;
    return name.substr(0, dot);
}

std::string unresolvedMessage(std::string_view name, std::string_view alias) {
    std::string a(alias);
    return "'" + std::string(name) + "': no import declares the alias '" + a + "' (add: import <path> as " + a + ")";
}

} // namespace quorvel::model::Imports
