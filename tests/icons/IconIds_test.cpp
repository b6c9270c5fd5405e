// Each icon's ids made its own, so that icons in one picture never reach each other's elements nor
// the map's.
#include "quorvel/icons/IconIds.hpp"
#include "quorvel/icons/IconMarkup.hpp"
#include "quorvel/icons/IconSvgParser.hpp"
#include "quorvel/icons/PictureIcons.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>

using ::testing::HasSubstr;
using ::testing::Not;

using namespace quorvel::icons;

TEST(IconIds, PrefixIsAHashOfSetAndName) {
    // FNV-1a of the single NUL byte between an empty set and an empty name.
    EXPECT_EQ(IconIds::prefixFor("", ""), "qiaf63bd4c8601b7df-");
    EXPECT_EQ(IconIds::prefixFor("game", "star"), IconIds::prefixFor("game", "star"));
    // The NUL between them keeps ("ab", "c") and ("a", "bc") apart.
    EXPECT_NE(IconIds::prefixFor("ab", "c"), IconIds::prefixFor("a", "bc"));
    EXPECT_NE(IconIds::prefixFor("game", "star"), IconIds::prefixFor("game", "moon"));
    EXPECT_EQ(IconIds::prefixFor("game", "star").size(), 19u);
}

TEST(IconIds, IdsAndTheirReferencesArePrefixed) {
    const struct {
        const char* body;
        const char* expected;
    } cases[] = {
        // Without an id nothing changes, byte for byte, however it is written.
        {"<path  d='M0 0h24'\n fill=\"url(#a)\"/><!-- c --><g>&#x41;</g>", "<path  d='M0 0h24'\n fill=\"url(#a)\"/><!-- c --><g>&#x41;</g>"},
        {"<text>id=\"x\"</text>", "<text>id=\"x\"</text>"},
        {"<path id=\"a\"/>", "<path id=\"P-a\"/>"},
        {"<path id=\"a\"/><use href=\"#a\" x=\"1\"/>", "<path id=\"P-a\"/><use href=\"#P-a\" x=\"1\"/>"},
        {"<g xmlns:xlink=\"http://www.w3.org/1999/xlink\"><path id=\"a\"/><use xlink:href=\"#a\"/></g>",
         "<g xmlns:xlink=\"http://www.w3.org/1999/xlink\"><path id=\"P-a\"/><use xlink:href=\"#P-a\"/></g>"},
        {"<linearGradient id=\"g\"/><rect fill=\"url(#g)\" stroke=\"URL( '#g' )\" style=\"fill:url(&quot;#g&quot;);opacity:.5\"/>",
         "<linearGradient id=\"P-g\"/><rect fill=\"url(#P-g)\" stroke=\"URL( '#P-g' )\" "
         "style=\"fill:url(&quot;#P-g&quot;);opacity:.5\"/>"},
        // Animation times name elements before their first ".": offsets and plain events stay.
        {"<rect id=\"r\"><set attributeName=\"fill\" to=\"red\" begin=\"r.click; 1.5s;click+2.5s\" end=\" r.end-1s\"/></rect>",
         "<rect id=\"P-r\"><set attributeName=\"fill\" to=\"red\" begin=\"P-r.click; 1.5s;click+2.5s\" end=\" P-r.end-1s\"/></rect>"},
        // Classes are names, not references; text stays as it is.
        {"<g id=\"a\" class=\"a\">caf\xc3\xa9 &amp; url(#a)</g>", "<g id=\"P-a\" class=\"a\">caf\xc3\xa9 &amp; url(#a)</g>"},
    };
    for (const auto& c : cases) EXPECT_EQ(IconIds::withOwnIds(c.body, "P-"), c.expected) << c.body;
    EXPECT_EQ(IconIds::withOwnIds("<g id=\"a\">", "P-"), std::nullopt);
    EXPECT_EQ(IconIds::withOwnIds("<use xlink:href=\"#a\" id=\"b\"/>", "P-"), std::nullopt);
}

TEST(IconIds, PrefixedBodiesStayIconsOfTheirOwn) {
    // What the id rewrite gives is read back as the same icon, with the same copies.
    const std::string document =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" viewBox=\"0 0 24 24\">"
        "<defs><path id=\"p\" d=\"M0 0h2\"/><g id=\"g\"><use xlink:href=\"#p\"/><use href=\"#p\"/></g></defs>"
        "<use href=\"#g\"/><use xlink:href=\"#g\" fill=\"url(#p)\"/></svg>";
    const auto icon = IconSvgParser::parse(document);
    ASSERT_TRUE(icon);
    const auto ready = forPicture("game", "tower", *icon);
    ASSERT_TRUE(ready);
    const std::string prefix = IconIds::prefixFor("game", "tower");
    EXPECT_EQ(ready->icon.viewBox, "0 0 24 24");
    EXPECT_EQ(ready->icon.body, *IconIds::withOwnIds(icon->body, prefix));
    EXPECT_THAT(ready->icon.body, HasSubstr("id=\"" + prefix + "g\""));
    EXPECT_THAT(ready->icon.body, Not(HasSubstr("\"#p\"")));
    EXPECT_EQ(ready->referenced, IconMarkup::read(document)->referencedCopies);
    EXPECT_GT(ready->referenced, 0u);
    EXPECT_EQ(IconSvgParser::parse("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 24 24\">" + ready->icon.body +
                                   "</svg>"),
              ready->icon);
    // A body without ids is embedded as it is.
    const FetchedIcon plain{"0 0 24 24", "<path d=\"M0 0h24v24H0z\"/>"};
    EXPECT_EQ(forPicture("game", "tower", plain), (PictureIcon{plain, 1, 0}));
    // Markup no icon fetcher would give is no icon.
    EXPECT_EQ(forPicture("game", "tower", FetchedIcon{"0 0 24 24", "<path>"}), std::nullopt);
}

namespace {

class CountingFetcher final : public IconFetcher {
public:
    std::optional<FetchedIcon> fetch(const std::string&, const std::string& name) override {
        ++calls;
        if (name == "missing") return std::nullopt;
        return icon;
    }
    FetchedIcon icon{"0 0 24 24", "<path id=\"a\" d=\"M0 0h24\"/><use href=\"#a\"/><use href=\"#a\"/>"};
    int calls = 0;
};

} // namespace

TEST(PictureIconFetcher, EachUseIsAskedForAndPaidFromOneBudget) {
    CountingFetcher underlying;
    PictureIconFetcher picture(underlying);
    const auto first = picture.fetch("game", "star");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->body, *IconIds::withOwnIds(underlying.icon.body, IconIds::prefixFor("game", "star")));
    EXPECT_EQ(picture.fetch("game", "missing"), std::nullopt);
    // Each use costs its holder, three written elements and two copies: six.
    const std::uint64_t cost = 6;
    std::uint64_t drawn = 1;
    while (picture.fetch("game", "star")) ++drawn;
    EXPECT_EQ(drawn, maxIconCopiesPerPicture / cost);
    EXPECT_EQ(underlying.calls, static_cast<int>(drawn) + 2);
    // A new picture has its whole budget again.
    PictureIconFetcher next(underlying);
    EXPECT_EQ(next.fetch("game", "star"), first);
    // An icon that changes between uses is prepared again.
    underlying.icon.body = "<circle id=\"c\" r=\"2\"/>";
    EXPECT_EQ(next.fetch("game", "star")->body, "<circle id=\"" + IconIds::prefixFor("game", "star") + "c\" r=\"2\"/>");
}

TEST(IconBudget, SpendsOnlyWhatIsLeft) {
    // Elements and bytes alike: a cost is spent only when both are left.
    for (const bool elements : {true, false}) {
        const std::uint64_t whole = elements ? maxIconCopiesPerPicture : maxIconBytesPerPicture;
        const auto cost = [&](std::uint64_t n) { return elements ? IconCost{n, 0} : IconCost{0, n}; };
        IconBudget budget;
        EXPECT_FALSE(budget.spend(cost(whole + 1)));
        EXPECT_TRUE(budget.spend(cost(whole - 1)));
        EXPECT_FALSE(budget.spend(cost(2)));
        EXPECT_TRUE(budget.spend({1, 1}));  // the last one of this kind, and one of the other
        EXPECT_FALSE(budget.spend(cost(1)));
        EXPECT_FALSE(budget.spend({1, 1}));
        EXPECT_TRUE(budget.spend({0, 0}));
    }
    const PictureIcon icon{FetchedIcon{"0 0 1 1", "<path/>"}, 1, 9};
    EXPECT_EQ(symbolCost(icon, 0), (IconCost{2, 7}));
    EXPECT_EQ(symbolCost(icon, 3), (IconCost{32, 7}));
    EXPECT_GT(symbolCost(icon, std::uint64_t{1} << 62).elements, maxIconCopiesPerPicture);
    EXPECT_EQ(inlineCost(icon), (IconCost{11, 7}));
}
