/*
 * Checks that checkPngFile accepts only a complete PNG: signature, IHDR first, an IDAT, IEND last,
 * matching CRCs and the expected size if one is given. The tests assemble files from the chunk
 * helpers, spoil one property at a time and write the bytes to a temporary folder for the checker
 * to read.
 */
#include "quorvel/run/PngFileCheck.hpp"
#include "PngBytes.hpp"
#include "platform/TestFolder.hpp"
#include "quorvel/platform/Files.hpp"

#include <gtest/gtest.h>

using quorvel::run::checkPngFile;
using quorvel::run::PngDimensions;
using quorvel::run::pngCrc;
using namespace quorvel::testing;

TEST(PngFileCheck, CrcIsTheOneChunksCarry) {
    EXPECT_EQ(pngCrc("IEND"), 0xAE426082u);
    EXPECT_EQ(pngCrc("123456789"), 0xCBF43926u);
    // Passing the CRC of the first part continues the calculation, so a chunk can be checked piece
    // by piece.
    EXPECT_EQ(pngCrc("56789", pngCrc("1234")), 0xCBF43926u);
}

TEST(PngFileCheck, OnlyAWholePngOfTheExpectedSizePasses) {
    const std::string whole = wholePng(640, 480);
    std::string badCrc = whole;
    badCrc[pngSignature.size() + 8 + 13] ^= 1;  // the last byte of IHDR's CRC
    const std::string tail = pngChunk("IDAT", "\x78\x01\x03\x00") + pngChunk("IEND", "");
    const struct {
        const char* name;
        std::string bytes;
        bool whole;
    } cases[] = {
        {"whole", whole, true},
        {"with an ancillary chunk", pngSignature + pngHeader(640, 480) + pngChunk("tEXt", "a\0b") + tail, true},
        {"empty", "", false},
        {"garbage", "garbage", false},
        {"signature only", pngSignature, false},
        {"no IEND", whole.substr(0, whole.size() - 12), false},
        {"cut inside IEND", whole.substr(0, whole.size() - 1), false},
        {"cut inside IDAT", whole.substr(0, whole.size() - 16), false},
        {"bad CRC", badCrc, false},
        {"IDAT first", pngSignature + tail, false},
        {"no IDAT", pngSignature + pngHeader(640, 480) + pngChunk("IEND", ""), false},
        {"two headers", pngSignature + pngHeader(640, 480) + pngHeader(640, 480) + tail, false},
        {"bytes after IEND", whole + "x", false},
        {"IEND with data", pngSignature + pngHeader(640, 480) + pngChunk("IDAT", "x") + pngChunk("IEND", "x"), false},
        {"short IHDR", pngSignature + pngChunk("IHDR", "12345678") + tail, false},
        {"zero width", wholePng(0, 480), false},
        {"chunk type not letters", pngSignature + pngHeader(640, 480) + pngChunk("ID1T", "") + tail, false},
        {"wrong size", wholePng(480, 640), false},
    };
    TestFolder dir;
    for (const auto& c : cases) {
        const std::string path = dir / "p.png";
        ASSERT_TRUE(quorvel::platform::writeTextFile(path, c.bytes));
        EXPECT_EQ(checkPngFile(path, PngDimensions{640, 480}).has_value(), c.whole) << c.name;
    }
    // Without an expected size any size passes; a missing file never does.
    ASSERT_TRUE(quorvel::platform::writeTextFile(dir / "p.png", wholePng(3, 5)));
    EXPECT_TRUE(checkPngFile(dir / "p.png"));
    EXPECT_FALSE(checkPngFile(dir / "missing.png"));
}

TEST(PngFileCheck, ChunksLargerThanOneReadBlockAreFollowedToTheEnd) {
    TestFolder dir;
    // The data is not a valid compressed stream and still passes, because the checker looks at
    // chunks and CRCs and does not decompress.
    const std::string big(200'000, 'z');
    const std::string bytes = pngSignature + pngHeader(1, 1) + pngChunk("IDAT", big) + pngChunk("IEND", "");
    ASSERT_TRUE(quorvel::platform::writeTextFile(dir / "p.png", bytes));
    EXPECT_TRUE(checkPngFile(dir / "p.png", PngDimensions{1, 1}));
    std::string broken = bytes;
    // Skips the signature, the 25 bytes of IHDR (4 + 4 + 13 + 4) and IDAT's length and type,
    // landing on data byte 150,000. The CRC catches it only if the chunk is read to its end.
    broken[pngSignature.size() + 25 + 8 + 150'000] ^= 1;
    ASSERT_TRUE(quorvel::platform::writeTextFile(dir / "p.png", broken));
    EXPECT_FALSE(checkPngFile(dir / "p.png", PngDimensions{1, 1}));
}
