#pragma once
// A temporary file created exclusively (mode 0600, unique name), deleted when the object goes away,
// and also when the run is interrupted by a signal (see SignalCleanup).
#include <cstddef>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

namespace quorvel::platform {

class TempFile {
public:
    // prefix + unique part + suffix, in the system's temporary folder.
    static std::expected<TempFile, std::string> create(std::string_view prefix, std::string_view suffix);
    // The same in a chosen folder.
    static std::expected<TempFile, std::string> createIn(const std::string& folder, std::string_view prefix,
                                                         std::string_view suffix);

    TempFile(TempFile&& other) noexcept;
    TempFile& operator=(TempFile&& other) noexcept;
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    ~TempFile();

    const std::string& path() const { return path_; }

    // Appends bytes; a short write is a failure.
    std::expected<void, std::string> write(std::string_view bytes);
    // Flushes and closes the file, keeping it until the object goes away.
    std::expected<void, std::string> close();
    // Closes the file and renames it to target; afterwards nothing is left to delete.
    std::expected<void, std::string> renameTo(const std::string& target);

private:
    TempFile(std::string path, int fd, std::size_t cleanupSlot)
        : path_(std::move(path)), fd_(fd), cleanupSlot_(cleanupSlot) {}
    void discard() noexcept;
    void forget() noexcept;

    std::string path_;
    int fd_ = -1;
    bool owned_ = true;
    std::optional<std::size_t> cleanupSlot_;  // where the interrupt handler finds the path
};

} // namespace quorvel::platform
