/*
 * Makes uniquely named files that are deleted unless they are renamed into place. Creation opens
 * the file and records it for the interrupt handler; writes go through the open descriptor, and a
 * rename or a discard ends the ownership. The path, descriptor, ownership flag and cleanup slot
 * move together, so one object at a time answers for the file.
 */
#include "quorvel/platform/TempFile.hpp"

#include "quorvel/platform/Files.hpp"
#include "quorvel/platform/SignalCleanup.hpp"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace quorvel::platform {

std::expected<TempFile, std::string> TempFile::create(std::string_view prefix, std::string_view suffix) {
    return createIn(temporaryFolder(), prefix, suffix);
}

std::expected<TempFile, std::string> TempFile::createIn(const std::string& folder, std::string_view prefix,
                                                        std::string_view suffix) {
    std::string pattern(folder.empty() ? std::string_view(".") : std::string_view(folder));
    if (pattern.back() != '/') pattern += '/';
    pattern.append(prefix);
    pattern += "XXXXXX";
    pattern += suffix;
    // mkostemps overwrites the six X in place, so it needs a writable, NUL-terminated copy. Folder
    // "/tmp", prefix "a" and suffix ".svg" give "/tmp/aXXXXXX.svg", and the suffix length 4 tells
    // it where the X end.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    // A file the interrupt handler would not know about could outlive an interrupted run: no interrupt
    // between creating and recording it.
    CleanupSignalsBlocked blocked;
    // mkstemps opens with O_EXCL and mode 0600: nobody can plant or read the file first.
    int fd = ::mkostemps(name.data(), static_cast<int>(suffix.size()), O_CLOEXEC);
    if (fd < 0) return std::unexpected("Cannot create a temporary file in " + folder + ": " + std::strerror(errno));
    auto slot = registerCleanupFile(name.data());
    // An unrecorded file would survive an interrupt, so it is removed here while the signals are
    // still held back.
    if (!slot) {
        ::close(fd);
        ::unlink(name.data());
        return std::unexpected("Cannot create a temporary file in " + folder + ": too many temporary files at once");
    }
    return TempFile(std::string(name.data()), fd, *slot);
}

// The source is left with no descriptor, ownership or slot, so its destructor touches nothing.
TempFile::TempFile(TempFile&& other) noexcept
    : path_(std::move(other.path_)), fd_(std::exchange(other.fd_, -1)), owned_(std::exchange(other.owned_, false)),
      cleanupSlot_(std::exchange(other.cleanupSlot_, std::nullopt)) {}

TempFile& TempFile::operator=(TempFile&& other) noexcept {
    if (this != &other) {
        // The file held until now is deleted first; otherwise its descriptor and slot would leak.
        discard();
        path_ = std::move(other.path_);
        fd_ = std::exchange(other.fd_, -1);
        owned_ = std::exchange(other.owned_, false);
        cleanupSlot_ = std::exchange(other.cleanupSlot_, std::nullopt);
    }
    return *this;
}

TempFile::~TempFile() { discard(); }

void TempFile::discard() noexcept {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (owned_) ::unlink(path_.c_str());
    forget();
}

// Unregistered only once the path is gone or renamed: an interrupt before that still deletes it.
void TempFile::forget() noexcept {
    owned_ = false;
    if (cleanupSlot_) unregisterCleanupFile(*cleanupSlot_);
    cleanupSlot_.reset();
}

std::expected<void, std::string> TempFile::write(std::string_view bytes) {
    if (fd_ < 0) return std::unexpected("Cannot write " + path_ + ": already closed");
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return std::unexpected("Cannot write " + path_ + ": " + std::strerror(errno));
        }
        // A write may take fewer bytes than asked: if 4 of 10 are accepted, the next round sends
        // the 6 from offset 4.
        done += static_cast<std::size_t>(n);
    }
    return {};
}

std::expected<void, std::string> TempFile::close() {
    if (fd_ < 0) return {};
    // Cleared before closing, so a failed close is never repeated on a number that may since
    // belong to another file.
    int fd = std::exchange(fd_, -1);
    if (::close(fd) != 0) return std::unexpected("Cannot write " + path_ + ": " + std::strerror(errno));
    return {};
}

std::expected<void, std::string> TempFile::renameTo(const std::string& target) {
    // The data is flushed before the rename, so a crash cannot leave the target's name on contents
    // that never reached the disk.
    if (fd_ >= 0 && ::fsync(fd_) != 0)
        return std::unexpected("Cannot write " + path_ + ": " + std::strerror(errno));
    if (auto closed = close(); !closed) return closed;
    if (!owned_) return std::unexpected("Cannot rename " + path_ + ": already gone");
    // On failure the file stays owned and recorded, so the destructor still deletes it.
    if (::rename(path_.c_str(), target.c_str()) != 0)
        return std::unexpected("Cannot replace " + target + ": " + std::strerror(errno));
    forget();
    return {};
}

} // namespace quorvel::platform
