// The include wall: the README's table of the source layout says which folders each library may
// include, the build's library links must say the same, a stage's Detail header belongs to the stage
// and its tests and benchmarks, and no include climbs out of its folder with "..".
#include "source/SourceFiles.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using quorvel::source::fileText;
using quorvel::source::sourceDir;

// Folder -> the folders its row lets it include, besides itself.
using Rows = std::map<std::string, std::set<std::string>>;

std::set<std::string> namesIn(const std::string& list) {
    std::set<std::string> names;
    std::stringstream items(list);
    for (std::string item; std::getline(items, item, ',');) {
        item.erase(0, item.find_first_not_of(' '));
        item.erase(item.find_last_not_of(' ') + 1);
        if (!item.empty()) names.insert(item);
    }
    return names;
}

// The rows of the table under "## Layout of the source".
Rows readmeRows() {
    const std::string readme = fileText(sourceDir / "README.md");
    const std::size_t start = readme.find("## Layout of the source");
    const std::size_t end = readme.find("\n## ", start + 1);
    std::istringstream section(readme.substr(start, end - start));
    static const std::regex row(R"(^\| `([a-z/]+)/` \| .* \| ([^|]*) \|$)");
    Rows rows;
    for (std::string line; std::getline(section, line);) {
        std::smatch m;
        if (!std::regex_match(line, m, row)) continue;
        rows[m[1]] = m[2] == "—" ? std::set<std::string>{} : namesIn(m[2]);
    }
    return rows;
}

// The folders each quorvel_folder_library(...) call of the build links.
Rows buildRows() {
    const std::string cmake = fileText(sourceDir / "CMakeLists.txt");
    static const std::regex call(R"(\nquorvel_folder_library\(([a-z/]+)((?:\s+LINKS)?[^)]*)\))");
    static const std::regex link(R"(quorvel_([a-z_]+))");
    Rows rows;
    for (auto it = std::sregex_iterator(cmake.begin(), cmake.end(), call); it != std::sregex_iterator(); ++it) {
        std::set<std::string>& links = rows[(*it)[1]];
        const std::string list = (*it)[2];
        for (auto l = std::sregex_iterator(list.begin(), list.end(), link); l != std::sregex_iterator(); ++l) {
            std::string folder = (*l)[1];
            if (folder == "outside_libraries") continue;
            // quorvel_dungeon_layout is the library of dungeon/layout.
            if (folder.starts_with("dungeon_") || folder.starts_with("hexcrawl_")) folder[folder.find('_')] = '/';
            links.insert(folder);
        }
    }
    return rows;
}

std::string folderOf(const std::string& header) {
    return header.substr(0, header.rfind('/'));
}

// The helper headers of tests and benchmarks that include a Detail header, named as they are
// included ("hexcrawl/parse/HexDslParserTest.hpp"): they carry the inner steps of their folder.
using Carriers = std::set<std::string>;

// What is wrong with one #include of a file, whose path is relative to the repository; empty when
// nothing is.
std::string breach(const Rows& rows, const Carriers& carriers, const std::string& file, const std::string& included) {
    if (included.find("..") != std::string::npos) return "climbs out of its folder with \"..\"";
    const std::string top = file.substr(0, file.find('/'));
    const std::string directory = folderOf(file);
    std::string from = directory.size() > top.size() ? directory.substr(top.size() + 1) : "";
    if (top == "src") from = from.substr(std::string("quorvel/").size());
    if (!included.starts_with("quorvel/")) {
        if (top == "src") return "names a header without its folder (quorvel/<folder>/<file>)";
        if (carriers.contains(included) && folderOf(included) != from)
            return "brings in the inner steps of " + folderOf(included) + ", which only that stage and its tests see";
        return "";
    }
    const std::string folder = folderOf(included.substr(std::string("quorvel/").size()));
    if (!rows.contains(folder)) return "names a folder that is not in the table";
    if (included.ends_with("Detail.hpp") && from != folder)
        return "reaches the inner steps of " + folder + ", which only that stage and its tests see";
    if (top == "src" && !rows.contains(from)) return "is in " + from + ", a folder that is not in the table";
    if (top == "src" && from != folder && !rows.at(from).contains(folder))
        return "includes " + folder + ", which is not in the row of " + from;
    return "";
}

struct Include {
    std::string file;  // relative to the repository
    int line;
    std::string included;
};

// Every include of our own headers in the tree; those in angle brackets are the system's and the
// outside libraries', unless ours.
std::vector<Include> includesOfTheTree() {
    static const std::regex include(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    std::vector<Include> found;
    for (const char* top : {"src", "tests", "bench", "fuzz"}) {
        for (const auto& entry : fs::recursive_directory_iterator(sourceDir / top)) {
            const std::string extension = entry.path().extension().string();
            if (extension != ".cpp" && extension != ".hpp") continue;
            const std::string file = fs::relative(entry.path(), sourceDir).generic_string();
            std::istringstream text(fileText(entry.path()));
            int number = 0;
            for (std::string line; std::getline(text, line);) {
                ++number;
                std::smatch m;
                if (std::regex_search(line, m, include) && (m[1] == "\"" || m[2].str().starts_with("quorvel/")))
                    found.push_back({file, number, m[2]});
            }
        }
    }
    return found;
}

std::vector<std::string> breaches(const Rows& rows) {
    const std::vector<Include> includes = includesOfTheTree();
    Carriers carriers;
    for (const Include& i : includes)
        if (!i.file.starts_with("src/") && i.file.ends_with(".hpp") && i.included.ends_with("Detail.hpp"))
            carriers.insert(i.file.substr(i.file.find('/') + 1));
    std::vector<std::string> found;
    for (const Include& i : includes) {
        const std::string why = breach(rows, carriers, i.file, i.included);
        if (!why.empty()) found.push_back(i.file + ":" + std::to_string(i.line) + ": " + i.included + " " + why);
    }
    return found;
}

TEST(IncludeWall, TheBuildLinksWhatTheReadmeTableSays) {
    const Rows table = readmeRows();
    ASSERT_GE(table.size(), 15u);
    EXPECT_EQ(buildRows(), table);
    for (const auto& entry : fs::directory_iterator(sourceDir / "src/quorvel")) {
        std::vector<fs::path> inside(fs::directory_iterator(entry.path()), fs::directory_iterator());
        const bool holdsSources = std::ranges::any_of(inside, [](const fs::path& p) { return p.extension() == ".cpp"; });
        const std::string folder = entry.path().filename().string();
        if (holdsSources) EXPECT_TRUE(table.contains(folder)) << folder;
        else
            for (const fs::path& stage : inside) EXPECT_TRUE(table.contains(folder + "/" + stage.filename().string()));
    }
}

TEST(IncludeWall, EveryIncludeOfTheTreeKeepsTheTable) {
    const std::vector<std::string> found = breaches(readmeRows());
    EXPECT_TRUE(found.empty()) << ::testing::PrintToString(found);
}

TEST(IncludeWall, RefusesIncludesAcrossTheWall) {
    const Rows rows = readmeRows();
    struct Case {
        const char* file;
        const char* included;
        const char* why;
    };
    const Case cases[] = {
        {"src/quorvel/dungeon/render/SvgStringRendererRooms.cpp", "quorvel/dungeon/layout/LayoutEngineDetail.hpp",
         "reaches the inner steps of dungeon/layout, which only that stage and its tests see"},
        {"src/quorvel/dungeon/render/SvgStringRendererRooms.cpp", "quorvel/dungeon/generate/DungeonGeneratorDetail.hpp",
         "reaches the inner steps of dungeon/generate, which only that stage and its tests see"},
        {"src/quorvel/dungeon/render/SvgStringRendererRooms.cpp", "quorvel/dungeon/generate/DungeonGenerator.hpp",
         "includes dungeon/generate, which is not in the row of dungeon/render"},
        {"src/quorvel/hexcrawl/render/HexSvgRenderer.cpp", "quorvel/hexcrawl/geometry/HexWorldDetail.hpp",
         "reaches the inner steps of hexcrawl/geometry, which only that stage and its tests see"},
        {"src/quorvel/model/MapKind.cpp", "../dungeon/layout/LayoutConstants.hpp", "climbs out of its folder with \"..\""},
        {"src/quorvel/support/Text.cpp", "../dungeon/layout/LayoutConstants.hpp", "climbs out of its folder with \"..\""},
        {"src/quorvel/model/MapKind.cpp", "quorvel/dungeon/layout/LayoutConstants.hpp",
         "includes dungeon/layout, which is not in the row of model"},
        {"src/quorvel/model/MapKind.cpp", "MapKind.hpp", "names a header without its folder (quorvel/<folder>/<file>)"},
        {"tests/dungeon/render/Rooms_test.cpp", "quorvel/dungeon/layout/LayoutEngineDetail.hpp",
         "reaches the inner steps of dungeon/layout, which only that stage and its tests see"},
        {"tests/fuzz/FuzzRegression_test.cpp", "../../fuzz/FuzzChecks.hpp", "climbs out of its folder with \"..\""},
        {"tests/model/DescriptionLines_test.cpp", "hexcrawl/parse/HexDslParserTest.hpp",
         "brings in the inner steps of hexcrawl/parse, which only that stage and its tests see"},
        // What the rows allow.
        {"src/quorvel/dungeon/render/SvgStringRendererRooms.cpp", "quorvel/dungeon/render/SvgStringRendererDetail.hpp", ""},
        {"src/quorvel/dungeon/render/SvgStringRendererRooms.cpp", "quorvel/dungeon/layout/RenderedMap.hpp", ""},
        {"src/quorvel/run/DrawMap.cpp", "quorvel/dungeon/generate/DungeonGenerator.hpp", ""},
        {"tests/dungeon/layout/Corridors_test.cpp", "quorvel/dungeon/layout/LayoutEngineDetail.hpp", ""},
        {"bench/dungeon/layout/layout_bench.cpp", "quorvel/dungeon/layout/LayoutEngineDetail.hpp", ""},
        {"tests/dungeon/render/Rooms_test.cpp", "quorvel/dungeon/parse/DslParser.hpp", ""},
        {"tests/hexcrawl/parse/HexDslParserZones_test.cpp", "hexcrawl/parse/HexDslParserTest.hpp", ""},
        {"tests/hexcrawl/render/HexSvgRendererText_test.cpp", "dungeon/render/SvgTestSupport.hpp", ""},
    };
    const Carriers carriers{"hexcrawl/parse/HexDslParserTest.hpp"};
    for (const Case& c : cases)
        EXPECT_EQ(breach(rows, carriers, c.file, c.included), c.why) << c.file << " " << c.included;
}

} // namespace
