// Each limit of a description has one home: a bound named twice can drift apart, one copy raised
// and the other left behind.
#include "source/SourceFiles.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <vector>

namespace {

using quorvel::source::fileText;
using quorvel::source::sourceDir;

TEST(LimitHomes, EachLimitIsDefinedOnce) {
    static const std::regex limit(R"(inline\s+constexpr\s+[\w:]+\s+((?:max|min)[A-Z]\w*)\s*=)");
    std::map<std::string, std::vector<std::string>> homes;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(sourceDir / "src")) {
        if (entry.path().extension() != ".hpp" && entry.path().extension() != ".cpp") continue;
        const std::string text = fileText(entry.path());
        for (auto it = std::sregex_iterator(text.begin(), text.end(), limit); it != std::sregex_iterator(); ++it)
            homes[(*it)[1]].push_back(std::filesystem::relative(entry.path(), sourceDir).generic_string());
    }
    EXPECT_TRUE(homes.contains("maxRooms"));
    for (const auto& [name, files] : homes) EXPECT_EQ(files.size(), 1u) << name << ": " << ::testing::PrintToString(files);
}

} // namespace
