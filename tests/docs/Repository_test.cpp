// What the README and the guides tell a reader to run or open is in the repository itself, and the
// workload writer still writes the maps the speed figures were measured on.
#include "GuideText.hpp"
#include "platform/TestFolder.hpp"
#include "run/RunQuorvel.hpp"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace quorvel::testing;
namespace fs = std::filesystem;

namespace {

// Paths in code spans (`bench/workloads.py largest OUTDIR`) that start in a top folder of the
// repository or climb out of it; other spans (`~/.cache/...`, `out/*.svg`) name no file of ours.
std::vector<std::string> missingPaths(const fs::path& page) {
    static const std::regex span(R"(`(?:\./)?((?:\.\./|[A-Za-z0-9_-]+/)[^`\s]*))");
    std::vector<std::string> missing;
    const std::string text = guide::prose(guide::readText(page));
    for (auto it = std::sregex_iterator(text.begin(), text.end(), span); it != std::sregex_iterator(); ++it) {
        const std::string path = (*it)[1].str();
        if (path.starts_with("../")) {
            missing.push_back(page.filename().string() + ": " + path + " lies outside the repository");
            continue;
        }
        const std::string top = path.substr(0, path.find('/'));
        if (!fs::is_directory(guide::sourceDir() / top) || path.find('*') != std::string::npos) continue;
        if (!fs::exists(guide::sourceDir() / path)) missing.push_back(page.filename().string() + ": " + path);
    }
    return missing;
}

} // namespace

TEST(Repository, EveryPathTheDocumentsNameIsInIt) {
    std::vector<fs::path> pages = guide::guides();
    pages.push_back(guide::sourceDir() / "README.md");
    std::vector<std::string> missing;
    for (const fs::path& page : pages)
        for (const std::string& path : missingPaths(page)) missing.push_back(path);
    EXPECT_EQ(missing, std::vector<std::string>{});
}

TEST(Repository, TheWorkloadWriterWritesTheMeasuredMaps) {
    // tests/data/workloads holds mid-sized maps of each kind as the writer wrote them when the
    // figures were measured; a writer that drifts would measure other work under the same names.
    TestFolder out;
    const std::string writer = "python3 '" + (guide::sourceDir() / "bench" / "workloads.py").string() + "' ";
    const std::string folder = "'" + out.path().string() + "'";
    for (const std::string& arguments :
         {"dungeon 300 " + folder, "hexcrawl 3000 off " + folder + "/hexcrawl-3000-sharp.txt",
          "hexcrawl 3000 on " + folder + "/hexcrawl-3000-soft.txt"})
        ASSERT_EQ(std::system((writer + arguments).c_str()), 0) << arguments;
    for (const std::string name : {"rooms-300.txt", "hexcrawl-3000-sharp.txt", "hexcrawl-3000-soft.txt"})
        EXPECT_EQ(readFileBytes(out.path() / name),
                  readFileBytes(guide::sourceDir() / "tests" / "data" / "workloads" / name))
            << name;
}
