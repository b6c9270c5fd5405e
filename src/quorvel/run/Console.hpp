#pragma once
// The standard streams of a run. Writes to standard output are checked: a failed write is a RunFailure.
#include <string>
#include <string_view>

namespace quorvel::run {

// Writes and flushes; throws RunFailure when the text did not reach standard output.
void writeStdout(std::string_view text);
// The text and then the platform's line separator, written one after the other and flushed once: a
// whole document is not copied only to end it with a line break.
void writeStdoutLine(std::string_view text);
// Best effort: nothing can be reported when standard error itself fails.
void writeStderr(std::string_view text);
// A message on standard error: the text, its control characters made visible (visibleText), and the
// platform's line separator. A message can quote a description or a path, and neither may set the
// terminal's title, move its cursor or clear it.
void reportLine(std::string_view text);
// Text of the program's own making (the usage, with its own CR LF line ends) on standard error as it
// stands, then the line separator.
void reportVerbatim(std::string_view text);

// The text with every control character but tab written as an escape: "\x1b" for the C0 codes and
// DEL, "\u009b" for the C1 codes U+0080 to U+009F, and "\xNN" for each byte that is not UTF-8.
// Everything else, backslashes included, stays as it is.
std::string visibleText(std::string_view text);

} // namespace quorvel::run
