// The manual page and the README follow the program: the same options as the usage text, the same
// default editor site, and the version the build declares.
#include "GuideText.hpp"
#include "run/RunQuorvel.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <regex>
#include <set>

using ::testing::HasSubstr;

using namespace quorvel::testing;

namespace {

std::string manPage() { return guide::readText(guide::sourceDir() / "docs" / "quorvel.1"); }

// The text of one ".SH" section of the manual page, with roff's "\-" read as a hyphen.
std::string manSection(const std::string& name) {
    const std::string page = manPage();
    const std::size_t start = page.find(".SH " + name + "\n");
    if (start == std::string::npos) return "";
    const std::size_t end = page.find("\n.SH ", start + 1);
    std::string section = page.substr(start, end == std::string::npos ? std::string::npos : end - start);
    return std::regex_replace(section, std::regex(R"(\\-)"), "-");
}

std::set<std::string> optionsIn(const std::string& text, const std::regex& option) {
    std::set<std::string> found;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), option); it != std::sregex_iterator(); ++it)
        found.insert((*it)[1].str());
    return found;
}

std::string usageText() { return runQuorvel({"--help"}).out; }

} // namespace

TEST(ManPage, ListsTheOptionsOfTheUsageText) {
    const std::string usage = usageText();
    const std::size_t from = usage.find("Options:"), to = usage.find("Examples:");
    ASSERT_NE(from, std::string::npos);
    ASSERT_NE(to, std::string::npos);
    // An option of the usage text starts a line or follows a comma: "  -i, --input <file>".
    const std::set<std::string> inUsage =
        optionsIn(usage.substr(from, to - from), std::regex(R"((?:^|\n|, ) *(--?[a-z][a-z-]*))"));
    const std::set<std::string> inManPage = optionsIn(manSection("OPTIONS"), std::regex(R"(\\fB(--?[a-z][a-z-]*)\\fR)"));
    EXPECT_EQ(inUsage, (std::set<std::string>{"-i", "--input", "-o", "--output", "--url", "--base-url", "-h", "--help"}));
    EXPECT_EQ(inManPage, inUsage);
}

TEST(ManPage, NamesTheDefaultEditorSite) {
    const std::string usage = usageText();
    std::smatch site;
    ASSERT_TRUE(std::regex_search(usage, site, std::regex(R"(\(default: (https?://[^)]+)\))")));
    EXPECT_THAT(manSection("OPTIONS"), HasSubstr(site[1].str()));
}

TEST(ManPage, StatesBothExitStatuses) {
    const std::string section = manSection("EXIT STATUS");
    EXPECT_THAT(section, HasSubstr(".B 0\n"));
    EXPECT_THAT(section, HasSubstr(".B 1\n"));
}

TEST(ManPage, CarriesTheVersionTheBuildDeclares) {
    EXPECT_THAT(manPage(), HasSubstr("\"quorvel " QUORVEL_VERSION "\""));
    EXPECT_THAT(guide::readText(guide::sourceDir() / "README.md"),
        HasSubstr("version " QUORVEL_VERSION));
}
