/*
 * Turns the bytes of a PNG into one grey value per pixel. readPng walks the chunks, takes the size
 * and format from IHDR, joins the IDAT data and passes it to inflate; then it undoes each row's
 * filter and lays the pixels on white. inflate reads all blocks through one Bits and appends them
 * to one output, which later blocks may copy from, so the order of blocks matters. Formats not
 * read here, and damage that is noticed, end in std::runtime_error.
 */
#pragma once
// Reads the pixels of a PNG as converters write them (8 or 16 bits per channel, grey or colour, with or
// without alpha, not interlaced), so tests can compare what two converters drew. Self-contained: the
// deflate decoder is the plain textbook one, with no library behind it.
#include <array>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace quorvel::testing {

struct PngPixels {
    unsigned width = 0;
    unsigned height = 0;
    // Row by row from the top: pixel (x, y) is at y * width + x.
    std::vector<std::uint8_t> grey;  // one byte per pixel, drawn on white: 0 black, 255 white
};

namespace png_detail {

// Reads a byte's lowest bit first, as deflate packs them. One position is shared by all readers,
// so each call goes on where the last one stopped.
class Bits {
public:
    explicit Bits(const std::vector<std::uint8_t>& data) : data_(data) {}
    // The first bit read is the lowest: 0, 1, 1 gives 6. A count of 0 reads nothing and gives 0,
    // which symbols without extra bits rely on.
    unsigned take(int count) {
        unsigned value = 0;
        for (int i = 0; i < count; ++i) value |= bit() << i;
        return value;
    }
    unsigned bit() {
        if (pos_ >= data_.size() * 8) throw std::runtime_error("deflate data ends early");
        unsigned b = (data_[pos_ / 8] >> (pos_ % 8)) & 1u;
        ++pos_;
        return b;
    }
    // Moves to the next byte boundary, or stays if already on one: 3 becomes 8, 8 stays 8.
    void toByte() { pos_ = (pos_ + 7) / 8 * 8; }
    std::uint8_t byte() {
        // Works only on a byte boundary, so toByte() has to come first after reading single bits.
        if (pos_ % 8 != 0 || pos_ / 8 >= data_.size()) throw std::runtime_error("deflate data ends early");
        std::uint8_t b = data_[pos_ / 8];
        pos_ += 8;
        return b;
    }

private:
    // A reference, so the vector must outlive this object.
    const std::vector<std::uint8_t>& data_;
    std::size_t pos_ = 0;
};

// A canonical Huffman code: how many codes of each length, and the symbols in code order.
struct Code {
    std::array<int, 16> count{};
    std::vector<int> symbol;

    // Takes one code length per symbol, 0 for a symbol not in use. Lengths {2, 1, 3, 3} give the
    // symbols in the order 1, 0, 2, 3, with the codes 0, 10, 110 and 111.
    explicit Code(const std::vector<int>& lengths) {
        for (int length : lengths) ++count[static_cast<std::size_t>(length)];
        // Symbols not in use have no code; counting them would shift every offset below.
        count[0] = 0;
        std::array<int, 16> offset{};
        for (std::size_t len = 1; len < 16; ++len) offset[len] = offset[len - 1] + count[len - 1];
        symbol.resize(lengths.size());
        for (std::size_t s = 0; s < lengths.size(); ++s)
            if (lengths[s] != 0) symbol[static_cast<std::size_t>(offset[static_cast<std::size_t>(lengths[s])]++)] = static_cast<int>(s);
    }
    // Code bits come highest first, unlike the numbers take() reads. first is the lowest code of
    // the current length and index its place in symbol. With the code above, 110 passes lengths 1
    // and 2, reaches first = 6 and index = 2, and gives symbol 2.
    int decode(Bits& bits) const {
        int code = 0, first = 0, index = 0;
        for (std::size_t len = 1; len < 16; ++len) {
            code |= static_cast<int>(bits.bit());
            int n = count[len];
            if (code - n < first) return symbol[static_cast<std::size_t>(index + (code - first))];
            index += n;
            first = (first + n) << 1;
            code <<= 1;
        }
        throw std::runtime_error("bad deflate code");
    }
};

inline void inflateBlock(Bits& bits, std::vector<std::uint8_t>& out, const Code& lengthCode, const Code& distanceCode) {
    // A length is a base plus some extra bits: symbol 266 is entry 9, so 13 plus one bit, 13 or
    // 14.
    static const int lengthBase[] = {3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 15, 17, 19, 23, 27, 31,
                                     35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
    static const int lengthExtra[] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
    static const int distanceBase[] = {1, 2, 3, 4, 5, 7, 9, 13, 17, 25, 33, 49, 65, 97, 129,
                                       193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
    static const int distanceExtra[] = {0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
    for (;;) {
        int symbol = lengthCode.decode(bits);
        if (symbol < 256) {
            out.push_back(static_cast<std::uint8_t>(symbol));
            continue;
        }
        // 256 marks the end of the block.
        if (symbol == 256) return;
        symbol -= 257;
        // The fixed code also has codes for 286 and 287, which would reach past the end of the
        // tables.
        if (symbol >= 29) throw std::runtime_error("bad deflate length");
        std::size_t length = static_cast<std::size_t>(lengthBase[symbol]) + bits.take(lengthExtra[symbol]);
        int d = distanceCode.decode(bits);
        if (d >= 30) throw std::runtime_error("bad deflate distance");
        std::size_t distance = static_cast<std::size_t>(distanceBase[d]) + bits.take(distanceExtra[d]);
        // Distances count back from the end of all output so far, earlier blocks included.
        if (distance > out.size()) throw std::runtime_error("deflate distance too far");
        // Copied byte by byte because the source may overlap what is being written: after "ab",
        // distance 2 and length 5 append "ababa".
        for (std::size_t i = 0; i < length; ++i) out.push_back(out[out.size() - distance]);
    }
}

// The data of a zlib stream (its two-byte header skipped, its checksum not checked).
inline std::vector<std::uint8_t> inflate(const std::vector<std::uint8_t>& zlib) {
    if (zlib.size() < 2) throw std::runtime_error("no zlib header");
    std::vector<std::uint8_t> data(zlib.begin() + 2, zlib.end());
    Bits bits(data);
    std::vector<std::uint8_t> out;
    for (bool last = false; !last;) {
        // The flag belongs to the block that follows it, so that block is still decoded before the
        // loop ends.
        last = bits.bit() != 0;
        unsigned type = bits.take(2);
        if (type == 0) {
            // Stored bytes start on a byte boundary; the bits left over before it are skipped.
            bits.toByte();
            unsigned length = bits.byte() | (unsigned(bits.byte()) << 8);
            bits.byte();
            bits.byte();
            for (unsigned i = 0; i < length; ++i) out.push_back(bits.byte());
        } else if (type == 1) {
            std::vector<int> lengths(288);
            for (std::size_t s = 0; s < 288; ++s) lengths[s] = s < 144 ? 8 : s < 256 ? 9 : s < 280 ? 7 : 8;
            // Built once, at the first block of this type, since these lengths are the same for
            // each such block.
            static const Code fixedLengths(lengths);
            static const Code fixedDistances(std::vector<int>(30, 5));
            inflateBlock(bits, out, fixedLengths, fixedDistances);
        } else if (type == 2) {
            std::size_t literals = bits.take(5) + 257, distances = bits.take(5) + 1, codeLengths = bits.take(4) + 4;
            // The lengths arrive in this order, and those left out at the end stay 0.
            static const std::size_t order[] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
            std::vector<int> lengthOfLength(19);
            for (std::size_t i = 0; i < codeLengths; ++i) lengthOfLength[order[i]] = static_cast<int>(bits.take(3));
            Code lengthsCode(lengthOfLength);
            // Both codes' lengths form one list, because a repeat may run from the first code into
            // the second; it is split only when complete.
            std::vector<int> lengths;
            while (lengths.size() < literals + distances) {
                int symbol = lengthsCode.decode(bits);
                if (symbol < 16) {
                    lengths.push_back(symbol);
                    continue;
                }
                int repeat = 0, value = 0;
                // 16 repeats the previous length 3 to 6 times, 17 gives 3 to 10 zeros and 18 gives
                // 11 to 138.
                if (symbol == 16) {
                    if (lengths.empty()) throw std::runtime_error("bad deflate lengths");
                    value = lengths.back();
                    repeat = 3 + static_cast<int>(bits.take(2));
                } else if (symbol == 17) {
                    repeat = 3 + static_cast<int>(bits.take(3));
                } else {
                    repeat = 11 + static_cast<int>(bits.take(7));
                }
                lengths.insert(lengths.end(), static_cast<std::size_t>(repeat), value);
            }
            // The last repeat may run past the end of the list.
            if (lengths.size() != literals + distances) throw std::runtime_error("bad deflate lengths");
            Code lengthCode(std::vector<int>(lengths.begin(), lengths.begin() + static_cast<std::ptrdiff_t>(literals)));
            Code distanceCode(std::vector<int>(lengths.begin() + static_cast<std::ptrdiff_t>(literals), lengths.end()));
            inflateBlock(bits, out, lengthCode, distanceCode);
        } else {
            throw std::runtime_error("bad deflate block");
        }
    }
    return out;
}

// Highest byte first. The caller makes sure that four bytes are there.
inline unsigned be32(const std::string& bytes, std::size_t at) {
    return (unsigned(static_cast<unsigned char>(bytes[at])) << 24) | (unsigned(static_cast<unsigned char>(bytes[at + 1])) << 16) |
           (unsigned(static_cast<unsigned char>(bytes[at + 2])) << 8) | unsigned(static_cast<unsigned char>(bytes[at + 3]));
}

} // namespace png_detail

inline PngPixels readPng(const std::string& bytes) {
    using namespace png_detail;
    if (bytes.size() < 8 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) throw std::runtime_error("not a PNG");
    PngPixels pixels;
    unsigned depth = 0, colour = 0;
    std::vector<std::uint8_t> compressed;
    // A chunk is its length, its type, the data and a checksum: 12 bytes besides the data. The
    // checksum is stepped over.
    for (std::size_t at = 8; at + 12 <= bytes.size();) {
        const unsigned length = be32(bytes, at);
        const std::string type = bytes.substr(at + 4, 4);
        if (at + 12 + length > bytes.size()) throw std::runtime_error("PNG chunk ends early");
        const std::size_t data = at + 8;
        if (type == "IHDR") {
            pixels.width = be32(bytes, data);
            pixels.height = be32(bytes, data + 4);
            depth = static_cast<unsigned char>(bytes[data + 8]);
            colour = static_cast<unsigned char>(bytes[data + 9]);
            if (bytes[data + 12] != 0) throw std::runtime_error("interlaced PNG");
        } else if (type == "IDAT") {
            // The compressed stream may be cut anywhere between chunks, so the pieces are joined
            // before decoding.
            compressed.insert(compressed.end(), bytes.begin() + static_cast<std::ptrdiff_t>(data),
                              bytes.begin() + static_cast<std::ptrdiff_t>(data + length));
        } else if (type == "IEND") {
            break;
        }
        at += 12 + length;
    }
    // Grey, RGB, grey with alpha and RGBA. Palette pictures give 0 and are refused; without an
    // IHDR the depth is still 0 and is refused too.
    const unsigned channels = colour == 0 ? 1 : colour == 2 ? 3 : colour == 4 ? 2 : colour == 6 ? 4 : 0;
    if (channels == 0 || (depth != 8 && depth != 16)) throw std::runtime_error("PNG colour type not read here");
    const std::size_t step = channels * depth / 8;  // bytes per pixel
    const std::size_t stride = step * pixels.width;
    std::vector<std::uint8_t> raw = inflate(compressed);
    // Each row has one filter byte before its pixels: 640 RGBA pixels of 8 bits take 2561 bytes.
    if (raw.size() < (stride + 1) * pixels.height) throw std::runtime_error("PNG data too short");

    // The row above the first one counts as zeros.
    std::vector<std::uint8_t> previous(stride), line(stride);
    pixels.grey.reserve(std::size_t{pixels.width} * pixels.height);
    for (unsigned y = 0; y < pixels.height; ++y) {
        const std::uint8_t* row = raw.data() + y * (stride + 1);
        const unsigned filter = row[0];
        for (std::size_t i = 0; i < stride; ++i) {
            // The same byte of the pixel to the left, above, and above left; outside the picture
            // they are 0.
            const int a = i >= step ? line[i - step] : 0, b = previous[i], c = i >= step ? previous[i - step] : 0;
            int predicted = 0;
            if (filter == 1) predicted = a;
            else if (filter == 2) predicted = b;
            else if (filter == 3) predicted = (a + b) / 2;
            else if (filter == 4) {
                // Picks the neighbour nearest to a + b - c, on a tie a before b before c: 10, 20
                // and 10 give 20, so b.
                const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
                predicted = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
            } else if (filter != 0) throw std::runtime_error("bad PNG filter");
            // The sum wraps at 256: 200 + 100 gives 44.
            line[i] = static_cast<std::uint8_t>(row[1 + i] + predicted);
        }
        for (unsigned x = 0; x < pixels.width; ++x) {
            // A 16-bit sample has its high byte first and only that is used, so values run from 0
            // to 255 at both depths.
            auto sample = [&](unsigned channel) { return double(line[x * step + channel * depth / 8]); };
            const double value = channels >= 3 ? 0.299 * sample(0) + 0.587 * sample(1) + 0.114 * sample(2) : sample(0);
            const double alpha = channels == 2 ? sample(1) / 255 : channels == 4 ? sample(3) / 255 : 1.0;
            // Clear pixels become white instead of counting as dark. Adding 0.5 rounds, as the
            // cast cuts off the fraction.
            pixels.grey.push_back(static_cast<std::uint8_t>(value * alpha + 255 * (1 - alpha) + 0.5));
        }
        // The finished row becomes the one above; the other buffer is overwritten before it is
        // read.
        previous.swap(line);
    }
    return pixels;
}

} // namespace quorvel::testing
