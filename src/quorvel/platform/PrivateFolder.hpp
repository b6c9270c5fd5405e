#pragma once
// A folder of our own (mode 0700, unique name) for another program to work in, deleted with everything
// in it when the object goes away, and also when the run is interrupted by a signal (see SignalCleanup).
// What that program leaves beside its output (its own temporary files) goes with the folder.
#include <cstddef>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

namespace quorvel::platform {

class PrivateFolder {
public:
    // prefix + a unique part, inside `parent`.
    static std::expected<PrivateFolder, std::string> createIn(const std::string& parent, std::string_view prefix);

    PrivateFolder(PrivateFolder&& other) noexcept;
    PrivateFolder& operator=(PrivateFolder&& other) noexcept;
    PrivateFolder(const PrivateFolder&) = delete;
    PrivateFolder& operator=(const PrivateFolder&) = delete;
    ~PrivateFolder();

    const std::string& path() const { return path_; }

private:
    PrivateFolder(std::string path, std::size_t cleanupSlot) : path_(std::move(path)), cleanupSlot_(cleanupSlot) {}
    void discard() noexcept;

    std::string path_;
    std::optional<std::size_t> cleanupSlot_;  // where the interrupt handler finds the path; none once moved from
};

} // namespace quorvel::platform
