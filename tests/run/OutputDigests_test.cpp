// Every bundled example and description fixture still draws the very bytes it drew before (the
// workloads are mid-sized copies of the maps speed is measured on, so the fast paths are held too): the
// digests in tests/data/output-digests.tsv (made by scripts/output-digests.sh) are the pictures as
// they must stay, and a change that alters one must mean to.
#include "RunQuorvel.hpp"

#include "quorvel/platform/Process.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>

using namespace quorvel::testing;
namespace fs = std::filesystem;

namespace {

struct Expected {
    int status = 0;
    std::string digest;
};

// path relative to the source folder -> what its run must give.
std::map<std::string, Expected> expectedRuns() {
    std::istringstream lines(readFileBytes(std::string(QUORVEL_TEST_DATA) + "/output-digests.tsv"));
    std::map<std::string, Expected> runs;
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        Expected expected;
        std::string path;
        fields >> expected.status >> expected.digest >> path;
        runs[path] = expected;
    }
    return runs;
}

std::string sha256(const std::string& bytes) {
    TempFolder folder;
    writeFileBytes(folder.path() / "picture", bytes);
    auto run = quorvel::platform::runProcess({"sha256sum", (folder.path() / "picture").string()},
                                             quorvel::platform::OutputMode::Capture,
                                             quorvel::platform::ErrorMode::PassThrough);
    return run ? run->output.substr(0, run->output.find(' ')) : std::string();
}

// The folders whose descriptions are held to their digests, with the file names that count.
std::vector<std::string> fixtures() {
    const fs::path source = QUORVEL_SOURCE_DIR;
    const std::vector<std::pair<std::string, std::string>> folders = {
        {"examples", ".txt"},        {"docs/examples", ".txt"},           {"tests/data/cli", ".txt"},
        {"tests/data/hexparse", ".txt"}, {"tests/data/parser", ".map"},   {"tests/data/fuzz/description", ""},
        {"fuzz/corpus/run_fuzz", ""}, {"fuzz/corpus/dungeon_parser_fuzz", ""}, {"fuzz/corpus/hex_parser_fuzz", ""},
        {"tests/data/workloads", ".txt"}};
    std::vector<std::string> found;
    for (const auto& [folder, extension] : folders)
        for (const auto& entry : fs::directory_iterator(source / folder))
            if (entry.is_regular_file() && !entry.path().filename().string().starts_with(".") &&
                (extension.empty() || entry.path().extension() == extension))
                found.push_back(fs::relative(entry.path(), source).string());
    return found;
}

} // namespace

TEST(OutputDigests, EveryExampleAndFixtureDrawsTheSameBytes) {
    const auto expected = expectedRuns();
    const auto found = fixtures();
    ASSERT_FALSE(found.empty());
    for (const std::string& path : found) {
        const auto it = expected.find(path);
        if (it == expected.end()) {
            ADD_FAILURE() << path << " has no digest: add it with scripts/output-digests.sh";
            continue;
        }
        // Nothing on the search path: no curl, so no icon is fetched and the picture is the same anywhere.
        const auto run = runQuorvel({fs::path(QUORVEL_SOURCE_DIR) / path}, {.extraEnv = {"PATH=/nonexistent"}});
        EXPECT_EQ(run.status, it->second.status) << path << ": " << run.err;
        EXPECT_EQ(sha256(run.out), it->second.digest) << path << " draws other bytes than before";
    }
    EXPECT_EQ(found.size(), expected.size()) << "a file with a digest is gone";
}
