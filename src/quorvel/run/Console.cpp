/*
 * Sends text to the two standard streams under different rules. Standard output is checked: the
 * write result and a flush decide whether a RunFailure is thrown. Standard error is written
 * without a check, and messages for it can first go through an escaping step that walks the text
 * one code point at a time.
 */
#include "quorvel/run/Console.hpp"

#include "quorvel/run/RunFailure.hpp"
#include "quorvel/platform/System.hpp"
#include "quorvel/support/Text.hpp"

#include <cerrno>
#include <cstdio>

namespace quorvel::run {


namespace {

bool putStdout(std::string_view text) { return std::fwrite(text.data(), 1, text.size(), stdout) == text.size(); }

// Flushing here makes a full disk or a closed pipe show up now, not silently at exit.
void flushStdout(bool written) {
    if (!written || std::fflush(stdout) != 0) {
        const int error = errno;
        // A stream's error flag is sticky; clearing it, once errno is saved, lets a later write be
        // judged on its own.
        std::clearerr(stdout);
        throw RunFailure(error != 0 ? withErrno("Cannot write to standard output", error)
                                    : "Cannot write to standard output");
    }
}

} // namespace

void writeStdout(std::string_view text) {
    // A stale errno from earlier work would otherwise be reported as the cause.
    errno = 0;
    flushStdout(putStdout(text));
}

void writeStdoutLine(std::string_view text) {
    errno = 0;
    flushStdout(putStdout(text) && putStdout(platform::lineSeparator()));
}

void writeStderr(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}

void reportLine(std::string_view text) {
    std::string line = visibleText(text);
    line += platform::lineSeparator();
    writeStderr(line);
}

void reportVerbatim(std::string_view text) {
    std::string line(text);
    line += platform::lineSeparator();
    writeStderr(line);
}

std::string visibleText(std::string_view text) {
    static constexpr char digits[] = "0123456789abcdef";
    auto hex = [](std::string& out, unsigned value, int width) {
        // The highest digit comes first: 0x9B at width 4 is shifted by 12, 8, 4 and 0, giving
        // 009b.
        for (int shift = 4 * (width - 1); shift >= 0; shift -= 4) out += digits[(value >> shift) & 0xF];
    };
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t at = i;
        const char32_t c = support::nextCodePoint(text, i);
        // U+FFFD can mean bad bytes or a real replacement character in the text; only the latter
        // is spelled EF BF BD, so the source bytes tell them apart.
        const bool malformed = c == 0xFFFD && text.substr(at, i - at) != "\xEF\xBF\xBD";
        if (malformed) {
            for (std::size_t k = at; k < i; ++k) {
                out += "\\x";
                hex(out, static_cast<unsigned char>(text[k]), 2);
            }
        } else if ((c < 0x20 && c != '\t') || c == 0x7F) {
            out += "\\x";
            hex(out, static_cast<unsigned>(c), 2);
        } else if (c >= 0x80 && c <= 0x9F) {
            out += "\\u";
            hex(out, static_cast<unsigned>(c), 4);
        } else {
            out.append(text.substr(at, i - at));
        }
    }
    return out;
}

} // namespace quorvel::run
