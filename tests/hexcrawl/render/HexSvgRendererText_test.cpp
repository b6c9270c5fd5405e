// Every piece of description text the hexcrawl picture carries, fed each character XML forbids: the
// map is refused at the line of a value the language has a rule for (a colour), and otherwise the
// picture stays well-formed XML (or the parser refuses the line).
#include "quorvel/hexcrawl/parse/HexDslParser.hpp"
#include "quorvel/hexcrawl/render/HexSvgRenderer.hpp"

#include "dungeon/render/SvgTestSupport.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using namespace quorvel;

// Answers every icon, so icon names reach the symbols and their uses as well as the placeholders.
class AnyIconFetcher final : public icons::IconFetcher {
public:
    std::optional<icons::FetchedIcon> fetch(const std::string& set, const std::string&) override {
        if (set.starts_with("none")) return std::nullopt;
        return icons::FetchedIcon{"0 0 24 24", R"(<path d="M2 2h20v20H2z"/>)"};
    }
};

struct Field {
    const char* name;
    std::string text;              // X marks where the character goes
    std::optional<int> refusedAt;  // the line a parse error must name, when the value is refused
};

} // namespace

TEST(HexSvgRendererText, NoDescriptionTextCarriesACharacterXmlForbids) {
    const std::string header = "import sets/game as g\nimport none/x as n\nmap hexcrawl\n";
    const std::vector<Field> fields{
        {"title", "import sets/game as g\nmap hexcrawl \"TXtle\"\nhex 0,0\n", std::nullopt},
        {"hex label", header + "hex 0,0\n  label: aXb\n", std::nullopt},
        {"long hex label", header + "hex 0,0\n  label: aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaXbbbbbbbbbbbbbbbbbbbbbbbbbbbb\n", std::nullopt},
        {"zone label", header + "zone (0,0) (3,3)\n  terrain: forest\n  label: aXb\n", std::nullopt},
        {"country block", header + "country: AXb\n  hex 0,0\n    terrain: forest\n  hex 1,0\n", std::nullopt},
        {"country of a hex", header + "hex 0,0\n  country: AXb\nhex 1,0\n  country: B\n", std::nullopt},
        {"layer block", header + "layer AXb\n  opacity: 50%\n  hex 0,0\n    label: a\n", std::nullopt},
        {"layer of a hex", header + "hex 0,0\n  layer: AXb\n", std::nullopt},
        {"route name", header + "road: (0,0) (4,0)\n  name: AXb\n", std::nullopt},
        {"route layer", header + "river: (0,0) (4,0)\n  layer: AXb\n", std::nullopt},
        {"route colour", header + "road: (1,2) (6,2)\n  color: rgb(1.X 20, 30)\n", 5},
        {"colour word", header + "path: (1,2) (6,2)\n  color: reXd\n", 5},
        {"icon name", header + "hex 0,0\n  g.caXstle: 1\n", std::nullopt},
        {"placeholder icon name", header + "hex 0,0\n  n.caXstle: 1\n", std::nullopt},
        {"icon set", "import sets/gaXme as g\nmap hexcrawl\nhex 0,0\n  g.castle: 1\n", std::nullopt},
        {"scale unit", "map hexcrawl\n  scale: 6 mXi bl\nhex 0,0\n", std::nullopt},
    };
    for (const Field& field : fields)
        for (const std::string& character : dungeon::testing::xmlForbiddenCharacters) {
            const std::string text = dungeon::testing::withCharacter(field.text, character);
            const auto map = hexcrawl::HexDslParser::parse(text);
            if (field.refusedAt) {
                if (map) ADD_FAILURE() << field.name << " is not refused";
                else EXPECT_EQ(map.error().line, *field.refusedAt) << field.name;
                continue;
            }
            // Other values the language may refuse too, as long as the message names the line.
            if (!map) {
                EXPECT_GE(map.error().line, 1) << field.name;
                continue;
            }
            AnyIconFetcher fetcher;
            for (const auto& layers : {std::optional<hexcrawl::HexSvgRenderer::LayerSet>(),
                                       std::optional<hexcrawl::HexSvgRenderer::LayerSet>({})}) {
                const std::string svg = hexcrawl::HexSvgRenderer::render(*map, fetcher, layers, {});
                EXPECT_TRUE(dungeon::testing::isWellFormedXml(svg)) << field.name << " with U+"
                                                                     << static_cast<int>(character[0]);
            }
        }
}
