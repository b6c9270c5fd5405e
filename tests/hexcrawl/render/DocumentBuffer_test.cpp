/*
 * Checks that a buffer made with block size 4 returns its pieces joined in order, wherever they
 * fall against the block edges.
 */
#include "quorvel/hexcrawl/render/DocumentBuffer.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using quorvel::hexcrawl::DocumentBuffer;

TEST(DocumentBuffer, GivesBackExactlyWhatWasWrittenAcrossBlocks) {
    const std::vector<std::vector<std::string>> cases = {
        {},
        {""},
        {"abc"},
        {"abcd", "efgh"},                       // each fills one block
        {"a", "bcdefghij", "", "k"},            // a piece split over three blocks
        {std::string(23, 'x'), "y", "z"},
    };
    for (const auto& pieces : cases) {
        DocumentBuffer buffer(4);
        std::string expected;
        for (const std::string& piece : pieces) {
            buffer += piece;
            expected += piece;
        }
        // A single character and a list of pieces must continue the same text, even when the last
        // block is exactly full.
        buffer += '!';
        buffer.append({"<", "p", ">"});
        expected += "!<p>";
        EXPECT_EQ(buffer.size(), expected.size());
        EXPECT_EQ(buffer.take(), expected);
        // Taking the text empties the buffer, so a second take gives nothing.
        EXPECT_EQ(buffer.size(), 0u);
        EXPECT_EQ(buffer.take(), "");
    }
}
