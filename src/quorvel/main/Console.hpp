#pragma once
// The standard streams of a run. Writes to standard output are checked: a failed write is a RunFailure.
#include <string>
#include <string_view>

namespace quorvel::main {

// Writes and flushes; throws RunFailure when the text did not reach standard output.
void writeStdout(std::string_view text);
// Best effort: nothing can be reported when standard error itself fails.
void writeStderr(std::string_view text);
// A whole line on standard error: the text and the platform's line separator.
void reportLine(std::string_view text);

} // namespace quorvel::main
