/*
 * Compares the compressor with input and output pairs from two sources: a committed table and a
 * node script run during the test. Both are read by parseVectors and then go through
 * expectAllMatch, so they must keep the same line format. The node test skips itself when the
 * package folder or node is not there, which leaves the committed table as the broad check that
 * needs neither. The remaining tests pin two tiny values and the character set of the output.
 */
#include "quorvel/platform/Files.hpp"
#include "quorvel/platform/Process.hpp"
#include "quorvel/share/LzString.hpp"

#include <gtest/gtest.h>

using quorvel::share::LzString;

namespace {

const std::string folder = QUORVEL_SOURCE_DIR "/tests/share/lzstring";

struct Vector {
    std::string input;
    std::string compressed;
};

std::string fromHex(std::string_view hex) {
    std::string bytes;
    // Two hex digits make one byte, so "c3a9" gives the bytes 0xC3 and 0xA9. The bound i + 1 <
    // size leaves out a lone last digit, and std::stoi throws on a pair that does not begin as a
    // number.
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) bytes += static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16));
    return bytes;
}

// Lines of "<input as UTF-8 hex>\t<compressed>".
std::vector<Vector> parseVectors(std::string_view text) {
    std::vector<Vector> vectors;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        std::size_t tab = line.find('\t');
        // A line without a tab, such as an empty one, is passed over in silence; the minimum sizes
        // asserted by the callers catch a text that yields too few pairs.
        if (tab != std::string_view::npos) vectors.push_back({fromHex(line.substr(0, tab)), std::string(line.substr(tab + 1))});
        start = end + 1;
    }
    return vectors;
}

void expectAllMatch(const std::vector<Vector>& vectors) {
    int mismatches = 0;
    for (const Vector& v : vectors) {
        std::string got = LzString::compress(v.input);
        // The && raises the counter only on a mismatch, and from the sixth on they are counted but
        // not printed.
        if (got != v.compressed && ++mismatches <= 5)
            ADD_FAILURE() << "input of " << v.input.size() << " bytes starting '" << v.input.substr(0, 40)
                          << "'\n  expected " << v.compressed.substr(0, 80) << "\n  got      " << got.substr(0, 80);
    }
    EXPECT_EQ(mismatches, 0);
}

} // namespace

TEST(LzString, KnownValues) {
    EXPECT_EQ(LzString::compress(""), "Q");
    EXPECT_EQ(LzString::compress("abc"), "IYIwxkA");
}

TEST(LzString, MatchesTheCommittedVectorsOfThePublishedPackage) {
    auto table = quorvel::platform::readFile(folder + "/vectors.tsv");
    ASSERT_TRUE(table) << table.error();
    auto vectors = parseVectors(*table);
    ASSERT_GT(vectors.size(), 40u);
    expectAllMatch(vectors);
}

TEST(LzString, MatchesThePublishedPackageOnRandomInputs) {
    if (!quorvel::platform::exists(folder + "/node_modules/lz-string/package.json"))
        GTEST_SKIP() << "lz-string is not installed (npm ci --prefix tests/share/lzstring)";
    auto run = quorvel::platform::runProcess({"node", folder + "/vectors.js"}, quorvel::platform::OutputMode::Capture,
                                             quorvel::platform::ErrorMode::PassThrough);
    // No result at all skips the test, while a script that ran and ended with a nonzero status
    // fails it.
    if (!run) GTEST_SKIP() << "node is not available: " << run.error();
    ASSERT_EQ(run->exitStatus, 0);
    auto vectors = parseVectors(run->output);
    ASSERT_GT(vectors.size(), 400u);
    expectAllMatch(vectors);
    // The committed table is exactly what the package gives.
    auto table = quorvel::platform::runProcess({"node", folder + "/vectors.js", "--table"},
                                               quorvel::platform::OutputMode::Capture,
                                               quorvel::platform::ErrorMode::PassThrough);
    ASSERT_TRUE(table);
    EXPECT_EQ(table->output, quorvel::platform::readFile(folder + "/vectors.tsv").value());
}

TEST(LzString, OutputUsesOnlyTheAlphabet) {
    std::string text;
    // The multiplication scatters the numbers over 0 to 1012 (i = 1 gives 828), and each line
    // carries a two-byte and a four-byte character.
    for (int i = 0; i < 3000; ++i) text += "room " + std::to_string(i * 7919 % 1013) + " \u00e9\U0001F600\n";
    std::string out = LzString::compress(text);
    // Six bits never reach the alphabet's last character.
    EXPECT_EQ(out.find_first_not_of(LzString::alphabet.substr(0, 64)), std::string::npos);
    EXPECT_LT(out.size(), text.size());
}
