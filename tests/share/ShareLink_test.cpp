/*
 * Pins the layout of a share link: the base, the editor page, a slug of the map's title if there
 * is one, and the compressed description. The expected tail is computed with LzString::compress,
 * so these tests do not judge the compressed text itself.
 */
#include "quorvel/share/LzString.hpp"
#include "quorvel/share/ShareLink.hpp"

#include <gtest/gtest.h>

using namespace quorvel::share;

TEST(ShareLink, Slugs) {
    // ASCII letters and digits are kept in lower case, and each run of other characters becomes
    // one hyphen, dropped at either end. In the fourth-last row below, the colon and the space
    // together give a single hyphen.
    const std::pair<std::string, std::string> cases[] = {
        {"The Sunken Keep", "the-sunken-keep"},
        {"  \u00dcnder  Mountain! ", "nder-mountain"},
        {"--a--", "a"},
        {"!!!", ""},
        {"", ""},
        {"Level 2: CRYPT", "level-2-crypt"},
        {"caf\u00e9 \u00e9t\u00e9", "caf-t"},
        {"\u2003Keep\u2003", "keep"},
        {"a\U0001F600b", "a-b"},
    };
    for (const auto& [title, slug] : cases) EXPECT_EQ(ShareLink::slug(title), slug) << title;
}

TEST(ShareLink, LinkLayout) {
    const std::string keep = "map dungeon \"The Sunken Keep\"\nroom A 2x2\n";
    const std::string plain = "map dungeon\nroom A 2x2\n";
    const std::string bang = "map dungeon !!!\n";
    // A slash is added only after a base that lacks one, and an empty base still gets it. A
    // missing title and one whose slug is empty, such as !!!, both leave the slug segment out.
    EXPECT_EQ(ShareLink::editorUrl(keep, "site"), "site/editor.html#map/the-sunken-keep/" + LzString::compress(keep));
    EXPECT_EQ(ShareLink::editorUrl(keep, "https://x.example/"),
              "https://x.example/editor.html#map/the-sunken-keep/" + LzString::compress(keep));
    EXPECT_EQ(ShareLink::editorUrl(plain, ""), "/editor.html#map/" + LzString::compress(plain));
    EXPECT_EQ(ShareLink::editorUrl(bang, "b/"), "b/editor.html#map/" + LzString::compress(bang));
    EXPECT_EQ(ShareLink::editorUrl(plain, ShareLink::defaultBaseUrl),
              "https://quorvel.example/editor.html#map/" + LzString::compress(plain));
}

TEST(ShareLink, WholeDescriptionIsCompressed) {
    const std::string a = "map dungeon Keep\n# one\nroom A 2x2\n";
    const std::string b = "map dungeon Keep\n# two\nroom A 2x2\n";
    // The texts differ only in their # line, so equal links would mean it was dropped before
    // compression.
    EXPECT_NE(ShareLink::editorUrl(a, "s"), ShareLink::editorUrl(b, "s"));
    EXPECT_TRUE(ShareLink::editorUrl(a, "s").starts_with("s/editor.html#map/keep/"));
}
