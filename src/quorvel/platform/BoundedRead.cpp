#include "quorvel/platform/BoundedRead.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quorvel::platform {

namespace {

class OpenFile {
public:
    explicit OpenFile(int fd) : fd_(fd) {}
    ~OpenFile() {
        if (fd_ >= 0) ::close(fd_);
    }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    int fd() const { return fd_; }

private:
    int fd_;
};

std::string failure(const std::string& path, int error) { return "Cannot read " + path + ": " + std::strerror(error); }

} // namespace

std::expected<std::optional<std::string>, std::string> readRegularFileAtMost(const std::string& path,
                                                                             std::size_t maxBytes) {
    // O_NOFOLLOW refuses a symbolic link as the last part of the path (ELOOP); O_NONBLOCK keeps the
    // open of a FIFO from waiting for a writer, and changes nothing for a regular file.
    OpenFile file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY));
    if (file.fd() < 0) {
        int error = errno;
        if (error == ENOENT || error == ENOTDIR || error == ELOOP) return std::optional<std::string>();
        return std::unexpected(failure(path, error));
    }
    struct stat info {};
    if (::fstat(file.fd(), &info) != 0) return std::unexpected(failure(path, errno));
    if (!S_ISREG(info.st_mode)) return std::optional<std::string>();
    if (info.st_size > 0 && static_cast<std::uintmax_t>(info.st_size) > maxBytes) return std::optional<std::string>();

    // The size may change while we read: the bound is kept by the reads themselves.
    std::string bytes;
    char buffer[65536];
    for (;;) {
        std::size_t wanted = std::min(sizeof buffer, maxBytes + 1 - bytes.size());
        ssize_t n = ::read(file.fd(), buffer, wanted);
        if (n < 0) {
            if (errno == EINTR) continue;
            return std::unexpected(failure(path, errno));
        }
        if (n == 0) break;
        bytes.append(buffer, static_cast<std::size_t>(n));
        if (bytes.size() > maxBytes) return std::optional<std::string>();
    }
    return std::optional<std::string>(std::move(bytes));
}

} // namespace quorvel::platform
