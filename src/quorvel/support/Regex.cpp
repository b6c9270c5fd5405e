/*
 * Rewrites a pattern so that RE2 reads \s and \S as the chosen Spaces value asks, compiles it, and
 * runs it over UTF-8 text. The constructor sends the pattern through translatePattern first, and a
 * compile failure reports the rewritten form. fullMatch, search and searchAll all end in run,
 * which turns RE2's submatches into a Match. Its groups are views into the searched text, so that
 * text must outlive the Match.
 */
#include "quorvel/support/Regex.hpp"

#include <re2/re2.h>

#include <stdexcept>

namespace quorvel::support {

namespace {

// The bare members without brackets, so that they fit both inside a class that is already open and
// between brackets of their own.
constexpr std::string_view kHexSpaceMembers = "\\t\\n\\x0B\\f\\r ";

} // namespace

std::string translatePattern(std::string_view p, Spaces spaces) {
    std::string out;
    out.reserve(p.size() + 16);
    bool inClass = false;
    for (std::size_t i = 0; i < p.size(); ++i) {
        char c = p[i];
        if (c == '\\' && i + 1 < p.size()) {
            char n = p[i + 1];
            // Under Hexcrawl, \s+[\s,] becomes [\t\n\x0B\f\r ]+[\t\n\x0B\f\r ,].
            if (spaces == Spaces::Hexcrawl && (n == 's' || n == 'S')) {
                if (inClass) {
                    if (n == 'S') throw std::invalid_argument("\\S inside a character class is not supported");
                    out += kHexSpaceMembers;
                } else {
                    out += n == 's' ? "[" : "[^";
                    out += kHexSpaceMembers;
                    out += "]";
                }
                ++i;
                continue;
            }
            // An escape is copied as a pair, so an escaped bracket such as \[ or \] never reaches
            // the tests below and cannot open or close a class.
            out += c;
            out += n;
            ++i;
            continue;
        }
        if (!inClass && c == '[') {
            inClass = true;
            out += c;
            // A leading "^" and a leading "]" belong to the class.
            if (i + 1 < p.size() && p[i + 1] == '^') { out += '^'; ++i; }
            // Escaped so that this bracket cannot close the class: []a] becomes [\]a].
            if (i + 1 < p.size() && p[i + 1] == ']') { out += "\\]"; ++i; }
            continue;
        }
        if (inClass && c == ']') inClass = false;
        out += c;
    }
    return out;
}

Regex::Regex(std::string_view pattern, RegexOptions options) {
    const std::string translated = translatePattern(pattern, options.spaces);
    RE2::Options o;
    o.set_log_errors(false);
    o.set_encoding(RE2::Options::EncodingUTF8);
    o.set_dot_nl(options.dotAll);
    o.set_case_sensitive(!options.caseInsensitive);
    o.set_max_mem(64 << 20);
    re_ = std::make_unique<re2::RE2>(translated, o);
    if (!re_->ok()) throw std::invalid_argument("bad pattern '" + translated + "': " + re_->error());
}

Regex::~Regex() = default;

namespace {

std::optional<Match> run(const re2::RE2& re, std::string_view text, std::size_t from, RE2::Anchor anchor) {
    if (from > text.size()) return std::nullopt;
    const int n = re.NumberOfCapturingGroups() + 1;
    std::vector<re2::StringPiece> pieces(static_cast<std::size_t>(n));
    if (!re.Match(re2::StringPiece(text.data(), text.size()), from, text.size(), anchor, pieces.data(), n))
        return std::nullopt;
    Match m;
    m.groups.reserve(pieces.size());
    for (const auto& piece : pieces) {
        // RE2 marks a group that took no part with a null pointer.
        if (piece.data() == nullptr) m.groups.emplace_back(std::nullopt);
        else m.groups.emplace_back(std::string_view(piece.data(), piece.size()));
    }
    m.position = static_cast<std::size_t>(pieces[0].data() - text.data());
    return m;
}

} // namespace

std::optional<Match> Regex::fullMatch(std::string_view text) const {
    return run(*re_, text, 0, RE2::ANCHOR_BOTH);
}

bool Regex::matches(std::string_view text) const {
    return re_->Match(re2::StringPiece(text.data(), text.size()), 0, text.size(), RE2::ANCHOR_BOTH, nullptr, 0);
}

std::optional<Match> Regex::search(std::string_view text, std::size_t from) const {
    return run(*re_, text, from, RE2::UNANCHORED);
}

std::vector<Match> Regex::searchAll(std::string_view text) const {
    std::vector<Match> all;
    std::size_t from = 0;
    // Offset text.size() is still searched, as a pattern can match empty there. x* on "ab" gives
    // empty matches at 0, 1 and 2; the last sets from to 3, which ends the loop.
    while (from <= text.size()) {
        auto m = search(text, from);
        if (!m) break;
        std::size_t end = m->position + m->groups[0]->size();
        if (end == m->position) {
            // Step over one whole UTF-8 character after an empty match.
            end = m->position + 1;
            while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
        }
        all.push_back(std::move(*m));
        from = end;
    }
    return all;
}

} // namespace quorvel::support
