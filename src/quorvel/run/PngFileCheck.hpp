#pragma once
// Whether a converter's file is a whole PNG before it may replace anything: a converter that ran out
// of disk, was cut off by a file-size limit or simply misbehaves can still exit with status 0, and its
// truncated or foreign file must not take the place of a good picture.
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

namespace quorvel::run {

struct PngDimensions {
    std::uint32_t width = 0;
    std::uint32_t height = 0;

    bool operator==(const PngDimensions&) const = default;
};

// The CRC-32 a PNG chunk carries, over its type and data (the same CRC as zip and zlib).
std::uint32_t pngCrc(std::string_view bytes, std::uint32_t crc = 0);

// Nothing when the file at `path` is a whole PNG: the signature, then chunks whose CRCs match, IHDR
// first, at least one IDAT, IEND last with nothing after it, and the picture `expected` pixels large
// when that is given. Otherwise a short reason; the user is only told which converters failed.
// The file is read in blocks, so a large picture costs no more memory than a small one.
std::expected<void, std::string> checkPngFile(const std::string& path,
                                              std::optional<PngDimensions> expected = std::nullopt);

} // namespace quorvel::run
