/*
 * Creates a uniquely named directory and deletes it on destruction; copying is off because two
 * owners would delete the same folder.
 */
#pragma once
// A fresh folder under the system temporary folder, removed with everything in it afterwards.
#include <cstdlib>
#include <filesystem>
#include <string>

namespace quorvel::testing {

class TestFolder {
public:
    TestFolder() {
        // mkdtemp overwrites the six X in place, so the final name is known only after it.
        std::string pattern = (std::filesystem::temp_directory_path() / "quorvel-test-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~TestFolder() {
        std::error_code ignored;
        // Without owner rights remove_all could not empty the folder; errors are dropped because a
        // destructor must not throw.
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(path_, ignored);
    }
    TestFolder(const TestFolder&) = delete;
    TestFolder& operator=(const TestFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string operator/(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

} // namespace quorvel::testing
