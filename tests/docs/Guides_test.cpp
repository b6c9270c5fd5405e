// The guides cannot drift from the program: every description they show and every description a
// picture is drawn from goes through the built quorvel, every error they show is the message the
// program prints, and every link between them leads somewhere.
#include "GuideText.hpp"
#include "platform/TestFolder.hpp"
#include "run/RunQuorvel.hpp"
#include "run/SvgDocument.hpp"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace quorvel::testing;
namespace fs = std::filesystem;

namespace {

// A run that never reaches the network: with nothing on the search path there is no curl, so
// icons are drawn as placeholders at once and nothing is printed for them.
RunResult draw(const std::string& description) {
    return runQuorvel({}, {.stdinBytes = description, .extraEnv = {"PATH=/nonexistent"}});
}

std::string where(const fs::path& guide, const guide::Block& block) {
    return guide.filename().string() + ":" + std::to_string(block.line);
}

// Each link of the pages whose file or heading is missing, as "page: target".
std::vector<std::string> brokenLinks(const std::vector<fs::path>& pages) {
    std::vector<std::string> broken;
    for (const fs::path& page : pages) {
        for (const std::string& target : guide::linkTargets(guide::readText(page))) {
            if (target.starts_with("http://") || target.starts_with("https://")) continue;
            const std::size_t hash = target.find('#');
            const std::string file = target.substr(0, hash);
            const fs::path resolved = file.empty() ? page : page.parent_path() / file;
            const bool found = fs::exists(resolved) &&
                               (hash == std::string::npos || !fs::is_regular_file(resolved) ||
                                guide::anchors(guide::readText(resolved)).contains(target.substr(hash + 1)));
            if (!found) broken.push_back(page.string() + ": " + target);
        }
    }
    return broken;
}

} // namespace

TEST(Guides, EveryDescriptionShownDraws) {
    int seen = 0;
    for (const fs::path& path : guide::guides()) {
        for (const guide::Block& block : guide::blocks(guide::readText(path))) {
            if (block.info != "quorvel") continue;
            ++seen;
            const RunResult r = draw(block.text);
            EXPECT_EQ(r.status, 0) << where(path, block) << ": " << r.err;
            EXPECT_EQ(r.err, "") << where(path, block);
            EXPECT_TRUE(isSvgDocument(r.out)) << where(path, block);
        }
    }
    EXPECT_GE(seen, 20);
}

TEST(Guides, EveryErrorShownIsTheMessagePrinted) {
    // A block marked quorvel-error is a description that fails; the block after it is what the
    // program prints.
    int seen = 0;
    for (const fs::path& path : guide::guides()) {
        const std::vector<guide::Block> blocks = guide::blocks(guide::readText(path));
        for (std::size_t i = 0; i < blocks.size(); ++i) {
            if (blocks[i].info != "quorvel-error") continue;
            ++seen;
            ASSERT_LT(i + 1, blocks.size()) << where(path, blocks[i]) << ": no message follows";
            const RunResult r = draw(blocks[i].text);
            EXPECT_EQ(r.status, 1) << where(path, blocks[i]);
            EXPECT_EQ(r.out, "") << where(path, blocks[i]);
            EXPECT_EQ(r.err, blocks[i + 1].text) << where(path, blocks[i]);
        }
    }
    EXPECT_GE(seen, 2);
}

TEST(Guides, EveryPictureDescriptionDrawsAndHasItsPicture) {
    const std::vector<std::string> names = guide::exampleNames();
    EXPECT_GE(names.size(), 10u);
    for (const std::string& name : names) {
        const RunResult r = draw(guide::readText(guide::sourceDir() / "docs" / "examples" / (name + ".txt")));
        EXPECT_EQ(r.status, 0) << name << ": " << r.err;
        EXPECT_EQ(r.err, "") << name;
        EXPECT_TRUE(isSvgDocument(r.out)) << name;
        EXPECT_TRUE(fs::is_regular_file(guide::sourceDir() / "docs" / "images" / (name + ".png")))
            << name << ": run scripts/docs-pictures.sh";
    }
}

TEST(Guides, EveryPictureShowsTheDescriptionBesideIt) {
    // A picture is shown in a guide, and the guide shows its description word for word or links
    // to it; so what the reader sees is what the picture was drawn from.
    std::set<std::string> pictured;
    for (const fs::path& path : guide::guides()) {
        const std::string text = guide::readText(path);
        std::set<std::string> shownDescriptions;
        for (const guide::Block& block : guide::blocks(text))
            if (block.info == "quorvel") shownDescriptions.insert(block.text);
        const std::vector<std::string> targets = guide::linkTargets(text);
        for (const std::string& target : targets) {
            if (!target.starts_with("images/") || !target.ends_with(".png")) continue;
            const std::string name = target.substr(7, target.size() - 11);
            const fs::path source = guide::sourceDir() / "docs" / "examples" / (name + ".txt");
            ASSERT_TRUE(fs::is_regular_file(source)) << path.filename() << ": " << target << " has no description";
            pictured.insert(name);
            const bool linked = std::find(targets.begin(), targets.end(), "examples/" + name + ".txt") != targets.end();
            EXPECT_TRUE(linked || shownDescriptions.contains(guide::readText(source)))
                << path.filename() << ": the description of " << target << " differs from docs/examples/" << name
                << ".txt";
        }
    }
    for (const std::string& name : guide::exampleNames())
        EXPECT_TRUE(pictured.contains(name)) << "docs/examples/" << name << ".txt is shown in no guide";
}

TEST(Guides, EveryLinkLeadsSomewhere) {
    std::vector<fs::path> pages = guide::guides();
    pages.push_back(guide::sourceDir() / "README.md");
    EXPECT_EQ(brokenLinks(pages), std::vector<std::string>{});
}

TEST(Guides, EveryLinkOfTheInstalledDocumentsLeadsSomewhere) {
    // The installed documents are read where they land, away from the source, so a link that only
    // resolves inside the source tree shows here.
    const fs::path build = fs::path(QUORVEL_BINARY).parent_path();
    ASSERT_TRUE(fs::is_regular_file(build / "cmake_install.cmake")) << build;
    TestFolder prefix;
    const std::string install = "cmake --install '" + build.string() + "' --prefix '" + prefix.path().string() +
                                "' >/dev/null";
    ASSERT_EQ(std::system(install.c_str()), 0) << install;
    const fs::path docs = prefix.path() / "share" / "doc" / "quorvel";
    EXPECT_TRUE(fs::is_regular_file(docs / "README.md"));
    EXPECT_TRUE(fs::is_regular_file(docs / "LICENSE"));
    EXPECT_TRUE(fs::is_regular_file(prefix.path() / "share" / "man" / "man1" / "quorvel.1"));
    std::vector<fs::path> pages;
    for (const auto& entry : fs::recursive_directory_iterator(docs))
        if (entry.path().extension() == ".md") pages.push_back(entry.path());
    std::sort(pages.begin(), pages.end());
    EXPECT_EQ(pages.size(), guide::guides().size() + 1);
    EXPECT_EQ(brokenLinks(pages), std::vector<std::string>{});
}

TEST(GuideText, FindsBlocksLinksAndAnchors) {
    const std::string text = "# Title: One\nSee [a](b.md#c-d) and ![p](images/x.png).\n"
                             "```quorvel\nmap dungeon\n[no](link.md)\n```\n## Where rooms go, by hand\n```text\nx\n";
    const auto found = guide::blocks(text);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].info, "quorvel");
    EXPECT_EQ(found[0].text, "map dungeon\n[no](link.md)\n");
    EXPECT_EQ(found[0].line, 3);
    EXPECT_EQ(found[1].text, "x\n");
    EXPECT_EQ(guide::linkTargets(text), (std::vector<std::string>{"b.md#c-d", "images/x.png"}));
    EXPECT_EQ(guide::anchors(text), (std::set<std::string>{"title-one", "where-rooms-go-by-hand"}));
}
