#pragma once
// Reading the guides as a program would: their fenced blocks, their links and their headings.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace quorvel::testing::guide {

inline std::filesystem::path sourceDir() { return std::filesystem::path(QUORVEL_SOURCE_DIR); }

inline std::string readText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The user guides: every Markdown file of docs/.
inline std::vector<std::filesystem::path> guides() {
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(sourceDir() / "docs"))
        if (entry.path().extension() == ".md") found.push_back(entry.path());
    std::sort(found.begin(), found.end());
    return found;
}

// The descriptions the pictures are drawn from, by name (docs/examples/<name>.txt).
inline std::vector<std::string> exampleNames() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(sourceDir() / "docs" / "examples"))
        if (entry.path().extension() == ".txt") names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

struct Block {
    std::string info;   // the text after the opening ```
    std::string text;   // the lines between the fences, each ended by a line feed
    int line = 0;       // line of the opening fence, from 1
};

// Fenced code blocks in order. A block left open runs to the end of the text.
inline std::vector<Block> blocks(const std::string& markdown) {
    std::vector<Block> found;
    std::size_t start = 0;
    int number = 0;
    bool inside = false;
    Block current;
    while (start < markdown.size()) {
        std::size_t end = markdown.find('\n', start);
        if (end == std::string::npos) end = markdown.size();
        const std::string line = markdown.substr(start, end - start);
        ++number;
        if (line.rfind("```", 0) == 0) {
            if (inside) {
                found.push_back(current);
                inside = false;
            } else {
                current = Block{line.substr(3), "", number};
                inside = true;
            }
        } else if (inside) {
            current.text += line + "\n";
        }
        start = end + 1;
    }
    if (inside) found.push_back(current);
    return found;
}

// The text outside fenced blocks, so that links and headings inside examples are not taken.
inline std::string prose(const std::string& markdown) {
    std::string out;
    bool inside = false;
    std::size_t start = 0;
    while (start < markdown.size()) {
        std::size_t end = markdown.find('\n', start);
        if (end == std::string::npos) end = markdown.size();
        const std::string line = markdown.substr(start, end - start);
        if (line.rfind("```", 0) == 0) inside = !inside;
        else if (!inside) out += line + "\n";
        start = end + 1;
    }
    return out;
}

// Targets of Markdown links and pictures: [text](target) and ![text](target).
inline std::vector<std::string> linkTargets(const std::string& markdown) {
    static const std::regex link(R"(\]\(([^)\s]+)\))");
    std::vector<std::string> targets;
    const std::string text = prose(markdown);
    for (auto it = std::sregex_iterator(text.begin(), text.end(), link); it != std::sregex_iterator(); ++it)
        targets.push_back((*it)[1].str());
    return targets;
}

// The anchor a heading gets on the usual Markdown hosts: lower case, punctuation dropped,
// blanks turned into hyphens.
inline std::string anchorOf(const std::string& heading) {
    std::string anchor;
    for (const unsigned char c : heading) {
        if (std::isalnum(c) || c == '-' || c == '_' || c >= 0x80) anchor += static_cast<char>(std::tolower(c));
        else if (c == ' ') anchor += '-';
    }
    return anchor;
}

inline std::set<std::string> anchors(const std::string& markdown) {
    std::set<std::string> found;
    std::size_t start = 0;
    const std::string text = prose(markdown);
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(start, end - start);
        const std::size_t hashes = line.find_first_not_of('#');
        if (hashes != std::string::npos && hashes > 0 && line[hashes] == ' ')
            found.insert(anchorOf(line.substr(hashes + 1)));
        start = end + 1;
    }
    return found;
}

} // namespace quorvel::testing::guide
