#pragma once
// Thin wrapper over RE2: linear-time matching, so no description line can hang or overflow the stack.
// Compile each pattern once, as a function-local static:
//   static const support::Regex re(R"(\s*room\s+(\S+))");
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace re2 { class RE2; }

namespace quorvel::support {

// Which characters the pattern's \s and \S stand for.
//  Dungeon:  space, tab, LF, FF, CR (RE2's own \s).
//  Hexcrawl: the same plus VT.
enum class Spaces { Dungeon, Hexcrawl };

struct RegexOptions {
    Spaces spaces = Spaces::Dungeon;
    bool dotAll = false;          // "." also matches LF (the single-line flag)
    bool caseInsensitive = false;
};

// One match: groups[0] is the whole match, groups[i] capture i; nullopt where a group took no part.
struct Match {
    std::vector<std::optional<std::string_view>> groups;
    std::size_t position = 0;     // byte offset of the whole match in the searched text

    bool has(std::size_t i) const { return i < groups.size() && groups[i].has_value(); }
    // The group's text, or "" where it took no part.
    std::string str(std::size_t i) const { return has(i) ? std::string(*groups[i]) : std::string(); }
    std::string_view view(std::size_t i) const { return has(i) ? *groups[i] : std::string_view(); }
};

class Regex {
public:
    // A pattern that does not compile is a programming error and throws std::invalid_argument.
    explicit Regex(std::string_view pattern, RegexOptions options = {});
    ~Regex();
    Regex(const Regex&) = delete;
    Regex& operator=(const Regex&) = delete;

    // The pattern covers the whole text, first to last character.
    std::optional<Match> fullMatch(std::string_view text) const;
    bool matches(std::string_view text) const;
    // First match at or after byte offset `from`.
    std::optional<Match> search(std::string_view text, std::size_t from = 0) const;
    // Every non-overlapping match, left to right (an empty match advances one character).
    std::vector<Match> searchAll(std::string_view text) const;

private:
    std::unique_ptr<re2::RE2> re_;
};

// The pattern rewritten for RE2 (exposed for tests).
std::string translatePattern(std::string_view pattern, Spaces spaces);

} // namespace quorvel::support
