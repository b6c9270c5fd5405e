/*
 * Walks a PNG once from front to back and refuses it at the first rule it breaks. checkPngFile
 * compares the signature, then handles one chunk per loop turn: header, data in blocks, stored
 * CRC. Each read starts where the previous one stopped, so their order follows the file layout,
 * and pngCrc carries a running value from block to block.
 */
#include "quorvel/run/PngFileCheck.hpp"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace quorvel::run {

namespace {

constexpr std::string_view signature = "\x89PNG\r\n\x1a\n";
// The largest chunk length, width or height the format allows (2^31 - 1).
constexpr std::uint32_t maxPngValue = 0x7fffffffu;
constexpr std::uint32_t headerLength = 13;
constexpr std::size_t readBlockBytes = 64 * 1024;

// Entry n is the CRC register after eight shifts of the byte n, low bit first, so pngCrc handles a
// whole byte with one lookup.
constexpr std::array<std::uint32_t, 256> crcTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}

// Each byte is widened before its shift, because a promoted int would take a first byte of 0x80 or
// more into its sign bit. The bytes 00 00 01 02 give 258.
std::uint32_t bigEndian(const unsigned char* bytes) {
    return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) | (std::uint32_t{bytes[2]} << 8) |
           std::uint32_t{bytes[3]};
}

bool isChunkType(std::string_view type) {
    for (char c : type)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
    return true;
}

// A file read front to back; a short read means the end.
class FileReader {
public:
    explicit FileReader(const std::string& path) : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}
    ~FileReader() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileReader(const FileReader&) = delete;
    FileReader& operator=(const FileReader&) = delete;

    bool opened() const { return fd_ >= 0; }

    // Fills `size` bytes; fewer when the file ends first.
    std::size_t read(void* into, std::size_t size) {
        std::size_t done = 0;
        // One call may deliver less than asked, so the loop goes on until size is reached. An
        // interrupted call is repeated; the end of the file and other errors both stop it, and the
        // caller sees a smaller count.
        while (done < size) {
            const ssize_t n = ::read(fd_, static_cast<char*>(into) + done, size - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            done += static_cast<std::size_t>(n);
        }
        return done;
    }

private:
    int fd_;
};

using Result = std::expected<void, std::string>;

Result refused(const std::string& why) { return std::unexpected("not a whole PNG: " + why); }

} // namespace

// The two inversions cancel between calls, so an earlier result passed as crc is continued:
// pngCrc(b, pngCrc(a)) equals the CRC of a followed by b.
std::uint32_t pngCrc(std::string_view bytes, std::uint32_t crc) {
    static constexpr auto table = crcTable();
    crc = ~crc;
    for (unsigned char byte : bytes) crc = table[(crc ^ byte) & 0xffu] ^ (crc >> 8);
    return ~crc;
}

std::expected<void, std::string> checkPngFile(const std::string& path, std::optional<PngDimensions> expected) {
    FileReader file(path);
    if (!file.opened()) return refused(std::string("cannot open it: ") + std::strerror(errno));
    char start[signature.size()];
    if (file.read(start, sizeof start) != sizeof start || std::string_view(start, sizeof start) != signature)
        return refused("no PNG signature");
    bool first = true;
    bool sawImageData = false;
    std::string block(readBlockBytes, '\0');
    for (;;) {
        unsigned char head[8];
        const std::size_t got = file.read(head, sizeof head);
        if (got != sizeof head) return refused("it ends before its IEND chunk");
        const std::uint32_t length = bigEndian(head);
        const std::string_view type(reinterpret_cast<const char*>(head + 4), 4);
        if (length > maxPngValue || !isChunkType(type)) return refused("a chunk has a broken header");
        // Refuses a first chunk of another type as well as a second IHDR later on.
        if (first != (type == "IHDR")) return refused("IHDR is not the first chunk");
        // The stored CRC covers type and data but not the length, so the type goes in first.
        std::uint32_t crc = pngCrc(type);
        std::string header;
        // A chunk of 150000 bytes is taken as 65536, 65536 and 18928; an empty one skips the loop
        // and keeps the CRC of its type.
        for (std::uint32_t left = length; left > 0;) {
            const std::size_t want = std::min<std::size_t>(left, block.size());
            if (file.read(block.data(), want) != want) return refused("it ends inside its " + std::string(type) + " chunk");
            const std::string_view piece(block.data(), want);
            crc = pngCrc(piece, crc);
            if (first) header.append(piece);
            left -= static_cast<std::uint32_t>(want);
        }
        unsigned char stored[4];
        if (file.read(stored, sizeof stored) != sizeof stored)
            return refused("it ends inside its " + std::string(type) + " chunk");
        if (bigEndian(stored) != crc) return refused("the CRC of a " + std::string(type) + " chunk is wrong");
        if (first) {
            // Must come before the two bigEndian calls, which need eight bytes in header.
            if (length != headerLength) return refused("IHDR has the wrong length");
            const auto* bytes = reinterpret_cast<const unsigned char*>(header.data());
            const PngDimensions size{bigEndian(bytes), bigEndian(bytes + 4)};
            if (size.width == 0 || size.height == 0 || size.width > maxPngValue || size.height > maxPngValue)
                return refused("IHDR gives no picture size");
            if (expected && size != *expected)
                return refused("the picture is " + std::to_string(size.width) + " x " + std::to_string(size.height) +
                               " pixels instead of " + std::to_string(expected->width) + " x " +
                               std::to_string(expected->height));
        }
        first = false;
        if (type == "IDAT") sawImageData = true;
        if (type == "IEND") {
            if (length != 0) return refused("IEND is not empty");
            if (!sawImageData) return refused("it has no IDAT chunk");
            char extra;
            // Only a read that yields no byte leads to success, the loop's one exit without a
            // refusal.
            if (file.read(&extra, 1) != 0) return refused("something follows its IEND chunk");
            return {};
        }
    }
}

} // namespace quorvel::run
