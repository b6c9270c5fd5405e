/*
 * Checks how IconMarkup::read turns an SVG document into a view box, a body and a count of the
 * elements its references draw, or into nothing when it refuses the document. Most cases compare a
 * whole IconDocument, so one check covers all three fields. The limit cases take their size from
 * IconAllowList and follow it if it changes.
 */
#include "quorvel/icons/IconMarkup.hpp"

#include "quorvel/icons/IconAllowList.hpp"

#include <gtest/gtest.h>

using namespace quorvel::icons;
using IconMarkup::IconDocument;

namespace {

const std::string root = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24">)";

std::string uses(int count) {
    std::string body = "<defs><g id=\"a\"><path/><path/></g></defs>";
    for (int i = 0; i < count; ++i) body += "<use href=\"#a\"/>";
    return body;
}

} // namespace

TEST(IconMarkup, ReadsTheRootOfTheParsedDocument) {
    EXPECT_EQ(IconMarkup::read(root + "\n <path/>\t</svg>\n"), (IconDocument{"0 0 24 24", "<path/>", 0}));
    EXPECT_EQ(IconMarkup::read("<svg><path/></svg>"), (IconDocument{std::nullopt, "<path/>", 0}));
    // An empty viewBox stays an empty string, distinct from the nullopt of a missing one.
    EXPECT_EQ(IconMarkup::read("<svg viewBox=\"\"/>"), (IconDocument{"", "", 0}));
    EXPECT_EQ(IconMarkup::read("<svg viewBox=\"a &amp; b\">x</svg>"), (IconDocument{"a & b", "x", 0}));
    // The end tag and ">" inside the attribute must not end the root early, and a byte-order mark
    // in the body is not trimmed as white space.
    EXPECT_EQ(IconMarkup::read("<svg viewBox=\"1\" a=\"&lt;/svg>\">\xef\xbb\xbf</svg>"), (IconDocument{"1", "\xef\xbb\xbf", 0}));
    // A byte-order mark before the root does not shift where the body is taken from.
    EXPECT_EQ(IconMarkup::read("\xef\xbb\xbf<svg viewBox=\"1\"><g/></svg>"), (IconDocument{"1", "<g/>", 0}));
}

TEST(IconMarkup, CountsWhatReferencesDraw) {
    // Each use draws the group and its two paths.
    EXPECT_EQ(IconMarkup::read(root + uses(5) + "</svg>")->referencedCopies, 15u);
    // Division rounds down, so 3 * most is at most two below the limit and one more use must pass
    // it.
    const int most = static_cast<int>(IconAllowList::maxReferencedCopies / 3);
    EXPECT_EQ(IconMarkup::read(root + uses(most) + "</svg>")->referencedCopies, 3u * most);
    EXPECT_EQ(IconMarkup::read(root + uses(most + 1) + "</svg>"), std::nullopt);
    // A reference that is dropped draws nothing.
    EXPECT_EQ(IconMarkup::read(root + "<use href=\"x.svg#a\"/><path fill=\"url(#p)\"/></svg>"),
              (IconDocument{"0 0 24 24", "<use/><path/>", 0}));
}

TEST(IconMarkup, ProblemsArePrintedNowhere) {
    const char* documents[] = {
        "<svg><path xml:id=\"a b\"/></svg>",
        "<svg><path></svg>",
        "<svg xmlns:x=\"not a uri\"><x:path/></svg>",
        "<!DOCTYPE svg SYSTEM \"http://x.example/d.dtd\"><svg>&e;</svg>",
        "<svg><x:a/></svg>",
    };
    for (const char* document : documents) {
        testing::internal::CaptureStderr();
        // A non-fatal check, so the capture is still closed below before the next pass opens
        // another.
        EXPECT_EQ(IconMarkup::read(document), std::nullopt) << document;
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << document;
    }
}
