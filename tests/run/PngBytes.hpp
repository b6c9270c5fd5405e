#pragma once
// Small PNG files built byte by byte, for stand-in converters and for the checker's own tests.
#include "quorvel/run/PngFileCheck.hpp"

#include <cstdint>
#include <string>
#include <string_view>

namespace quorvel::testing {

inline std::string bigEndian32(std::uint32_t value) {
    return {static_cast<char>(value >> 24), static_cast<char>(value >> 16), static_cast<char>(value >> 8),
            static_cast<char>(value)};
}

inline std::string pngChunk(std::string_view type, std::string_view data) {
    std::string typed = std::string(type) + std::string(data);
    return bigEndian32(static_cast<std::uint32_t>(data.size())) + typed + bigEndian32(run::pngCrc(typed));
}

inline const std::string pngSignature = "\x89PNG\r\n\x1a\n";

inline std::string pngHeader(std::uint32_t width, std::uint32_t height) {
    // 8 bits per channel, RGBA, deflate, no interlacing.
    return pngChunk("IHDR", bigEndian32(width) + bigEndian32(height) + std::string("\x08\x06\x00\x00\x00", 5));
}

// Signature, IHDR, one IDAT and IEND: whole as far as the chunks go (the pixel data is not drawn here).
inline std::string wholePng(std::uint32_t width, std::uint32_t height) {
    return pngSignature + pngHeader(width, height) + pngChunk("IDAT", std::string("\x78\x01\x03\x00", 4)) +
           pngChunk("IEND", "");
}

} // namespace quorvel::testing
