#pragma once
// Reading the repository's own files, for the tests that hold the tree to its rules.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace quorvel::source {

inline const std::filesystem::path sourceDir = QUORVEL_SOURCE_DIR;

inline std::string fileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace quorvel::source
