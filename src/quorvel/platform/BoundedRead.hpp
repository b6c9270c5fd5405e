#pragma once
// Reading a file we do not trust (one anybody could have planted): never through a symbolic link,
// only a regular file, and never more than a bound.
#include <cstddef>
#include <expected>
#include <optional>
#include <string>

namespace quorvel::platform {

// The bytes of the regular file at path when it holds at most maxBytes. Nothing when there is no such
// file to read: missing, a symbolic link (even one to a regular file), a folder, a FIFO or a device,
// or larger than maxBytes (then at most maxBytes + 1 bytes are read). A message when it exists but
// cannot be opened or read for another reason (no permission, an I/O error).
std::expected<std::optional<std::string>, std::string> readRegularFileAtMost(const std::string& path,
                                                                             std::size_t maxBytes);

} // namespace quorvel::platform
