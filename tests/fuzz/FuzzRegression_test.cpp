// Replays the inputs the fuzzers found (tests/data/fuzz/) and the fuzzers' seeds (fuzz/corpus/) through
// the fuzzers' own checks, so every fixed finding stays fixed in the normal build.
#include "FuzzChecks.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace quorvel::fuzz {
namespace {

namespace fs = std::filesystem;

// The files of a folder that must hold some: a missing or empty folder (a moved data folder, a
// checkout without the corpus) fails the test instead of replaying nothing.
std::vector<fs::path> filesUnder(const fs::path& folder) {
    std::vector<fs::path> files;
    EXPECT_TRUE(fs::is_directory(folder)) << folder << " is missing";
    if (!fs::is_directory(folder)) return files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file() && !entry.path().filename().string().starts_with(".")) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    EXPECT_FALSE(files.empty()) << folder << " holds no inputs";
    return files;
}

std::string bytesOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The file's text as the fuzzers see it.
std::string decodedBytesOf(const fs::path& file) {
    const std::string bytes = bytesOf(file);
    return decodeInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

// A description goes through both parsers and the whole run, whatever road it was found on.
void checkDescription(const fs::path& file) {
    const std::string text = decodedBytesOf(file);
    for (auto check : {checkDungeonParse, checkHexParse}) {
        auto fault = check(text);
        EXPECT_FALSE(fault) << file << ": " << *fault;
    }
    auto fault = checkRun(text);
    EXPECT_FALSE(fault) << file << ": " << *fault;
}

void checkIcon(const fs::path& file) {
    auto fault = checkIconParse(bytesOf(file));
    EXPECT_FALSE(fault) << file << ": " << *fault;
}

const fs::path kept = fs::path(QUORVEL_TEST_DATA) / "fuzz";
const fs::path seeds = fs::path(QUORVEL_SOURCE_DIR) / "fuzz" / "corpus";

// tests/data/fuzz/pending/ holds findings whose fix has not landed yet; they are skipped.
TEST(FuzzRegression, KeptDescriptions) {
    for (const auto& file : filesUnder(kept / "description")) checkDescription(file);
}

TEST(FuzzRegression, KeptIcons) {
    for (const auto& file : filesUnder(kept / "icon")) checkIcon(file);
}

TEST(FuzzRegression, Seeds) {
    for (const char* target : {"dungeon_parser_fuzz", "hex_parser_fuzz", "run_fuzz"})
        for (const auto& file : filesUnder(seeds / target)) checkDescription(file);
    for (const auto& file : filesUnder(seeds / "icon_parser_fuzz")) checkIcon(file);
    // Hexcrawl bodies, which that fuzzer heads with the map line: both as bodies and as descriptions.
    for (const auto& file : filesUnder(seeds / "hex_render_fuzz")) {
        checkDescription(file);
        auto fault = checkHexRender(decodedBytesOf(file));
        EXPECT_FALSE(fault) << file << ": " << *fault;
    }
}

TEST(FuzzRegression, WellFormedCheckRefusesBrokenXml) {
    EXPECT_TRUE(isWellFormedXml(R"(<svg xmlns="http://www.w3.org/2000/svg"><g/></svg>)"));
    for (const char* broken : {"", "<svg>", "<svg></g>", "<svg a=\"1\" a=\"2\"/>", "<svg>&nope;</svg>",
                               "<svg>\x01</svg>", "<svg/><svg/>", "<svg>\xff</svg>", "<svg>\f</svg>", "text",
                               "<svg/>trailing", "<svg><x:a/></svg>"})
        EXPECT_FALSE(isWellFormedXml(broken)) << broken;
    EXPECT_FALSE(isWellFormedXml(std::string("<svg/>\0</g>", 10)));
    EXPECT_TRUE(isWellFormedXml("<svg><x:a/></svg>", false));
}

} // namespace
} // namespace quorvel::fuzz
