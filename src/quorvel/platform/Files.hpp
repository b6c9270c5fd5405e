#pragma once
// Files and folders. Failures are values carrying a message for the user, never exceptions.
#include <expected>
#include <string>
#include <string_view>

namespace quorvel::platform {

// The whole file as bytes; the message names the path and the reason.
std::expected<std::string, std::string> readFile(const std::string& path);

// Creates the file or replaces its content; a short write or a failed close is a failure.
std::expected<void, std::string> writeTextFile(const std::string& path, std::string_view text);

// Writes to a temporary file in the target's folder, then renames it over the target,
// so a reader never sees a half-written file.
std::expected<void, std::string> replaceFileAtomically(const std::string& path, std::string_view text);

// Creates the folder and any missing parents; an existing folder is success.
std::expected<void, std::string> createDirectories(const std::string& path);

// True when writing to `output` would write over the regular file `input`: the same file (device and
// inode, so links of both kinds count) or, when the output cannot be looked at, the same path once resolved.
bool sameFile(const std::string& input, const std::string& output);
// True when writing to `output` would write over the regular file open on `descriptor` (a standard
// input redirected from a file): the same device and inode.
bool sameOpenFile(int descriptor, const std::string& output);

bool exists(const std::string& path);

// The system's temporary folder.
std::string temporaryFolder();

// The "file:" URI of a path (made absolute), e.g. "file:///tmp/a%20b.svg".
std::string fileUri(const std::string& path);

} // namespace quorvel::platform
