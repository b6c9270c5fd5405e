// Every piece of description text a dungeon picture carries, fed each character XML forbids: the
// picture stays well-formed XML (or the parser refuses the line), also with layers chosen and with
// the data attributes of annotate mode.
#include "quorvel/dungeon/generate/DungeonGenerator.hpp"
#include "quorvel/dungeon/layout/LayoutEngine.hpp"
#include "quorvel/dungeon/parse/DslParser.hpp"
#include "quorvel/dungeon/render/SvgStringRenderer.hpp"

#include "dungeon/render/SvgTestSupport.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace quorvel::dungeon {
namespace {

using namespace testing;

// Answers icons of the set "game", so icon names reach the drawn icons as well as the placeholders.
class GameIconFetcher final : public icons::IconFetcher {
public:
    std::optional<icons::FetchedIcon> fetch(const std::string& set, const std::string&) override {
        if (set != "game") return std::nullopt;
        return icons::FetchedIcon{"0 0 24 24", R"(<path d="M2 2h20v20H2z"/>)"};
    }
};


} // namespace

TEST(SvgStringRendererText, NoDescriptionTextCarriesACharacterXmlForbids) {
    const std::string header = "import sets/game as g\nimport sets/none as n\nmap dungeon\n  labels: legend\n";
    const std::vector<std::pair<const char*, std::string>> fields{
        {"title", "map dungeon \"TXtle\"\nroom a 3x3 pos: 0,0\n"},
        {"room name", header + "room aXb 3x3 pos: 0,0\n  shape: cave\nroom c 3x3 pos: 6,0\nconnect:\n  from: aXb\n  to: c\n"},
        {"legend label", header + "room a 3x3 pos: 0,0\n  label: HaXll\n"},
        {"inline label", "map building\nroom a 4x3 pos: 0,0\n  label: HaXll of the long and winding name\n"},
        {"note", header + "room a 3x3 pos: 0,0\nnote east of a: SmXoke and more words to wrap on a line\n"},
        {"note of a missing room", header + "room a 3x3 pos: 0,0\nnote east of aXb: x\n"},
        {"layer block", header + "layer upXper\n  opacity: 50%\n  room a 3x3 pos: 0,0\nroom b 3x3 pos: 5,0\n"},
        {"room layer", header + "room a 3x3 pos: 0,0\n  layer: upXper\n"},
        {"corridor layer", header + "room a 3x3 pos: 0,0\nroom b 3x3 pos: 6,0\nconnect:\n  from: a\n  to: b\n  layer: dXown\n"},
        {"route layer", header + "connect:\n  route: (0,0)-(e 4)\n  layer: dXown\n"},
        {"wall layer", header + "wall: (0,0)-(4,0)\n  width: 1\n  layer: dXown\n"},
        {"icon", header + "room a 3x3 pos: 0,0\n  g.chXest: 1x1\n"},
        {"placeholder icon", header + "room a 3x3 pos: 0,0\n  n.chXest: 1x1\n"},
        {"corridor item", header + "room a 3x3 pos: 0,0\nroom b 3x3 pos: 8,0\nconnect:\n  from: a\n  to: b\n  g.chXest: 1x1\n"},
        {"scale unit", "map dungeon\n  scale: 5 fXt br\nroom a 3x3 pos: 0,0\n"},
    };
    for (const auto& [name, description] : fields)
        for (const std::string& character : xmlForbiddenCharacters) {
            const auto parsed = DslParser::parse(withCharacter(description, character));
            // The parser may refuse such a value, as long as its message names the line.
            if (!parsed) {
                EXPECT_GE(parsed.error().line, 1) << name;
                continue;
            }
            const RenderedMap map = LayoutEngine::layout(DungeonGenerator::withGeneratedRooms(*parsed));
            GameIconFetcher fetcher;
            for (const auto& layers : {std::optional<SvgStringRenderer::LayerSet>(),
                                       std::optional<SvgStringRenderer::LayerSet>({})})
                for (bool annotate : {false, true})
                    EXPECT_TRUE(isWellFormedXml(SvgStringRenderer::render(map, fetcher, layers, annotate)))
                        << name << " with " << static_cast<int>(static_cast<unsigned char>(character[0]))
                        << (annotate ? ", annotated" : "");
        }
}

} // namespace quorvel::dungeon
